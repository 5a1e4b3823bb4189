#include "application.h"
#include "mainwindow.h"
#include "program.h"
#include "storeaddress.h"

#include <QCommandLineParser>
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
