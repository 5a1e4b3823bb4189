#pragma once

#include "connection.h"

#include <QString>
#include <optional>

namespace belvira {

/**
 * The check of the library file (Data.mdb) before the main window opens.
 *
 * A missing file is left to be set up as a new library, and so is an empty (0 byte) one in a
 * folder without User.dat; an empty one beside User.dat means a library that was in use, and
 * the user chooses between a new library (the empty file is set aside) and quitting. A file
 * held by another program is said to be busy, never damaged: the user tries again or quits.
 * An existing one goes through
 * the store's consistency check and a check of every table and column; when it is damaged, or
 * is not a library of this program, the user is told what was found and chooses between
 * opening it read-only and quitting (a file that cannot be read at all only allows quitting).
 * Nothing is ever written to such a file.
 *
 * Returns how to open the library, or nothing when the user chose to quit.
 */
std::optional<Connection::OpenMode> checkLibraryAtStart(const QString &dataFolder);

/**
 * The check of the user store (User.dat) before the main window opens. A missing file is a
 * first start (or a folder of a version without users): the first administrator is made as
 * usual. A file that exists but is empty (0 bytes), holds no table, lacks the users table
 * (usersTable) or is no database at all is never rebuilt silently, since the first
 * administrator's known password would then open the program: the user is told what was
 * found and chooses between rebuilding (the file is kept under another name, see
 * setAsideAtStart) and quitting. A file held by another program is said to be busy.
 *
 * Returns false when the user chose to quit.
 */
bool checkUserStoreAtStart(const QString &dataFolder, const QString &usersTable);

/**
 * Renames a store file the user chose to rebuild to "<name>.bozuk-<date and time>" beside
 * it and returns the new file name; throws DbError when it cannot be renamed.
 */
QString setAsideAtStart(const QString &path);

/**
 * The text shown for a damaged or foreign library file (problems: one finding a line); it
 * asks whether to open the file read-only when that can be done.
 */
QString damagedLibraryQuestion(const QStringList &problems, bool foreign, bool canReadOnly);

} // namespace belvira
