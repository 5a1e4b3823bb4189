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
    /**
     * Prepares the insert of these columns of table; throws DbError. With rowsPerStatement
     * above one, rows are sent that many to a statement (a server answers each statement
     * over the network) and finish() sends the rest.
     */
    BulkInserter(Connection &connection, const QString &table, const QStringList &columns,
        int rowsPerStatement = 1);

    /** One row: a value per column, in the constructor's order (null: left empty). */
    void insert(const QVector<QVariant> &values);
    /** Writes the rows still held (with rowsPerStatement above one); throws DbError. */
    void finish();

private:
    QString statement(int rows) const;

    Connection &m_connection;
    QString m_table;
    QStringList m_columnNames;
    QSqlQuery m_query;
    QSqlQuery m_batchQuery;
    bool m_batchPrepared = false;
    int m_columns = 0;
    int m_rowsPerStatement = 1;
    QVariantList m_held;
};

} // namespace belvira
