#include "autobackup.h"

#include "backupjob.h"
#include "failurecause.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace belvira {

namespace {
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
// A lock older than this is a copy of the program that died without a word (on another
// computer, where its process cannot be asked): no backup takes that long.
constexpr int staleLockMs = 10 * 60 * 1000;
const QString freshMark = QStringLiteral("yeni");
const QString asideMark = QStringLiteral("eski");

QString folderName(const QDate &date)
{
    return date.toString(dateFormat);
}

QDate dateOfName(const QString &name)
{
    const QDate date = QDate::fromString(name, dateFormat);
    return date.isValid() && folderName(date) == name ? date : QDate();
}

/** ".2026-03-01.yeni-XXXXXX" and the like: the day and the kind of a working folder. */
struct WorkingName
{
    QDate date;
    QString kind; ///< freshMark, asideMark, or "yarim" (the single name of older versions)
};

WorkingName workingName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(\\d{4}-\\d{2}-\\d{2})\\.(yeni|eski)-.+$"));
    static const QRegularExpression older(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})\\.yarim$"));
    if (const QRegularExpressionMatch m = pattern.match(name); m.hasMatch())
        return { dateOfName(m.captured(1)), m.captured(2) };
    if (const QRegularExpressionMatch m = older.match(name); m.hasMatch())
        return { dateOfName(m.captured(1)), QStringLiteral("yarim") };
    return {};
}

/** A backup without both stores is no backup: nothing could be put back from it. */
bool holdsTheStores(const QString &folder)
{
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QStringLiteral("Data.mdb"))).isFile()
        && QFileInfo(dir.filePath(QStringLiteral("User.dat"))).isFile();
}

QString reasonOfSystemError(int error)
{
    const QString reason = failureReason(causeOfSystemError(error));
    return reason.isEmpty() ? failureReason(FailureCause::Io) : reason;
}

QString cannotWrite(const QString &folder, const QString &reason)
{
    return QStringLiteral("%1: yedek klasörüne yazılamıyor. %2")
        .arg(QDir::toNativeSeparators(folder), reason);
}

/** Why nothing can be written into folder, found by writing a little; empty when it can. */
QString writeProbe(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.yoklama-XXXXXX"));
    errno = 0;
    if (!probe.open())
        return reasonOfSystemError(errno);
    const QByteArray block(4096, 'x');
    errno = 0;
    if (probe.write(block) != block.size() || !probe.flush())
        return reasonOfSystemError(errno);
    return {};
}

/**
 * Clears what a backup that stopped half way left behind (the caller holds the lock, so no
 * other backup is at work): a day's folder set aside for a rename that never came is taken
 * back; copies in the making are removed.
 */
void clearLeftovers(const QString &root)
{
    const QDir dir(root);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const WorkingName working = workingName(entry.fileName());
        if (!working.date.isValid())
            continue;
        const QString dated = dir.filePath(folderName(working.date));
        if (working.kind == asideMark && !QFileInfo::exists(dated)
            && holdsTheStores(entry.absoluteFilePath())
            && QDir().rename(entry.absoluteFilePath(), dated)) {
            continue;
        }
        QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

/**
 * Puts the whole copy fresh in the place of dated. Where the file system can, the two are
 * exchanged in one step; elsewhere the old one is set aside for the moment of the rename.
 * Either way, at any moment one whole folder stands for the day. Empty, or why not.
 */
QString swapIn(const QString &fresh, const QString &dated)
{
    const QByteArray from = QFile::encodeName(fresh);
    const QByteArray to = QFile::encodeName(dated);
    const auto failed = [&](int error) -> QString {
        return QStringLiteral("%1: yedek klasörünün adı değiştirilemedi. %2")
            .arg(QDir::toNativeSeparators(fresh), reasonOfSystemError(error));
    };
    if (!QFileInfo::exists(dated))
        return std::rename(from.constData(), to.constData()) == 0 ? QString() : failed(errno);
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        QDir(fresh).removeRecursively(); // now the day's earlier backup
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return failed(errno);
#endif
    const QFileInfo freshInfo(fresh);
    QString asideName = freshInfo.fileName();
    asideName.replace(QStringLiteral(".") + freshMark + QStringLiteral("-"),
        QStringLiteral(".") + asideMark + QStringLiteral("-"));
    const QString aside = freshInfo.dir().filePath(asideName);
    const QByteArray asidePath = QFile::encodeName(aside);
    if (std::rename(to.constData(), asidePath.constData()) != 0)
        return failed(errno);
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        std::rename(asidePath.constData(), to.constData());
        return failed(error);
    }
    QDir(aside).removeRecursively();
    return {};
}

/** Removes the oldest whole backups beyond keep; the one just taken stays whatever its date. */
void prune(const QString &root, int keep, const QString &justTaken)
{
    QList<AutoBackup::Taken> others = AutoBackup::list(root);
    const QString taken = QFileInfo(justTaken).absoluteFilePath();
    others.erase(std::remove_if(others.begin(), others.end(),
                     [&](const AutoBackup::Taken &t) { return t.path == taken; }),
        others.end());
    for (qsizetype i = std::max(keep, 1) - 1; i < others.size(); ++i)
        QDir(others.at(i).path).removeRecursively();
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
    QList<Taken> setAside;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Anything else in the folder (a backup made by hand, a copy in the making) is not ours.
        if (!holdsTheStores(entry.absoluteFilePath()))
            continue;
        if (const QDate date = dateOfName(entry.fileName()); date.isValid()) {
            taken.append({ date, entry.absoluteFilePath() });
        } else if (const WorkingName working = workingName(entry.fileName());
                   working.date.isValid() && working.kind == asideMark) {
            setAside.append({ working.date, entry.absoluteFilePath() });
        }
    }
    for (const Taken &aside : setAside) {
        const bool dayListed = std::any_of(
            taken.cbegin(), taken.cend(), [&](const Taken &t) { return t.date == aside.date; });
        if (!dayListed)
            taken.append(aside);
    }
    std::sort(
        taken.begin(), taken.end(), [](const Taken &a, const Taken &b) { return a.date > b.date; });
    return taken;
}

AutoBackup::Outcome AutoBackup::run(
    const QString &dataFolder, const AutoBackupSettings &settings, const QDate &today, int waitMs)
{
    Outcome outcome;
    if (!settings.enabled)
        return outcome;
    outcome.result = Result::Failed;
    const QString root = backupFolder(dataFolder, settings);
    errno = 0;
    if (!QDir().mkpath(root)) {
        outcome.reason = QStringLiteral("%1: yedek klasörü oluşturulamadı. %2")
                             .arg(QDir::toNativeSeparators(root), reasonOfSystemError(errno));
        return outcome;
    }

    QLockFile lock(QDir(root).filePath(AutoBackup::lockFileName()));
    lock.setStaleLockTime(staleLockMs);
    if (!lock.tryLock(waitMs)) {
        if (lock.error() == QLockFile::LockFailedError) {
            outcome.result = Result::Busy;
            return outcome;
        }
        const QString probed = writeProbe(root);
        outcome.reason
            = cannotWrite(root, probed.isEmpty() ? failureReason(FailureCause::Io) : probed);
        return outcome;
    }
    clearLeftovers(root);

    QList<BackupFile> files;
    for (const BackupFile &file : BackupJob::allFiles()) {
        // A settings file the program has not made yet (Belvira.ini before the first close)
        // is no fault; a missing store is, and the copy says so.
        if (file.database || QFileInfo(QDir(dataFolder).filePath(file.name)).isFile())
            files.append(file);
    }
    const QString dated = QDir(root).filePath(folderName(today));
    errno = 0;
    // Removed with whatever it holds when this ends: a failed copy, or the replaced backup.
    QTemporaryDir fresh(QDir(root).filePath(QStringLiteral(".") + folderName(today)
        + QStringLiteral(".") + freshMark + QStringLiteral("-XXXXXX")));
    if (!fresh.isValid()) {
        outcome.reason = cannotWrite(root, reasonOfSystemError(errno));
        return outcome;
    }
    const QStringList failures = BackupJob::run(dataFolder, fresh.path(), files);
    if (!failures.isEmpty()) {
        outcome.reason = failures.join(u'\n');
        return outcome;
    }
    if (const QString failure = swapIn(fresh.path(), dated); !failure.isEmpty()) {
        outcome.reason = failure;
        return outcome;
    }
    outcome.result = Result::Done;
    outcome.folder = dated;
    prune(root, settings.keep, dated);
    return outcome;
}

} // namespace belvira
