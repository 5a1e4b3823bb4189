// The whole-file operations of databasefile.h for SQLite files: the online backup API for
// copies, VACUUM INTO for compaction, PRAGMA integrity_check for checks.
#include "databasefile.h"
#include "error.h"
#include "failurecause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace belvira::databasefile {

namespace {

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// How long a step waits for another connection's lock before the copy gives up.
constexpr int kBusyTimeoutMs = 5000;

[[noreturn]] void failOn(const QString &path, const QString &reason)
{
    throw DbError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason));
}

/**
 * Fails with the cause in the program's own words; what SQLite or the system said (in
 * English) goes to the journal for whoever looks after the computer.
 */
[[noreturn]] void failWith(const QString &path, FailureCause cause, const QString &said)
{
    qWarning("%s: %s", qUtf8Printable(QDir::toNativeSeparators(path)), qUtf8Printable(said));
    const QString reason = failureReason(cause);
    failOn(path,
        reason.isEmpty() ? QStringLiteral("beklenmeyen veritabanı hatası (%1)").arg(said) : reason);
}

/** The cause of a failed SQLite call: the system's own error first, where it gave one. */
FailureCause causeOf(sqlite3 *db, int rc)
{
    const int system = db ? sqlite3_system_errno(db) : 0;
    if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN) {
        if (const FailureCause cause = causeOfSystemError(system); cause != FailureCause::Unknown)
            return cause;
    }
    return causeOfSqliteCode(rc);
}

[[noreturn]] void failOnSystemError(const QString &path, int error)
{
    failWith(path, causeOfSystemError(error), QString::fromLocal8Bit(std::strerror(error)));
}

/** One connection of our own to a file; closed when it goes out of scope. */
class Handle
{
public:
    Handle(const QString &path, bool write)
        : m_path(path)
    {
        if (!write && !QFileInfo::exists(path))
            failOn(path, QStringLiteral("dosya bulunamadı"));
        const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString said = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                      : QString::fromUtf8(sqlite3_errstr(rc));
            const FailureCause cause = causeOf(m_db, rc);
            sqlite3_close(m_db);
            m_db = nullptr;
            failWith(path, cause, said);
        }
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    sqlite3 *get() const { return m_db; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }
    [[noreturn]] void fail() const
    {
        failWith(m_path, causeOf(m_db, sqlite3_extended_errcode(m_db)), error());
    }

    /** Runs sql (one statement, with an optional text parameter) and returns its rows. */
    QList<QStringList> rows(const char *sql, const QString &parameter = {}) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            fail();
        if (!parameter.isNull()) {
            const QByteArray text = parameter.toUtf8();
            sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        QList<QStringList> result;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                row.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            }
            result.append(row);
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            fail();
        return result;
    }

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

void removeWithSidecars(const QString &path)
{
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
}

/**
 * Copies every page of from into to. Steps a share at a time so that progress follows the
 * work; a source that keeps changing under the copy (each change restarts it) is finished in
 * one step, which holds a read lock until the end.
 */
void backupPages(
    const Handle &from, const Handle &to, const QString &target, const Progress &progress)
{
    sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        to.fail();
    int stepPages = 256;
    int restarts = 0;
    int lastRemaining = -1;
    int waited = 0;
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(backup, stepPages);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (waited >= kBusyTimeoutMs)
                break;
            sqlite3_sleep(20);
            waited += 20;
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        const int total = sqlite3_backup_pagecount(backup);
        const int remaining = sqlite3_backup_remaining(backup);
        if (lastRemaining >= 0 && remaining > lastRemaining && ++restarts >= 2)
            stepPages = -1;
        lastRemaining = remaining;
        // Steps of about a fiftieth of the file: small enough for a smooth bar, large enough
        // that stepping costs nothing.
        if (stepPages > 0)
            stepPages = std::max(256, total / 50);
        if (progress && total > 0)
            progress(int(100LL * (total - remaining) / total));
    }
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        failOn(target, QStringLiteral("veritabanı kilitli"));
    if (rc != SQLITE_DONE) {
        // The step's code tells the kind; the writing side knows the system's own error.
        failWith(target, causeOf(to.get(), rc), QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (finish != SQLITE_OK)
        to.fail();
    if (progress)
        progress(100);
}

} // namespace

void copy(const QString &source, const QString &target, const Progress &progress)
{
    const Handle from(source, false);
    const QFileInfo targetInfo(target);
    QString temporary;
    {
        // A unique name beside the target, so that the final rename stays on one file system.
        QTemporaryFile file(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
            + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        errno = 0;
        if (!file.open()) {
            const int error = errno;
            failWith(target, causeOfSystemError(error), file.errorString());
        }
        temporary = file.fileName();
    }
    try {
        {
            const Handle to(temporary, true);
            backupPages(from, to, target, progress);
        }
        QFile::setPermissions(temporary, kOwnerOnly);
        if (std::rename(
                QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData())
            != 0) {
            failOnSystemError(target, errno);
        }
    } catch (...) {
        removeWithSidecars(temporary);
        throw;
    }
}

void compact(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        failOn(target, QStringLiteral("dosya zaten var"));
    const Handle from(source, false);
    try {
        from.rows("VACUUM INTO ?1", target);
    } catch (...) {
        removeWithSidecars(target);
        throw;
    }
    QFile::setPermissions(target, kOwnerOnly);
}

QString check(const QString &path, Depth depth)
{
    try {
        const Handle db(path, false);
        const QList<QStringList> report = db.rows(
            depth == Depth::Full ? "PRAGMA integrity_check(20)" : "PRAGMA quick_check(20)");
        if (report.size() == 1 && report.first().value(0) == QLatin1String("ok"))
            return {};
        QStringList lines;
        for (const QStringList &row : report)
            lines.append(row.value(0));
        return lines.isEmpty() ? QStringLiteral("denetim sonuç vermedi") : lines.join(u'\n');
    } catch (const DbError &e) {
        return e.message();
    }
}

QMap<QString, qint64> rowCounts(const QString &path)
{
    const Handle db(path, false);
    QMap<QString, qint64> counts;
    const QList<QStringList> tables = db.rows(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\'");
    for (const QStringList &table : tables) {
        QString name = table.value(0);
        const QString quoted = u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
        const QByteArray sql = (QStringLiteral("SELECT COUNT(*) FROM ") + quoted).toUtf8();
        counts.insert(table.value(0), db.rows(sql.constData()).value(0).value(0).toLongLong());
    }
    return counts;
}

void replaceContents(const QString &source, const QString &target)
{
    const Handle from(source, false);
    const Handle to(target, true);
    backupPages(from, to, target, {});
}

} // namespace belvira::databasefile
