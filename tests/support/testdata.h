#pragma once

#include <QString>
#include <QVariantMap>

namespace belvira {
class Connection;
}

namespace belvira::test {

/** Inserts one book row into table (Liste, Odunc or Zayi) straight through the connection. */
void insertBook(Connection &connection, const QString &table, const QVariantMap &values);
/** A book with every one of the eleven columns filled, numbered n. */
QVariantMap fullBook(int n);

} // namespace belvira::test
