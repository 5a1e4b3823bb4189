#pragma once

#include "connection.h"
#include "error.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace belvira {

/** What the check of Data.mdb found: problems (none: sound), or that another program holds it. */
struct LibraryProbe
{
    QStringList problems;
    bool foreign = false; ///< the file is another program's, or no database
    std::optional<DbError> busy;
};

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
 * firstProbe, when given, delivers the first reading of the file (one started on a thread
 * of its own, say); otherwise the file is read here (probeLibraryFile()).
 *
 * Returns how to open the library, or nothing when the user chose to quit.
 */
std::optional<Connection::OpenMode> checkLibraryAtStart(
    const QString &dataFolder, const std::function<LibraryProbe()> &firstProbe = {});

/** True when Data.mdb of dataFolder holds anything: the start reads it through first. */
bool libraryNeedsFullCheck(const QString &dataFolder);

/**
 * Reads the library file at path through without writing to it (Connection::OpenMode::Inspect):
 * the store's consistency check, then every table and column, as an opening for writing would
 * find them after adding the later ones. Safe on a thread of its own. Throws DbError only
 * for what is neither a finding nor a busy file.
 */
LibraryProbe probeLibraryFile(const QString &path);

/**
 * Called by every probeLibraryFile(), on its thread, before the file is read; empty: none.
 * Lets the tests hold a check back to see what the start does meanwhile.
 */
void setLibraryProbeHook(std::function<void()> hook);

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
