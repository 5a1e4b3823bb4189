/*
 * Computes the start page's figures straight from the store: a set of COUNT(*) scalars over the
 * library tables, and two short ordered lists of recent returns and loans coming due. Every
 * function takes the Connection and its Dialect and binds its values as parameters. Errors from
 * the connection go to the caller unchanged.
 */
#include "librarysummary.h"

#include "connection.h"
#include "dialect.h"

#include <QSqlQuery>

namespace belvira {

namespace {
qint64 count(Connection &connection, const QString &sql, const QVariantMap &params = {})
{
    // A scalar query gives back one value, and toLongLong turns it into the count; a value that
    // does not convert counts as 0.
    return connection.scalar(sql, params).toLongLong();
}
} // namespace

LibrarySummary::Counts LibrarySummary::counts(Connection &connection, const QDate &today)
{
    Counts c;
    c.onShelf = count(connection, QStringLiteral("SELECT COUNT(*) FROM Liste"));
    c.members = count(connection, QStringLiteral("SELECT COUNT(*) FROM Uyeler"));
    c.onLoan = count(connection, QStringLiteral("SELECT COUNT(*) FROM Odunc"));
    // The comparison includes today, so a loan due today already counts as overdue. Today is
    // passed through the dialect's store format so that it compares with VTarih the way VTarih is
    // stored.
    c.overdue
        = count(connection, QStringLiteral("SELECT COUNT(*) FROM Odunc WHERE VTarih <= :today"),
            { { QStringLiteral("today"), connection.dialect().dateToStore(today) } });
    c.archived = count(connection, QStringLiteral("SELECT COUNT(*) FROM Zayi"));
    // "bitti" is the state of a request or hold that was lent, declined or removed.
    c.openHolds = count(
        connection, QStringLiteral("SELECT COUNT(*) FROM Ayirtma WHERE Durum <> 'bitti'"));
    return c;
}

QList<LibrarySummary::Return> LibrarySummary::latestReturns(Connection &connection, int howMany)
{
    const Dialect &dialect = connection.dialect();
    // The row id is the second sort key, which makes the order total. Of two returns on the same
    // Tarih, the one with the higher row id comes first, so a LIMIT cut picks the same rows every
    // time.
    QSqlQuery query
        = connection.query(QStringLiteral("SELECT Tarih, KitapAdi, OgrenciAdi FROM OkumaSayisi "
                                          "ORDER BY Tarih DESC, %1 DESC LIMIT :howMany")
                               .arg(dialect.rowIdName()),
            { { QStringLiteral("howMany"), howMany } });
    QList<Return> returns;
    while (query.next()) {
        returns.append({ dialect.dateFromStore(query.value(0)), query.value(1).toString(),
            query.value(2).toString() });
    }
    return returns;
}

QList<LibrarySummary::Loan> LibrarySummary::dueSoonest(Connection &connection, int howMany)
{
    const Dialect &dialect = connection.dialect();
    // Sorting is ascending by VTarih, with the row id breaking ties. Loans due on the same day
    // keep row-id order, so the first howMany rows stay the same from one call to the next.
    QSqlQuery query = connection.query(
        QStringLiteral("SELECT VTarih, DemirbasNo, KitapAdi, OgrenciAdi FROM Odunc "
                       "ORDER BY VTarih, %1 LIMIT :howMany")
            .arg(dialect.rowIdName()),
        { { QStringLiteral("howMany"), howMany } });
    QList<Loan> loans;
    while (query.next()) {
        loans.append({ dialect.dateFromStore(query.value(0)), query.value(1).toString(),
            query.value(2).toString(), query.value(3).toString() });
    }
    return loans;
}

} // namespace belvira
