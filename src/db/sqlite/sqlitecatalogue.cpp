/*
 * Lists the tables and columns of a SQLite store in two ways: SQL on the file's own catalogue, and
 * Qt's driver.
 */
#include "connection.h"
#include "error.h"
#include "sqlitedialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace belvira {

QStringList SqliteDialect::storeTables(Connection &connection) const
{
    QStringList names;
    QSqlQuery q = connection.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QStringList SqliteDialect::tableColumns(Connection &connection, const QString &table) const
{
    QStringList columns;
    // The 'main' argument reads the file's table, not a temporary table of that name; an unknown
    // table gives an empty list.
    QSqlQuery q = connection.query(QStringLiteral("SELECT name FROM pragma_table_info(:t, 'main')"),
        { { QStringLiteral("t"), table } });
    while (q.next())
        columns.append(q.value(0).toString());
    return columns;
}

QStringList SqliteDialect::tableNames(Connection &connection) const
{
    return connection.database().tables(QSql::AllTables);
}

QStringList SqliteDialect::columnNames(Connection &connection, const QString &table) const
{
    const QSqlRecord record = connection.database().record(table);
    // Unlike tableColumns(), an unknown table is an error here rather than an empty list.
    if (record.isEmpty())
        throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

} // namespace belvira
