/*
 * Puts a backup folder back into the data folder in the order contents, refusal, setAside,
 * putInPlace. contents finds which of BackupJob's known files the folder holds. refusal checks
 * each database and that Data.mdb has the library's tables. setAside copies the current files into
 * a timestamped safety folder. putInPlace replaces them and, on failure, restores from that
 * folder. Plain-file failures are turned into DbError, so every step fails the same way.
 */
#include "backuprestore.h"

#include "backupjob.h"
#include "databasefile.h"
#include "error.h"
#include "libraryschema.h"

#include <QDir>
#include <QFileInfo>

namespace belvira {

namespace {
// Both kinds of file fail with DbError, which is what putInPlace's rollback catches.
void restoreFile(const QString &from, const QString &to, bool database)
{
    if (database) {
        databasefile::replaceContents(from, to);
        return;
    }
    if (const QString failure = BackupJob::copyPlainFile(from, to); !failure.isEmpty())
        throw DbError(failure);
}
} // namespace

QList<BackupRestore::Entry> BackupRestore::contents(const QString &folder)
{
    QList<Entry> entries;
    const QDir dir(folder);
    for (const BackupFile &file : BackupJob::allFiles()) {
        const QFileInfo info(dir.filePath(file.name));
        if (info.isFile())
            entries.append({ file.name, file.database, info.size(), info.lastModified() });
    }
    return entries;
}

QString BackupRestore::refusal(const QString &folder, const QList<Entry> &entries)
{
    const QDir dir(folder);
    for (const Entry &entry : entries) {
        if (!entry.database)
            continue;
        const QString path = dir.filePath(entry.name);
        if (const QString fault = databasefile::check(path); !fault.isEmpty())
            return entry.name + QStringLiteral(" bozuk: ") + fault;
        // Only Data.mdb is checked for tables; User.dat only has to pass databasefile::check.
        if (entry.name != QLatin1String("Data.mdb"))
            continue;
        QMap<QString, qint64> counts;
        try {
            counts = databasefile::rowCounts(path);
        } catch (const DbError &e) {
            return entry.name + QStringLiteral(" okunamıyor: ") + e.message();
        }
        // Tables marked addedLater may be missing, so backups from before they existed still pass.
        for (const TableDef &table : libraryTables()) {
            if (!counts.contains(table.name) && !table.addedLater)
                return entry.name + QStringLiteral(" bir Belvira veritabanı değil (") + table.name
                    + QStringLiteral(" tablosu yok)");
        }
    }
    return {};
}

QString BackupRestore::setAside(const QString &dataFolder, const QList<Entry> &entries)
{
    const QDir data(dataFolder);
    const QString stamp
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString safety = data.filePath(QStringLiteral("Geri yükleme öncesi ") + stamp);
    // Two restores within the same second get "… (2)", "… (3)" and so on.
    for (int n = 2; QFileInfo::exists(safety); ++n)
        safety = data.filePath(QStringLiteral("Geri yükleme öncesi %1 (%2)").arg(stamp).arg(n));
    QList<BackupFile> current;
    for (const Entry &entry : entries) {
        // Files that do not exist in the data folder are left out, so the safety folder holds only
        // what was there before.
        if (QFileInfo::exists(data.filePath(entry.name)))
            current.append({ entry.name, entry.database });
    }
    const QStringList failures = BackupJob::run(dataFolder, safety, current);
    if (!failures.isEmpty()) {
        // A partial safety folder is removed before throwing, so no half copy is left behind.
        QDir(safety).removeRecursively();
        throw DbError(failures.join(u'\n'));
    }
    return safety;
}

void BackupRestore::putInPlace(const QString &folder, const QList<Entry> &entries,
    const QString &dataFolder, const QString &safetyFolder)
{
    const QDir backup(folder);
    const QDir data(dataFolder);
    const QDir safety(safetyFolder);
    // done records the replaced files in order, so only those are put back.
    QList<Entry> done;
    try {
        for (const Entry &entry : entries) {
            restoreFile(backup.filePath(entry.name), data.filePath(entry.name), entry.database);
            done.append(entry);
        }
    } catch (const DbError &) {
        // Back to what was there: the safety copy holds each file that existed before.
        for (const Entry &entry : done) {
            const QString kept = safety.filePath(entry.name);
            // A file that did not exist before the restore has no safety copy and stays as
            // restored.
            if (!QFileInfo::exists(kept))
                continue;
            try {
                restoreFile(kept, data.filePath(entry.name), entry.database);
            } catch (const DbError &e) {
                // A failed put-back is only logged, and the loop goes on with the remaining files.
                qWarning("restore: could not put back %s: %s", qPrintable(entry.name),
                    qPrintable(e.message()));
            }
        }
        // The original DbError reaches the caller, not any error from the rollback.
        throw;
    }
}

} // namespace belvira
