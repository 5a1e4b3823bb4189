/*
 * Answers the dialect's catalogue questions for a PostgreSQL server from information_schema,
 * limited to the session's current schema, and checks whether the session may create tables there.
 * storeTables() lists base tables only, while tableNames() also lists views. Catalogue names pass
 * through knownName() on their way out. columnNames() builds on tableColumns() and then drops the
 * server's row identity.
 */
#include "connection.h"
#include "error.h"
#include "postgresdialect.h"

#include <QSqlQuery>

namespace belvira {

QStringList PostgresDialect::storeTables(Connection &connection) const
{
    QStringList names;
    QSqlQuery q = connection.query(
        QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                       "table_schema = current_schema() AND table_type = 'BASE TABLE'"));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QStringList PostgresDialect::tableColumns(Connection &connection, const QString &table) const
{
    QStringList columns;
    // The server keeps unquoted names in lower case, so lowering the program's spelling lets
    // "Liste" find liste; the cast gives the bound value a definite type for lower().
    QSqlQuery q = connection.query(
        QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema "
                       "= current_schema() AND table_name = lower(CAST(:t AS TEXT)) "
                       "ORDER BY ordinal_position"),
        { { QStringLiteral("t"), table } });
    while (q.next())
        columns.append(knownName(q.value(0).toString()));
    return columns;
}

QStringList PostgresDialect::tableNames(Connection &connection) const
{
    QStringList names;
    QSqlQuery q
        = connection.query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                          "table_schema = current_schema()"));
    while (q.next())
        names.append(knownName(q.value(0).toString()));
    return names;
}

QStringList PostgresDialect::columnNames(Connection &connection, const QString &table) const
{
    QStringList names = tableColumns(connection, table);
    // A missing or invisible table has no rows in information_schema.columns, so an empty list is
    // the only sign that the table is absent.
    if (names.isEmpty())
        throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    // The server's row identity is the store's business, never a column of the program.
    names.removeAll(rowIdName());
    return names;
}

void PostgresDialect::requireCreateRight(Connection &connection) const
{
    // COALESCE turns a null answer, such as when there is no current schema, into false, so the
    // session is refused rather than let through.
    if (!connection
             .scalar(QStringLiteral("SELECT COALESCE(has_schema_privilege(current_schema(), "
                                    "'CREATE'), false)"))
             .toBool())
        throw DbError(missingCreateRight(), DbError::Kind::Refused);
}

} // namespace belvira
