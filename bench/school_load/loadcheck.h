#pragma once

#include "loadjournal.h"

#include <QHash>
#include <QStringList>

namespace belvira {
class Connection;
}

namespace belvira::bench {

/** Where each book is, and the counts the checks compare, read from the library's tables. */
struct LibraryState
{
    /** Inventory number → the tables holding it ("Liste", "Odunc", "Zayi"), once per row. */
    QHash<QString, QStringList> places;
    QHash<QString, QString> ebat; ///< inventory number → its Ebat column, wherever it is
    QHash<int, int> readingsPerMember; ///< OkumaSayisi rows per OgrenciNo
    int shelf = 0;
    int loans = 0;
    int archive = 0;
    int readings = 0;
    int books() const { return shelf + loans + archive; }
};

LibraryState readLibraryState(Connection &connection);

/** What the checks found; held when nothing broke. */
struct CheckResult
{
    int lost = 0; ///< books of the start in no table
    int doubled = 0; ///< extra rows of a book (in two places, or lent twice)
    QStringList broken; ///< every finding, in words
    bool held() const { return broken.isEmpty(); }
    /** "invariants: held (lost 0, doubled 0)" or "invariants: broken (…)". */
    QString line() const;
};

/**
 * Checks the library's tables after the classrooms' operations (their journals): every book
 * of the start in exactly one place and none new; the totals as at the start; the loans moved
 * by exactly the lends and returns that were told done; one reading record per return told
 * done (per member); for each book lent or returned, the loans it is in match what its
 * classrooms were told; an edit told done is in the tables and one told failed is not.
 * Operations that never ended (a killed process) may have gone either way.
 */
CheckResult checkInvariants(
    Connection &connection, const LibraryState &start, const QVector<JournalEntry> &ops);

} // namespace belvira::bench
