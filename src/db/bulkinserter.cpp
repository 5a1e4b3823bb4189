/*
 * Inserts rows through prepared INSERT statements. It sends either one row per execution or, when
 * rowsPerStatement is above one, gathers values into a flat list and sends them as one multi-row
 * statement once a full batch is held. finish() must follow the last insert() to write a partial
 * batch, which goes out row by row with the single-row statement.
 */
#include "bulkinserter.h"

#include "connection.h"
#include "error.h"

#include <algorithm>
#include <utility>

namespace belvira {

BulkInserter::BulkInserter(
    Connection &connection, const QString &table, const QStringList &columns, int rowsPerStatement)
    : m_connection(connection)
    , m_table(table)
    , m_columnNames(columns)
    , m_columns(columns.size())
    , m_rowsPerStatement(std::max(1, rowsPerStatement))
{
    // The single-row statement is always prepared, since it serves both the one-row mode and
    // finish()'s leftovers.
    m_query = connection.prepare(statement(1));
}

QString BulkInserter::statement(int rows) const
{
    QStringList marks;
    for (int i = 0; i < m_columns; ++i)
        marks.append(QStringLiteral("?"));
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values.append(row);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columnNames.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

void BulkInserter::insert(const QVector<QVariant> &values)
{
    if (values.size() != m_columns)
        throw DbError(QStringLiteral("Satırdaki değer sayısı sütun sayısını tutmuyor."));
    if (m_rowsPerStatement == 1) {
        m_connection.runPrepared(m_query, QVariantList(values.cbegin(), values.cend()));
        return;
    }
    m_held.append(QVariantList(values.cbegin(), values.cend()));
    // m_held is flat, so with 3 columns and 100 rows per statement the batch is sent once it holds
    // 300 values.
    if (m_held.size() < m_rowsPerStatement * m_columns)
        return;
    if (!m_batchPrepared) {
        m_batchQuery = m_connection.prepare(statement(m_rowsPerStatement));
        m_batchPrepared = true;
    }
    // m_held is emptied before the batch runs, so a batch whose run throws is not kept for
    // finish().
    const QVariantList batch = std::exchange(m_held, {});
    m_connection.runPrepared(m_batchQuery, batch);
}

void BulkInserter::finish()
{
    const QVariantList rest = std::exchange(m_held, {});
    // For example, 250 rows at 100 per statement give two batches, then 50 single-row runs here.
    for (int at = 0; at < rest.size(); at += m_columns)
        m_connection.runPrepared(m_query, rest.mid(at, m_columns));
}

} // namespace belvira
