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

namespace belvira::bench {

/**
 * The store a bench measures. With BELVIRA_BENCH_SERVER set to a PostgreSQL address
 * ("postgresql://user@host:port/postgres", password from PGPASSWORD or ~/.pgpass), a fresh
 * database is made on that server for this object's lifetime and chosen as the program's
 * store; it is dropped afterwards. Without it the bench runs on SQLite files as before.
 */
class BenchStore
{
public:
    BenchStore();
    ~BenchStore();
    BenchStore(const BenchStore &) = delete;
    BenchStore &operator=(const BenchStore &) = delete;
    /** "SQLite" or "PostgreSQL", for the report lines. */
    QString name() const;

private:
    QString m_database;
};

} // namespace belvira::bench
