#pragma once

#include <QString>

namespace belvira {

/**
 * What a failed file or store operation ran into, whoever reported it (SQLite, the operating
 * system). Every message of the program names a cause in the same Turkish words, which
 * failureReason() gives.
 */
enum class FailureCause {
    Unknown,
    Busy, ///< another copy of the program (or another program) holds the file
    ReadOnly, ///< the file or its folder may not be written
    Full, ///< no room left on the disk
    Damaged, ///< the database file is damaged or not a database
    Io, ///< the disk could not read or write (a removed stick, a failing disk)
};

/** The cause behind a SQLite result code (primary or extended). */
FailureCause causeOfSqliteCode(int code);
/** The cause behind an operating system error number (errno). */
FailureCause causeOfSystemError(int error);
/** The Turkish sentence for cause; empty for Unknown. */
QString failureReason(FailureCause cause);

} // namespace belvira
