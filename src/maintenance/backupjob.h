#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace belvira {

/** One file of the data folder that a backup can hold. */
struct BackupFile
{
    QString name; ///< the same in the data folder and in the backup folder
    bool database = false; ///< copied as a database snapshot, not byte by byte
};

/**
 * The copy behind the backup window: the chosen files of the data folder into a backup
 * folder. Shows nothing; it reports how far it is and which files failed and why.
 */
class BackupJob
{
public:
    enum class Item {
        Database = 1, ///< Data.mdb
        Settings = 2, ///< Belvira.ini and Settings.ini
        Users = 4, ///< User.dat
    };
    Q_DECLARE_FLAGS(Items, Item)

    /** Every file a backup may hold, in the order they are copied. */
    static QList<BackupFile> allFiles();
    /** The files of the chosen items, in the order they are copied. */
    static QList<BackupFile> files(Items items);

    /** Called with the index of the file being copied and its share done, 0 to 100. */
    using Progress = std::function<void(int file, int percent)>;

    /**
     * Creates folder with its missing parents and copies files from dataFolder into it,
     * replacing earlier copies. Each copy goes under a temporary name first, so an earlier
     * copy stays whole until the new one is complete. Returns one "file: reason" line per
     * file that could not be copied (all of them when the folder cannot be made); empty
     * when every file was copied.
     */
    static QStringList run(const QString &dataFolder, const QString &folder,
        const QList<BackupFile> &files, const Progress &progress = {});

    /**
     * Copies a plain file through a temporary file that replaces target only once it is
     * written and flushed. Returns "file: reason" when it fails, or an empty string.
     */
    static QString copyPlainFile(const QString &source, const QString &target);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BackupJob::Items)

} // namespace belvira
