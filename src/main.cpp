#include "application.h"
#include "datafolder.h"
#include "error.h"
#include "mainwindow.h"
#include "program.h"
#include "servermovecommand.h"
#include "storeaddress.h"

#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    belvira::Application app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Belvira: sınıf kitaplığı programı"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QStringLiteral("Data.mdb, User.dat ve ayar dosyalarının klasörü."), QStringLiteral("DIR"));
    parser.addOption(dataDir);
    const QCommandLineOption moveToServer(QStringLiteral("move-to-server"),
        QStringLiteral("Veri klasöründeki Data.mdb ve User.dat'ı boş bir PostgreSQL "
                       "veritabanına kopyalar (postgresql://kullanıcı@sunucu:port/veritabanı; "
                       "parola PGPASSWORD ya da ~/.pgpass ile verilir) ve çıkar."),
        QStringLiteral("URL"));
    parser.addOption(moveToServer);
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("Kütüphaneyi ve kullanıcıları bir PostgreSQL sunucusunda aç: "
                       "postgresql://kullanıcı@sunucu:port/veritabanı (parola PGPASSWORD ya da "
                       "~/.pgpass ile verilir)."),
        QStringLiteral("URL"));
    parser.addOption(database);
    parser.process(app);

    // An empty value is what a script passes with an unset variable: the default folder
    // would then be a real teacher's files, so it is refused rather than taken.
    const QString requested = parser.value(dataDir);
    if (parser.isSet(dataDir) && requested.trimmed().isEmpty()) {
        std::fputs("belvira: --data-dir boş verildi; veri klasörünü yazın ya da seçeneği hiç "
                   "vermeyin (varsayılan klasör kullanılır).\n",
            stderr);
        return 2;
    }

    if (parser.isSet(moveToServer)) {
        // The files are only read: a folder given is taken as it is, never created.
        QString folder;
        try {
            folder = requested.isEmpty() ? belvira::resolveDataFolder(QString())
                                         : QDir(requested).absolutePath();
        } catch (const belvira::DbError &e) {
            std::fprintf(stderr, "belvira: %s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
        return belvira::moveToServerCommand(folder, parser.value(moveToServer), stdout, stderr);
    }

    belvira::StoreAddress store;
    if (parser.isSet(database)) {
        QString error;
        const auto address = belvira::StoreAddress::fromUrl(parser.value(database), &error);
        if (!address) {
            std::fputs(
                qUtf8Printable(QStringLiteral("belvira: --database: ") + error + QLatin1Char('\n')),
                stderr);
            return 2;
        }
        store = *address;
    }

    int exitCode = 1;
    const auto window = belvira::Program::start(requested, &exitCode, store);
    if (!window)
        return exitCode;
    return app.exec();
}
