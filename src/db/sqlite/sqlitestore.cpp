// What the SQLite dialect knows about the file beneath it: the driver's handle, waiting for
// another copy of the program that holds the file, what a failure code means to the user,
// and the quick check of a whole file.
#include "failurecause.h"
#include "sqlitedialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace belvira {

namespace {

int waitForStore(void *data, int attempt)
{
    auto *wait = static_cast<BusyWait *>(data);
    if (attempt == 0)
        wait->timer.start();
    if (wait->timer.elapsed() >= wait->timeoutMs)
        return 0; // the statement fails with SQLITE_BUSY and the user is told
    if (!wait->silent && !wait->indicated && wait->timer.elapsed() >= 50) {
        wait->indicated = true;
        indicateStoreWait(true);
    }
    sqlite3_sleep(20);
    return 1;
}

bool isBusy(int primary)
{
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/** A read that failed for these could not be carried out; nothing was to be saved. */
QString readReasonFor(int primary)
{
    switch (primary) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Veritabanı dosyası bozuk; istenen kayıtlar okunamadı.");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("Veritabanı dosyası okunamadı (disk hatası).");
    default:
        return {};
    }
}

QString reasonFor(int primary)
{
    return failureReason(causeOfSqliteCode(primary));
}

} // namespace

void *SqliteDialect::handle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3 *const *>(handle.data())
        : nullptr;
}

DbError SqliteDialect::storeError(const QString &nativeCode, const QString &text, bool write) const
{
    bool ok = false;
    const int primary = nativeCode.toInt(&ok) & 0xff;
    if (ok && !write && !isBusy(primary)) {
        // A damaged or unreadable file met while reading is said as such, never as a
        // change that could not be saved.
        if (const QString reason = readReasonFor(primary); !reason.isEmpty())
            return DbError(
                reason + QStringLiteral("\n(") + text + QLatin1Char(')'), DbError::Kind::Damaged);
    }
    const QString reason = ok ? reasonFor(primary) : QString();
    if (reason.isEmpty())
        return Dialect::storeError(nativeCode, text, write);
    const DbError::Kind kind = isBusy(primary) ? DbError::Kind::Busy : DbError::Kind::WriteFailed;
    return DbError(reason + QStringLiteral("\n(") + text + QLatin1Char(')'), kind);
}

void SqliteDialect::installBusyWait(const QSqlDatabase &db, BusyWait *wait) const
{
    if (auto *raw = static_cast<sqlite3 *>(handle(db)))
        sqlite3_busy_handler(raw, wait ? waitForStore : nullptr, wait);
}

QString SqliteDialect::sameValueCondition(
    const QString &column, const QString &param, FieldType type) const
{
    // A date may carry a time of day when another tool wrote it; the program reads the day.
    if (type == FieldType::Date) {
        return QStringLiteral(
            "(CASE WHEN typeof(%1) = 'text' THEN substr(%1, 1, 10) ELSE %1 END) IS :%2")
            .arg(column, param);
    }
    return QStringLiteral("%1 IS :%2").arg(column, param);
}

StoreCheck SqliteDialect::checkStore(const QSqlDatabase &db) const
{
    StoreCheck result;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check(20)"))) {
        // A file held by another program is sound as far as anyone knows: say it is busy.
        bool ok = false;
        const int primary = q.lastError().nativeErrorCode().toInt(&ok) & 0xff;
        if (ok && isBusy(primary))
            throw storeError(q.lastError().nativeErrorCode(), q.lastError().databaseText(), false);
        result.readable = false;
        result.damage.append(q.lastError().databaseText());
        return result;
    }
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            result.damage.append(line);
    }
    // A damaged page can make the check itself stop half way.
    if (q.lastError().isValid())
        result.damage.append(q.lastError().databaseText());
    return result;
}

} // namespace belvira
