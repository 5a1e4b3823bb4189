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
 * The backup the program takes by itself at every exit: Data.mdb, User.dat, Settings.ini and
 * Belvira.ini through BackupJob (databases as consistent snapshots) into a folder named after
 * the day ("2026-03-01") inside the backup folder. Each exit refreshes today's folder as a
 * whole and leaves the earlier days as they are; after it the oldest dated folders beyond the
 * number to keep are removed, never the one just taken.
 *
 * Today's folder is never missing nor half written, whatever happens: the copy goes into a
 * folder of its own (".2026-03-01.yeni-XXXXXX"), which is then exchanged with the old one in
 * one step, or where the disk cannot do that (FAT sticks) the old one is set aside
 * (".2026-03-01.eski-XXXXXX") for the moment of the rename and taken back if the program
 * stops there. Copies of the program sharing the backup folder take turns under a lock
 * file; the leftovers of a copy that stopped half way are cleared by the next backup.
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
        Done,
        /** Another copy of the program kept the backup folder busy the whole wait: left to it. */
        Busy,
        Failed,
    };

    struct Outcome
    {
        Result result = Result::Off;
        QString folder; ///< the dated folder written (Done)
        QString reason; ///< why it failed (Failed)
    };

    /** How long a backup waits for another copy of the program that is taking one. */
    static constexpr int defaultWaitMs = 30000;

    static QString defaultFolderName() { return QStringLiteral("Yedekler"); }
    /** The lock file in the backup folder through which copies of the program take turns. */
    static QString lockFileName() { return QStringLiteral(".otomatik-yedek.lock"); }
    /** The backup folder the settings name, the default one when they name none. */
    static QString backupFolder(const QString &dataFolder, const AutoBackupSettings &settings);

    /**
     * The whole dated backups in folder (those that hold Data.mdb and User.dat), the newest
     * first. A day whose folder was set aside by a backup that stopped half way is listed
     * with the set-aside folder.
     */
    static QList<Taken> list(const QString &folder);

    /**
     * Takes today's backup, replacing today's earlier one, unless it is switched off. Waits
     * up to waitMs for another copy of the program taking one. Never throws.
     */
    static Outcome run(const QString &dataFolder, const AutoBackupSettings &settings,
        const QDate &today, int waitMs = defaultWaitMs);
};

} // namespace belvira
