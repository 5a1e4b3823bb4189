#include "autobackup.h"

#include "backupjob.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace belvira {

namespace {
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QString folderName(const QDate &date)
{
    return date.toString(dateFormat);
}
} // namespace

QString AutoBackup::backupFolder(const QString &dataFolder, const AutoBackupSettings &settings)
{
    const QString chosen = settings.folder.trimmed();
    if (chosen.isEmpty())
        return QDir(dataFolder).filePath(defaultFolderName());
    return QDir::cleanPath(QDir(dataFolder).absoluteFilePath(chosen));
}

QList<AutoBackup::Taken> AutoBackup::list(const QString &folder)
{
    QList<Taken> taken;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QDate date = QDate::fromString(entry.fileName(), dateFormat);
        // Anything else in the folder (a backup made by hand, a half-written copy) is not ours.
        if (date.isValid() && folderName(date) == entry.fileName())
            taken.append({ date, entry.absoluteFilePath() });
    }
    std::sort(
        taken.begin(), taken.end(), [](const Taken &a, const Taken &b) { return a.date > b.date; });
    return taken;
}

AutoBackup::Outcome AutoBackup::runIfDue(
    const QString &dataFolder, const AutoBackupSettings &settings, const QDate &today)
{
    Outcome outcome;
    if (!settings.enabled)
        return outcome;
    const QString folder = backupFolder(dataFolder, settings);
    const QDir root(folder);
    const QString dated = root.filePath(folderName(today));
    if (QFileInfo(dated).isDir()) {
        outcome.result = Result::NotDue;
        return outcome;
    }

    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        outcome.result = Result::Failed;
        outcome.reason = QStringLiteral("%1: yedek klasörüne yazılamıyor")
                             .arg(QDir::toNativeSeparators(folder));
        return outcome;
    }
    // Written under a name list() does not take, and renamed once whole.
    const QString partial = dated + QStringLiteral(".yarim");
    if (QFileInfo::exists(partial))
        QDir(partial).removeRecursively();
    QList<BackupFile> files;
    for (const BackupFile &file : BackupJob::allFiles()) {
        // A file the program has not made yet (Belvira.ini before the first close) is no fault.
        if (QFileInfo(QDir(dataFolder).filePath(file.name)).isFile())
            files.append(file);
    }
    const QStringList failures = BackupJob::run(dataFolder, partial, files);
    if (failures.isEmpty() && !QDir().rename(partial, dated)) {
        outcome.result = Result::Failed;
        outcome.reason = QStringLiteral("%1: klasörün adı değiştirilemedi")
                             .arg(QDir::toNativeSeparators(partial));
    } else if (!failures.isEmpty()) {
        outcome.result = Result::Failed;
        outcome.reason = failures.join(u'\n');
    }
    if (outcome.result == Result::Failed) {
        QDir(partial).removeRecursively();
        return outcome;
    }

    outcome.result = Result::Done;
    outcome.folder = dated;
    const QList<Taken> all = list(folder);
    for (int i = std::max(settings.keep, 1); i < all.size(); ++i)
        QDir(all.at(i).path).removeRecursively();
    return outcome;
}

} // namespace belvira
