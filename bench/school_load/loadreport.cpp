/*
 * Turns the journal entries of all classrooms into the report lines: operations per second,
 * latency percentiles per operation, how many entries each operation timed, and counts per
 * outcome. Entries are counted by outcome first, and only those that reached the store are timed.
 * Each list of times is sorted in place before percentile reads it.
 */
#include "loadreport.h"

#include <algorithm>
#include <cmath>

namespace belvira::bench {

double percentile(const QVector<double> &sorted, double share)
{
    if (sorted.isEmpty())
        return 0;
    // Nearest rank: 200 values at share 0.95 give rank 190, index 189; share 0 gives rank 0, which
    // is clamped to index 0. An empty list yields 0.
    const int rank = int(std::ceil(share * double(sorted.size())));
    return sorted.at(std::clamp(rank - 1, 0, int(sorted.size()) - 1));
}

QStringList reportLines(const QVector<JournalEntry> &ops, double seconds)
{
    QStringList lines;
    // times is indexed by LoadOp and counts by Outcome, so their sizes must follow the two enums.
    QVector<QVector<double>> times(6);
    int counts[7] = {};
    int measured = 0;
    for (const JournalEntry &e : ops) {
        // Every entry is counted by outcome, including those that are then left out of the
        // timings.
        ++counts[static_cast<int>(e.outcome)];
        if (e.outcome == Outcome::NotFound || e.outcome == Outcome::Unknown)
            continue;
        times[static_cast<int>(e.op)].append(e.ms);
        // Counter look-ups are timed but not counted as operations in the per-second figure.
        if (e.op != LoadOp::Lookup)
            ++measured;
    }
    // A run of 0 seconds reports 0 per second instead of dividing.
    lines.append(QStringLiteral("operations: %1 in %2 s, %3 per second (%4 counter look-ups "
                                "besides)")
                     .arg(measured)
                     .arg(seconds, 0, 'f', 1)
                     .arg(seconds > 0 ? double(measured) / seconds : 0, 0, 'f', 1)
                     .arg(times[static_cast<int>(LoadOp::Lookup)].size()));
    for (LoadOp op : { LoadOp::Lend, LoadOp::Return, LoadOp::Search, LoadOp::Edit,
             LoadOp::LoansPage, LoadOp::Lookup }) {
        QVector<double> &t = times[static_cast<int>(op)];
        // percentile expects sorted input.
        std::sort(t.begin(), t.end());
        lines.append(QStringLiteral("%1: p50 %2 ms, p95 %3 ms, p99 %4 ms")
                         .arg(opName(op))
                         .arg(percentile(t, 0.50), 0, 'f', 1)
                         .arg(percentile(t, 0.95), 0, 'f', 1)
                         .arg(percentile(t, 0.99), 0, 'f', 1));
    }
    QStringList n;
    // The number of timed entries per operation, which leaves out NotFound and Unknown.
    for (LoadOp op : { LoadOp::Lend, LoadOp::Return, LoadOp::Search, LoadOp::Edit,
             LoadOp::LoansPage, LoadOp::Lookup })
        n.append(QStringLiteral("%1 %2").arg(opName(op)).arg(times[static_cast<int>(op)].size()));
    lines.append(QStringLiteral("counted: ") + n.join(QStringLiteral(", ")));
    const auto count = [&](Outcome o) { return counts[static_cast<int>(o)]; };
    lines.append(QStringLiteral("refused as busy or changed (told): %1 (busy %2, changed %3); "
                                "not found (lent or returned by another class, told): %4")
                     .arg(count(Outcome::Busy) + count(Outcome::Changed))
                     .arg(count(Outcome::Busy))
                     .arg(count(Outcome::Changed))
                     .arg(count(Outcome::NotFound)));
    lines.append(QStringLiteral("failed otherwise (told): %1 (server gone %2, other %3); never "
                                "ended (process killed): %4")
                     .arg(count(Outcome::Disconnected) + count(Outcome::Failed))
                     .arg(count(Outcome::Disconnected))
                     .arg(count(Outcome::Failed))
                     .arg(count(Outcome::Unknown)));
    return lines;
}

} // namespace belvira::bench
