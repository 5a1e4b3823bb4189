// Another copy of the program at its exit, for the tests of backups taken at the same moment:
// takes the automatic backup of a data folder into a backup folder for a given day and prints
// how it went ("Done", "Busy" or "Failed: reason").
#include "autobackup.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: autobackuphelper DATA-FOLDER BACKUP-FOLDER YYYY-MM-DD\n";
        return 2;
    }
    belvira::AutoBackupSettings settings;
    settings.folder = args.at(2);
    const QDate day = QDate::fromString(args.at(3), Qt::ISODate);
    const belvira::AutoBackup::Outcome outcome
        = belvira::AutoBackup::run(args.at(1), settings, day);
    QTextStream out(stdout);
    switch (outcome.result) {
    case belvira::AutoBackup::Result::Done:
        out << "Done\n";
        return 0;
    case belvira::AutoBackup::Result::Busy:
        out << "Busy\n";
        return 0;
    default:
        out << "Failed: " << outcome.reason << '\n';
        return 1;
    }
}
