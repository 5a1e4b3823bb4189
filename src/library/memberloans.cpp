/*
 * Lists the books one member holds by querying Odunc directly, with the member number bound as a
 * parameter.
 */
#include "memberloans.h"

#include "connection.h"

#include <QSqlQuery>

namespace belvira {

using namespace Qt::StringLiterals;

QVector<LoanedBook> booksOnLoanTo(Connection &connection, const QVariant &memberNumber)
{
    QVector<LoanedBook> books;
    // A null, empty or blank number returns the empty list without running any query.
    if (memberNumber.isNull() || memberNumber.toString().trimmed().isEmpty())
        return books;
    QSqlQuery q = connection.query(u"SELECT KitapAdi, DemirbasNo FROM Odunc"
                                   u" WHERE OgrenciNo = :number ORDER BY DemirbasNo"_s,
        { { u"number"_s, memberNumber } });
    while (q.next())
        books.append({ q.value(0).toString(), q.value(1).toString() });
    return books;
}

} // namespace belvira
