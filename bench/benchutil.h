#pragma once

#include <QElapsedTimer>
#include <QString>

namespace belvira::bench {

/** Resident memory of this process now and at its peak, in MB (from /proc/self/status). */
double residentMb();
double peakResidentMb();
/**
 * The process's own memory now (RssAnon), in MB: resident memory without the pages of files
 * it maps, such as the library file that SQLite maps and the kernel shares and reclaims.
 */
double anonymousMb();

/** Milliseconds that f takes. */
template<typename F>
double timeMs(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

/** Prints one result line: "name: value unit". */
void report(const QString &name, double value, const char *unit);

/** Book counts to measure: the arguments, or 100,000 and 1,000,000. */
QList<int> sizesFromArguments(int argc, char **argv);

} // namespace belvira::bench
