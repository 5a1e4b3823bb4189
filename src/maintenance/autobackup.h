#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace belvira {

/** The automatic backup at exit as the settings window sets it (Settings.ini). */
struct AutoBackupSettings
{
    bool enabled = true;
    QString folder; ///< empty: "Yedekler" in the data folder
    int keep = 10; ///< how many dated backups are kept
    int warningDays = 7; ///< the start page warns when the last backup is older
};

/**
 * The backup the program takes by itself at exit, at most once a day: Data.mdb, User.dat,
 * Settings.ini and Belvira.ini through BackupJob (databases as consistent snapshots) into a
 * folder named after the day ("2026-03-01") inside the backup folder. The copy is made under a
 * temporary name and renamed only when every file is in, so a dated folder is always a
 * whole backup; after it the oldest dated folders beyond the number to keep are removed.
 * Shows nothing.
 */
class AutoBackup
{
public:
    /** A dated backup folder. */
    struct Taken
    {
        QDate date;
        QString path;
    };

    enum class Result {
        Off, ///< switched off in the settings
        NotDue, ///< today's backup is already there
        Done,
        Failed,
    };

    struct Outcome
    {
        Result result = Result::Off;
        QString folder; ///< the dated folder written (Done)
        QString reason; ///< why it failed (Failed)
    };

    static QString defaultFolderName() { return QStringLiteral("Yedekler"); }
    /** The backup folder the settings name, the default one when they name none. */
    static QString backupFolder(const QString &dataFolder, const AutoBackupSettings &settings);

    /** The dated backups in folder, the newest first. */
    static QList<Taken> list(const QString &folder);

    /** Takes today's backup unless it is switched off or already taken. Never throws. */
    static Outcome runIfDue(
        const QString &dataFolder, const AutoBackupSettings &settings, const QDate &today);
};

} // namespace belvira
