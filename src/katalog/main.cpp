// belvira-katalog: the students' catalogue over HTTP, on the class's files or the school's
// server. No display is needed.
#include "catalogueservice.h"
#include "error.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {
// Writes the message with the program's prefix to stderr. main then returns 2 for bad options, 1
// when the data or store cannot be used, and 3 when the address cannot be bound.
void fail(const QString &message)
{
    std::fputs(qUtf8Printable(QStringLiteral("belvira-katalog: ") + message + QLatin1Char('\n')), stderr);
}

/** "ADDRESS:PORT" (an IPv6 address in brackets); false when it is not that. */
bool parseListen(const QString &text, QString *host, int *port)
{
    // The last colon is taken, so colons inside a bracketed IPv6 address stay in the host:
    // "[::1]:8080" gives host "::1" and port 8080. A value with no colon (−1) or starting with one
    // (0) has no host and is refused.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString h = text.left(colon);
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    bool ok = false;
    const int p = text.mid(colon + 1).toInt(&ok);
    // A port that is not a number, 0 or above 65535 is refused, and so is "[]:80", whose host is
    // empty once the brackets are removed.
    if (!ok || p < 1 || p > 65535 || h.isEmpty())
        return false;
    *host = h;
    *port = p;
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    // SIGTERM and SIGINT are taken by one thread of their own (below), never by a handler
    // that would run in the middle of a request; the threads started later inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // This runs before any thread is started here, so every later thread has both signals blocked.
    // sigwait in the stopper thread then becomes the only place they are taken, instead of the
    // default action ending the process at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("belvira-katalog"));
    QCoreApplication::setApplicationVersion(QString::fromUtf16(belvira::programVersion));
    // QLocale() calls made elsewhere in the process now use Turkish formatting by default.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Belvira öğrenci kataloğu: sınıf kitaplığını HTTP üzerinden aratır ve "
                       "kitap ayırtma isteklerini alır."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QStringLiteral("Data.mdb'nin bulunduğu veri klasörü (varsayılan: ~/.local/share/belvira)."),
        QStringLiteral("DIR"));
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("Okulun PostgreSQL sunucusu: postgresql://kullanıcı@sunucu:port/veritabanı "
                       "(parola PGPASSWORD ya da ~/.pgpass ile verilir)."),
        QStringLiteral("URL"));
    const QCommandLineOption listen(QStringLiteral("listen"),
        QStringLiteral("Dinlenecek adres ve port (varsayılan 127.0.0.1:8080; okulun ağı için "
                       "0.0.0.0:8080)."),
        QStringLiteral("ADDRESS:PORT"), QStringLiteral("127.0.0.1:8080"));
    parser.addOption(dataDir);
    parser.addOption(database);
    parser.addOption(listen);
    // process() handles --help, --version and unknown options itself and exits the program on
    // them.
    parser.process(app);

    belvira::CatalogueService::Options options;
    if (!parseListen(parser.value(listen), &options.host, &options.port)) {
        fail(QStringLiteral("--listen: '%1' bir ADRES:PORT değil (örneğin 127.0.0.1:8080).")
                 .arg(parser.value(listen)));
        return 2;
    }
    // The two are mutually exclusive: the catalogue runs either on local files or on a PostgreSQL
    // server.
    if (parser.isSet(database) && parser.isSet(dataDir)) {
        fail(QStringLiteral("--data-dir ile --database birlikte verilemez."));
        return 2;
    }
    if (parser.isSet(database)) {
        QString error;
        const auto address = belvira::StoreAddress::fromUrl(parser.value(database), &error);
        if (!address) {
            fail(QStringLiteral("--database: ") + error);
            return 2;
        }
        options.store = *address;
    } else {
        // An empty or blank --data-dir would otherwise become QDir(""), meaning the current
        // directory.
        if (parser.isSet(dataDir) && parser.value(dataDir).trimmed().isEmpty()) {
            fail(QStringLiteral("--data-dir boş verildi."));
            return 2;
        }
        // The service writes nothing but the store: a folder or library that is not there is
        // refused, never made.
        options.dataFolder = parser.isSet(dataDir)
            ? QDir(parser.value(dataDir)).absolutePath()
            : QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                  .filePath(QStringLiteral("belvira"));
        // Only Data.mdb is checked; the folder itself is never created.
        if (!QFileInfo::exists(QDir(options.dataFolder).filePath(QStringLiteral("Data.mdb")))) {
            fail(QStringLiteral("%1 klasöründe Data.mdb yok; Belvira'nın veri klasörünü "
                                "--data-dir ile verin.")
                     .arg(options.dataFolder));
            return 1;
        }
    }

    std::unique_ptr<belvira::CatalogueService> service;
    try {
        // A DbError thrown while the service is being built is reported with its own message and
        // ends the program with status 1.
        service = std::make_unique<belvira::CatalogueService>(options);
    } catch (const belvira::DbError &e) {
        fail(e.message());
        return 1;
    }
    QString error;
    // The address line is printed only after a successful bind and flushed at once, so a process
    // reading stdout through a pipe sees it right away.
    if (!service->bind(&error)) {
        fail(error);
        return 3;
    }
    std::fprintf(stdout, "belvira-katalog: http://%s:%d/ adresinde hizmette\n",
        qUtf8Printable(options.host), service->port());
    std::fflush(stdout);

    // The thread waits until SIGTERM or SIGINT arrives, then calls stop() from outside serve(). It
    // holds service by reference, which stays valid because main joins the thread before service
    // is destroyed.
    std::thread stopper([&service, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        service->stop();
    });
    // serve() blocks the main thread; the join that follows waits for the stopper thread, which
    // has already called stop() by the time serve() returns.
    service->serve();
    // serve() returns only after a stop signal; requests under way have been answered.
    stopper.join();
    return 0;
}
