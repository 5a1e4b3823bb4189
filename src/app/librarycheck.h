#pragma once

#include "connection.h"

#include <QString>
#include <optional>

namespace belvira {

/**
 * The check of the library file (Data.mdb) before the main window opens.
 *
 * A missing or empty file is left to be set up as a new library. An existing one goes through
 * the store's consistency check and a check of every table and column; when it is damaged, or
 * is not a library of this program, the user is told what was found and chooses between
 * opening it read-only and quitting (a file that cannot be read at all only allows quitting).
 * Nothing is ever written to such a file.
 *
 * Returns how to open the library, or nothing when the user chose to quit.
 */
std::optional<Connection::OpenMode> checkLibraryAtStart(const QString &dataFolder);

/**
 * The text shown for a damaged or foreign library file (problems: one finding a line); it
 * asks whether to open the file read-only when that can be done.
 */
QString damagedLibraryQuestion(const QStringList &problems, bool foreign, bool canReadOnly);

} // namespace belvira
