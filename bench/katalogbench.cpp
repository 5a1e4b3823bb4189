// The students' catalogue under load: belvira-katalog on a synthetic catalogue (100,000 books
// unless a count is given), 50 connections of wrk sending Turkish queries for 20 s: each
// request a query drawn at random from several hundred that students type (catalogueQueries),
// a tenth of them for the second page; then at the pace of students typing.
// Goals: p99 under 50 ms and the service under 60 MB at 100,000 books; p99 under 150 ms at
// 1,000,000. Reports the figures; never passes or fails.
#include "benchutil.h"
#include "catalogue.h"
#include "connection.h"
#include "libraryschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QThread>
#include <cstdio>

using namespace belvira;
using namespace belvira::bench;

namespace {
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/** A field of /proc/PID/status in MB. */
double statusMb(qint64 pid, const char *field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    const QRegularExpression re(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(field)));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : -1;
}

/** wrk's latency line for a percentile ("99%   12.34ms"), in milliseconds. */
double percentileMs(const QString &out, const QString &percent)
{
    const QRegularExpression re(QRegularExpression::escape(percent) + QStringLiteral("\\s+([\\d.]+)(us|ms|s)"));
    const QRegularExpressionMatch m = re.match(out);
    if (!m.hasMatch())
        return -1;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    return unit == QLatin1String("us") ? v / 1000 : unit == QLatin1String("s") ? v * 1000 : v;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int books = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
    // With BELVIRA_BENCH_SERVER the catalogue is made in a fresh database of that server.
    BenchStore store;
    QTemporaryDir dir;
    // A third argument keeps the generated folder there, for a look at single queries.
    if (argc > 3)
        dir.setAutoRemove(false);
    {
        Connection library;
        library.openStore(QDir(dir.path()).filePath(QStringLiteral("Data.mdb")), libraryTables());
        generateCatalogue(library, { books, 1000, books / 10, books * 2 });
    }
    const QString size = QStringLiteral("(%1 books%2)")
                             .arg(books)
                             .arg(chosenStore().isServer() ? QStringLiteral(", PostgreSQL") : QString());

    const int port = freePort();
    QProcess service;
    QElapsedTimer started;
    started.start();
    QStringList args { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port) };
    if (chosenStore().isServer())
        args << QStringLiteral("--database") << chosenStore().toUrl();
    else
        args << QStringLiteral("--data-dir") << dir.path();
    service.start(QStringLiteral(BELVIRA_KATALOG), args);
    service.setReadChannel(QProcess::StandardOutput);
    if (!service.waitForReadyRead(600000)) {
        std::fprintf(stderr, "belvira-katalog did not start: %s\n", service.readAllStandardError().constData());
        return 1;
    }
    report(QStringLiteral("service start with its word index built %1").arg(size), double(started.elapsed()), "ms");
    report(QStringLiteral("service memory after start %1").arg(size), statusMb(service.processId(), "VmRSS"), "MB");

    const QStringList queries = catalogueQueries();
    QFile script(QDir(dir.path()).filePath(QStringLiteral("queries.lua")));
    if (!script.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(script.fileName()));
        return 1;
    }
    QByteArray lua = "local queries = {\n";
    for (const QString &q : queries)
        lua += "  \"" + QUrl::toPercentEncoding(q) + "\",\n";
    lua += "}\n"
           "request = function()\n"
           "  local q = queries[math.random(#queries)]\n"
           "  local page = math.random(10) == 1 and 2 or 1\n"
           "  return wrk.format(\"GET\", \"/api/kitaplar?ara=\" .. q .. \"&sayfa=\" .. page)\n"
           "end\n";
    script.write(lua);
    script.close();
    // Students typing: each connection waits 0.1 to 0.4 s between its keystrokes.
    QFile typing(QDir(dir.path()).filePath(QStringLiteral("typing.lua")));
    if (!typing.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(typing.fileName()));
        return 1;
    }
    typing.write(lua + "delay = function()\n  return math.random(100, 400)\nend\n");
    typing.close();
    report(QStringLiteral("different queries sent %1").arg(size), double(queries.size()), "");

    // Three passes, each 50 connections sending as fast as they are answered: the first from
    // the service's start, when every query is new to it; the second with the answers a class
    // has asked for once already kept; the third at the pace of fifty students typing.
    const std::pair<QString, QString> passes[] = {
        { QStringLiteral("first pass"), script.fileName() },
        { QStringLiteral("second pass"), script.fileName() },
        { QStringLiteral("typing pace"), typing.fileName() },
    };
    for (const auto &[pass, scriptFile] : passes) {
        QProcess wrk;
        wrk.start(QStringLiteral("wrk"),
            { QStringLiteral("-t2"), QStringLiteral("-c50"), QStringLiteral("-d%1s").arg(seconds),
                QStringLiteral("--latency"), QStringLiteral("-s"), scriptFile,
                QStringLiteral("http://127.0.0.1:%1").arg(port) });
        if (!wrk.waitForFinished((seconds + 60) * 1000)) {
            std::fprintf(stderr, "wrk did not finish\n");
            return 1;
        }
        const QString out = QString::fromUtf8(wrk.readAllStandardOutput());
        std::fputs(qUtf8Printable(out), stdout);
        const QString what = QStringLiteral("%1, 50 connections %2").arg(pass, size);
        const QRegularExpressionMatch rate
            = QRegularExpression(QStringLiteral("Requests/sec:\\s+([\\d.]+)")).match(out);
        report(QStringLiteral("searches per second, ") + what,
            rate.hasMatch() ? rate.captured(1).toDouble() : -1, "/s");
        report(QStringLiteral("search p50, ") + what, percentileMs(out, QStringLiteral("50%")), "ms");
        report(QStringLiteral("search p99, ") + what, percentileMs(out, QStringLiteral("99%")), "ms");
    }
    report(QStringLiteral("service memory, peak %1").arg(size), statusMb(service.processId(), "VmHWM"), "MB");
    report(QStringLiteral("service memory, anonymous at the end %1").arg(size),
        statusMb(service.processId(), "RssAnon"), "MB");
    service.terminate();
    service.waitForFinished(20000);
    if (argc > 3)
        QDir().rename(dir.path(), QString::fromLocal8Bit(argv[3]));
    return 0;
}
