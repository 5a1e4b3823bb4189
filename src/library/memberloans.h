#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace belvira {

class Connection;

/** A book a member still holds: what the member editor names before a deletion. */
struct LoanedBook
{
    QString title;
    QString inventoryNumber;
};

/**
 * The books on loan (Odunc) to the member with that number, in inventory-number order, read
 * from the store itself so that a search or filter on QOdunc hides none. None for a member
 * without a number.
 */
QVector<LoanedBook> booksOnLoanTo(Connection &connection, const QVariant &memberNumber);

} // namespace belvira
