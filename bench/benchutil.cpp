/*
 * Helpers the benches share: memory figures from the kernel's per-process status file, aligned
 * result lines, book counts from the command line, and a store object. When BELVIRA_BENCH_SERVER
 * is set, that object creates its own database on the server, makes it the program's store while
 * it lives, and drops it in its destructor.
 */
#include "benchutil.h"

#include <QFile>
#include <QList>
#include <cstdio>

namespace belvira::bench {

namespace {
// Matches the key plus a colon, so a key cannot match a longer one that starts with it, and turns
// the kB figure into MB: "VmRSS: 204800 kB" gives 200.0. Gives 0 when the file cannot be opened or
// the line is missing.
double statusValueMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}
} // namespace

double residentMb()
{
    return statusValueMb("VmRSS");
}

double anonymousMb()
{
    return statusValueMb("RssAnon");
}

double peakResidentMb()
{
    return statusValueMb("VmHWM");
}

void report(const QString &name, double value, const char *unit)
{
    // The flush puts each line out at once, even into a pipe, before a later qFatal could end the
    // process.
    std::printf("%-52s %10.1f %s\n", qPrintable(name), value, unit);
    std::fflush(stdout);
}

QList<int> sizesFromArguments(int argc, char **argv)
{
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so such arguments are skipped like
        // negatives: "x 5000" gives {5000}.
        const int n = QByteArray(argv[i]).toInt();
        if (n > 0)
            sizes.append(n);
    }
    return sizes.isEmpty() ? QList<int> { 100000, 1000000 } : sizes;
}

} // namespace belvira::bench

#include "connection.h"
#include "serveradmin.h"
#include "storeaddress.h"

#include <QCoreApplication>
#include <functional>

namespace belvira::bench {

namespace {
StoreAddress benchServer()
{
    const QString url = qEnvironmentVariable("BELVIRA_BENCH_SERVER");
    if (url.isEmpty())
        return {};
    QString error;
    const auto address = StoreAddress::fromUrl(url, &error);
    if (!address)
        qFatal("BELVIRA_BENCH_SERVER: %s", qPrintable(error));
    return *address;
}

/** Runs one statement on the server's own database; the bench cannot go on without it. */
void runOnServer(
    const StoreAddress &server, const std::function<bool(ServerAdmin &, QString *)> &step)
{
    ServerAdmin admin(server, QStringLiteral("belvira-bench-admin"));
    QString error;
    if (!step(admin, &error))
        qFatal("bench server: %s", qPrintable(error));
}
} // namespace

BenchStore::BenchStore()
{
    const StoreAddress server = benchServer();
    if (!server.isServer())
        return;
    StoreAddress address = server;
    // The process id in the name keeps two benches running on one server apart.
    address.database = QStringLiteral("belvira_bench_%1").arg(QCoreApplication::applicationPid());
    runOnServer(server, [&address](ServerAdmin &admin, QString *error) {
        return admin.createDatabase(address.database, error);
    });
    // Set only after the create succeeded, since a failure ends the process; the destructor
    // therefore drops only a database this object made.
    m_database = address.database;
    chooseStore(address);
}

BenchStore::~BenchStore()
{
    if (m_database.isEmpty())
        return;
    chooseStore(StoreAddress());
    runOnServer(benchServer(), [this](ServerAdmin &admin, QString *error) {
        return admin.dropDatabase(m_database, error);
    });
}

QString BenchStore::name() const
{
    return m_database.isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

} // namespace belvira::bench
