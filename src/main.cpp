#include "application.h"
#include "mainwindow.h"
#include "program.h"

#include <QCommandLineParser>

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
    parser.process(app);

    int exitCode = 1;
    const auto window = belvira::Program::start(parser.value(dataDir), &exitCode);
    if (!window)
        return exitCode;
    return app.exec();
}
