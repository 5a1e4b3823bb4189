#pragma once

#include <QMap>
#include <QString>
#include <functional>

namespace belvira {

/**
 * Whole-file operations on a database file, named by its path. Each opens a connection of
 * its own, so they work while the program (or another copy of it) keeps the file open, and
 * each throws DbError with the file and the store's reason when it fails.
 */
namespace databasefile {

/** Called with the share of the work done so far, 0 to 100. */
using Progress = std::function<void(int percent)>;

/**
 * Copies the database at source to target as one consistent snapshot, even while other
 * connections write to it. The copy is written under a temporary name beside target and
 * renamed over target only when complete, so a failure never leaves a partial file under
 * target's name (nor touches an earlier target).
 */
void copy(const QString &source, const QString &target, const Progress &progress = {});

/**
 * Writes a compacted copy of source to target, which must not exist: a leftover target
 * is refused and left as it is. A partial target of a failed run is removed.
 */
void compact(const QString &source, const QString &target);

/** How deep check() looks. */
enum class Depth {
    Full, ///< every page, record and constraint, and every index against its table
    Structure, ///< the same without comparing indexes with their tables (several times faster)
};

/** Empty when the file is a sound database; otherwise what is wrong with it. */
QString check(const QString &path, Depth depth = Depth::Full);

/** Every table of the file with its number of rows. */
QMap<QString, qint64> rowCounts(const QString &path);

/**
 * Replaces the whole contents of the database at target with those of source in one
 * write transaction of target: connections that keep target open see the new contents,
 * and a failure leaves target as it was.
 */
void replaceContents(const QString &source, const QString &target);

} // namespace databasefile

} // namespace belvira
