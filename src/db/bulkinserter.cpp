#include "bulkinserter.h"

#include "connection.h"
#include "error.h"

namespace belvira {

BulkInserter::BulkInserter(Connection &connection, const QString &table, const QStringList &columns)
    : m_connection(connection)
    , m_columns(columns.size())
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    m_query = connection.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
}

void BulkInserter::insert(const QVector<QVariant> &values)
{
    if (values.size() != m_columns)
        throw DbError(QStringLiteral("Satırdaki değer sayısı sütun sayısını tutmuyor."));
    m_connection.runPrepared(m_query, QVariantList(values.cbegin(), values.cend()));
}

} // namespace belvira
