#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace belvira {

class Connection;

/**
 * How the library stands, read straight from Data.mdb with a few small queries of its own
 * (never through the shared queries, whose text a search may have narrowed): the counts of
 * the start page, the latest returns and the loans due soonest.
 */
class LibrarySummary
{
public:
    struct Counts
    {
        qint64 onShelf = 0; ///< Liste
        qint64 members = 0; ///< Uyeler
        qint64 onLoan = 0; ///< Odunc
        qint64 overdue = 0; ///< Odunc rows due today or earlier, as the loans page draws them red
        qint64 archived = 0; ///< Zayi
        qint64 openHolds = 0; ///< Ayirtma rows not ended: requests, holds, books kept ready
    };

    /** One reading record of a return (OkumaSayisi). */
    struct Return
    {
        QDate date;
        QString title;
        QString member;
    };

    /** One loan (Odunc). */
    struct Loan
    {
        QDate due;
        QString number; ///< DemirbasNo
        QString title;
        QString member;
    };

    /** The counts, with today as the day from which a loan counts as overdue. Throws DbError. */
    static Counts counts(Connection &connection, const QDate &today);
    /** The latest returns, newest first (the later record first within a day). Throws DbError. */
    static QList<Return> latestReturns(Connection &connection, int howMany);
    /** The loans due soonest, the earliest due first. Throws DbError. */
    static QList<Loan> dueSoonest(Connection &connection, int howMany);
};

} // namespace belvira
