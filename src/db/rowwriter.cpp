/*
 * Writes a table's rows: insert, update, delete and an existence check. Only stored fields are
 * written, with dates converted through the dialect. update() and remove() match the row by its
 * identity and by every stored value as read, through sameRowCondition(), and report false unless
 * exactly one row was touched.
 */
#include "rowwriter.h"

#include "connection.h"
#include "dialect.h"
#include "error.h"

#include <QSqlQuery>
#include <QStringList>

namespace belvira {

RowWriter::RowWriter(Connection &connection, const QString &table, const QVector<FieldDef> &fields)
    : m_connection(connection)
    , m_table(table)
    , m_fields(fields)
{
}

// Calculated fields are never written. When the connection has the table's definition, only fields
// it lists count; with no definition, every non-calculated field does.
bool RowWriter::isStored(const FieldDef &field) const
{
    const TableDef *def = m_connection.table(m_table);
    return !field.calculated && (!def || def->field(field.name));
}

QVariant RowWriter::storeValue(const FieldDef &field, const QVariant &value) const
{
    // Null stays null, so date conversion is never applied to it.
    if (value.isNull())
        return QVariant();
    if (field.type == FieldType::Date)
        return m_connection.dialect().dateToStore(value.toDate());
    return value;
}

qint64 RowWriter::insert(const QVector<QVariant> &values) const
{
    QStringList columns;
    QStringList names;
    QVariantMap params;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        // Null values are left out so that the store's defaults fill those columns.
        if (!isStored(f) || values[i].isNull())
            continue;
        const QString name = QStringLiteral("v%1").arg(i);
        columns.append(f.name);
        names.append(name);
        params.insert(name, storeValue(f, values[i]));
    }
    QString sql;
    // A row with no values to give still has to be inserted, so DEFAULT VALUES is used.
    if (columns.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table);
    } else {
        // With values at fields 0 and 2: "INSERT INTO t (a,c) VALUES (:v0,:v2)", since the names
        // are joined with ",:" after a leading colon.
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                  .arg(m_table, columns.join(QLatin1Char(',')), names.join(QStringLiteral(",:")));
    }
    // The identity comes from the dialect's returning clause when it has one. Otherwise it comes
    // from the driver's lastInsertId, and failing that from SQLite's last_insert_rowid().
    const QString returning = m_connection.dialect().returningRowId();
    QSqlQuery q = m_connection.query(sql + returning, params);
    if (!returning.isEmpty()) {
        if (!q.next())
            throw DbError(QStringLiteral("Yeni kaydın kimliği okunamadı (%1)").arg(m_table),
                DbError::Kind::WriteFailed);
        return q.value(0).toLongLong();
    }
    const QVariant id = q.lastInsertId();
    return id.isValid()
        ? id.toLongLong()
        : m_connection.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

bool RowWriter::update(qint64 rowId, const QVector<QVariant> &read, const QVector<QVariant> &values,
    const QVector<bool> &changed) const
{
    QStringList sets;
    QVariantMap params;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        // Only changed, stored fields are set; the rest keep what the store holds.
        if (!isStored(f) || !changed[i])
            continue;
        const QString name = QStringLiteral("v%1").arg(i);
        sets.append(f.name + QStringLiteral("=:") + name);
        params.insert(name, storeValue(f, values[i]));
    }
    // Nothing changed: success, without a statement.
    if (sets.isEmpty())
        return true;
    const QString where = sameRowCondition(rowId, read, params);
    QSqlQuery q = m_connection.query(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                         .arg(m_table, sets.join(QLatin1Char(',')), where),
        params);
    // Zero rows touched means the row went away or some stored value no longer equals what was
    // read.
    return q.numRowsAffected() == 1;
}

bool RowWriter::remove(qint64 rowId, const QVector<QVariant> &read) const
{
    QVariantMap params;
    const QString where = sameRowCondition(rowId, read, params);
    QSqlQuery q
        = m_connection.query(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where), params);
    return q.numRowsAffected() == 1;
}

bool RowWriter::exists(qint64 rowId) const
{
    return m_connection
               .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=:id")
                           .arg(m_table, m_connection.dialect().rowIdName()),
                   { { QStringLiteral("id"), rowId } })
               .toLongLong()
        > 0;
}

QString RowWriter::sameRowCondition(
    qint64 rowId, const QVector<QVariant> &read, QVariantMap &params) const
{
    const Dialect &dialect = m_connection.dialect();
    // The identity alone would overwrite another program's edit, so each stored field must also
    // still hold its read value. The o-prefixed names keep these parameters apart from update()'s
    // v-prefixed ones in the same map.
    QStringList conditions { dialect.rowIdName() + QStringLiteral("=:belvira_id") };
    params.insert(QStringLiteral("belvira_id"), rowId);
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (!isStored(f))
            continue;
        const QString name = QStringLiteral("o%1").arg(i);
        conditions.append(dialect.sameValueCondition(f.name, name, f.type));
        // read.value(i) gives a null QVariant when read is shorter than the fields.
        params.insert(name, storeValue(f, read.value(i)));
    }
    return conditions.join(QStringLiteral(" AND "));
}

} // namespace belvira
