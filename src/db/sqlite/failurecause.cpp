/*
 * Maps what SQLite and the operating system report onto the program's FailureCause, and gives each
 * cause its one Turkish sentence. A failed call may pass through both mappers: the SQLite result
 * code gives the kind of failure, and the system error number can refine it.
 */
#include "failurecause.h"

#include <cerrno>
#include <sqlite3.h>

namespace belvira {

FailureCause causeOfSqliteCode(int code)
{
    // Extended codes keep the primary code in their low byte: SQLITE_IOERR_READ (266) masked with
    // 0xff gives 10, SQLITE_IOERR, so it maps to Io.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FailureCause::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return FailureCause::ReadOnly;
    case SQLITE_FULL:
        return FailureCause::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return FailureCause::Damaged;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return FailureCause::Io;
    default:
        return FailureCause::Unknown;
    }
}

FailureCause causeOfSystemError(int error)
{
    switch (error) {
    // No error number yields Unknown, which lets causeOf() fall back to the SQLite code.
    case 0:
        return FailureCause::Unknown;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FailureCause::Full;
    case EACCES:
    case EPERM:
    case EROFS:
        return FailureCause::ReadOnly;
    case EBUSY:
    case EWOULDBLOCK:
        return FailureCause::Busy;
    default:
        // Whatever else a disk says (EIO, ENODEV of a removed stick, ENOTDIR…) is a disk fault.
        return FailureCause::Io;
    }
}

QString failureReason(FailureCause cause)
{
    switch (cause) {
    case FailureCause::Busy:
        return QStringLiteral("Veritabanı şu anda başka bir Belvira penceresinde kullanılıyor ya "
                              "da başka bir program tarafından kilitli tutuluyor; dosya bozuk "
                              "değil. Birkaç saniye sonra yeniden deneyin.");
    case FailureCause::ReadOnly:
        return QStringLiteral("Dosya ya da bulunduğu klasör salt okunur; değişiklik yazılamıyor.");
    case FailureCause::Full:
        return QStringLiteral("Diskte yer kalmadı.");
    case FailureCause::Damaged:
        return QStringLiteral("Veritabanı dosyası bozuk.");
    case FailureCause::Io:
        return QStringLiteral("Dosya okunamadı ya da yazılamadı (disk hatası).");
    case FailureCause::Unknown:
        break;
    }
    // Unknown has no sentence: failWith() then builds a generic message around what SQLite or the
    // system said.
    return {};
}

} // namespace belvira
