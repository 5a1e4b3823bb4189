#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace belvira {

class Connection;

/**
 * Inserts many rows into one table with one prepared statement, for imports: the caller
 * holds the transaction (one for the whole batch, so that it is all or nothing and fast).
 */
class BulkInserter
{
public:
    /** Prepares the insert of these columns of table; throws DbError. */
    BulkInserter(Connection &connection, const QString &table, const QStringList &columns);

    /** One row: a value per column, in the constructor's order (null: left empty). */
    void insert(const QVector<QVariant> &values);

private:
    Connection &m_connection;
    QSqlQuery m_query;
    int m_columns = 0;
};

} // namespace belvira
