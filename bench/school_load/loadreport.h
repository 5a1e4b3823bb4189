#pragma once

#include "loadjournal.h"

#include <QStringList>

namespace belvira::bench {

/**
 * The figures of a run, a line each: operations per second; p50/p95/p99 of each operation
 * ("lend: p50 4.1 ms, p95 9.8 ms, p99 31.0 ms"); how many were refused as busy or changed,
 * not found, failed otherwise, and never ended. Latencies count the operations that reached
 * the store (done, refused or failed), not a book that was not where the classroom looked.
 */
QStringList reportLines(const QVector<JournalEntry> &ops, double seconds);

/** The value below which the given share (0…1) of the sorted values lie (nearest rank). */
double percentile(const QVector<double> &sorted, double share);

} // namespace belvira::bench
