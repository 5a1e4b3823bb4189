#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace belvira {

/**
 * Puts a backup made by the backup window back into the data folder. Shows nothing: the
 * window asks and tells, this class checks and copies.
 */
class BackupRestore
{
public:
    struct Entry
    {
        QString name;
        bool database = false;
        qint64 size = 0;
        QDateTime modified;
    };

    /** The files of a backup that folder holds, in the backup's order (none: not a backup). */
    static QList<Entry> contents(const QString &folder);

    /**
     * Empty when every database file of the backup is sound and Data.mdb holds the
     * library's tables; otherwise why the backup is refused.
     */
    static QString refusal(const QString &folder, const QList<Entry> &entries);

    /**
     * Copies the current files named by entries into a new folder inside dataFolder (the
     * databases as snapshots, since the program keeps them open) and returns its path.
     * Throws DbError, leaving the current files untouched.
     */
    static QString setAside(const QString &dataFolder, const QList<Entry> &entries);

    /**
     * Puts the backup's files in place of the current ones; databases are replaced in one
     * transaction each, so the program's open connections see the restored contents. On a
     * failure the files already replaced are put back from safetyFolder and DbError is
     * thrown.
     */
    static void putInPlace(const QString &folder, const QList<Entry> &entries,
        const QString &dataFolder, const QString &safetyFolder);
};

} // namespace belvira
