// A store file of a first start is made whole or not at all: built under a temporary name
// and renamed once complete, so that a run cut short (power, a kill) leaves no file at the
// store's own name that the next start would take for a damaged store. Each build has a name of
// its own: two copies of the program starting at once on one folder never build in one file.
#include "connection.h"
#include "error.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <limits>
#include <signal.h>

namespace belvira {

namespace {

const QString kBuilding = QStringLiteral(".kuruluyor");
QAtomicInt g_buildSerial;

/** Removes what a build left behind at leftover, if anything. */
void removeLeftover(const QString &leftover)
{
    if (QFileInfo::exists(leftover) && !QFile::remove(leftover)) {
        throw DbError(QStringLiteral("Yarım kalmış bir kurulumdan kalan %1 silinemedi.")
                          .arg(QDir::toNativeSeparators(leftover)),
            DbError::Kind::WriteFailed);
    }
}

/** Removes file and its journals. */
void removeWithJournals(const QString &file)
{
    for (const QString &suffix : { QString(), QStringLiteral("-journal"),
             QStringLiteral("-wal"), QStringLiteral("-shm") })
        removeLeftover(file + suffix);
}

/** The process that built name (a file or journal of "<store>.kuruluyor-<pid>-<n>"); 0: unknown. */
qint64 builderOf(const QString &name, const QString &storeName)
{
    static const QRegularExpression pattern(QStringLiteral("^-(\\d+)-\\d+"));
    const QRegularExpressionMatch match
        = pattern.match(name.mid(storeName.size() + kBuilding.size()));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

/** True while the process pid runs (on this computer). */
bool isRunning(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

void Connection::removeCreationLeftovers(const QString &path)
{
    const QFileInfo store(path);
    const QDir folder = store.dir();
    const QStringList names
        = folder.entryList({ store.fileName() + kBuilding + QStringLiteral("*") }, QDir::Files);
    for (const QString &name : names) {
        if (isRunning(builderOf(name, store.fileName())))
            continue; // being built right now by a copy that runs
        removeLeftover(folder.filePath(name));
    }
}

QString Connection::fileToOpen(const QString &path, bool existed, bool withSchema)
{
    const bool buildWhole = m_buildWhole;
    m_buildWhole = false;
    // A build of this connection given up (it was closed before completeCreation()): only it
    // knows that the file is nobody's now.
    if (!m_creatingFile.isEmpty())
        removeWithJournals(m_creatingFile);
    m_creating.clear();
    m_creatingFile.clear();
    if (existed || m_readOnly || !(withSchema || buildWhole))
        return path;
    removeCreationLeftovers(path);
    m_creating = path;
    m_creatingFile = path + kBuilding
        + QStringLiteral("-%1-%2").arg(QCoreApplication::applicationPid()).arg(
            g_buildSerial.fetchAndAddRelaxed(1) + 1);
    return m_creatingFile;
}

void Connection::completeCreation()
{
    if (m_creating.isEmpty())
        return;
    const QString path = m_creating;
    const QString file = m_creatingFile;
    m_creating.clear();
    m_creatingFile.clear();
    if (m_transactionDepth > 0)
        throw DbError(QStringLiteral("Yeni veritabanı bir işlemin ortasında tamamlanamaz."));
    // Closed first: the journal is named after the file, and a rename under an open store
    // would leave it looking for the journal at the old name.
    close();
    if (!QFile::rename(file, path)) {
        // Another copy of the program made the store in the meantime: its file is taken.
        if (!QFileInfo::exists(path)) {
            throw DbError(QStringLiteral("Yeni veritabanı %1 adını alamadı.")
                              .arg(QDir::toNativeSeparators(path)),
                DbError::Kind::WriteFailed);
        }
        removeWithJournals(file);
    }
    openSqlite(path, m_schema, OpenMode::ReadWrite);
}

} // namespace belvira
