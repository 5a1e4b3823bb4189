#include "connection.h"

#include "error.h"
#include "postgresdialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace belvira {

void Connection::checkOrCreateSchema(const QString &where)
{
    // Only a store without any table is set up; tables are never added to a store that
    // holds some of them, since that would hide a damaged or foreign one.
    QStringList present = storeTables();
    if (isServer() && !m_schema.isEmpty()) {
        // The users' tables share the server's database with the library: the library is
        // set up in a database that holds them alone.
        present.removeIf([](const QString &name) {
            return name.startsWith(QLatin1String("uc"), Qt::CaseInsensitive);
        });
    }
    if (present.isEmpty()) {
        if (!m_schema.isEmpty())
            createSchema();
        return;
    }
    const QStringList problems = schemaProblems();
    if (!problems.isEmpty())
        throw StoreDamagedError(where, problems, holdsForeignTables());
}

void Connection::createSchema()
{
    Transaction tx(*this);
    for (const TableDef &table : m_schema)
        exec(m_dialect->createTable(table));
    tx.commit();
}

QStringList Connection::storeTables() const
{
    QStringList names;
    if (isServer()) {
        QSqlQuery q = const_cast<Connection *>(this)->query(
            QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                           "table_schema = current_schema() AND table_type = 'BASE TABLE'"));
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    }
    QSqlQuery q = const_cast<Connection *>(this)->query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QStringList Connection::schemaProblems() const
{
    QStringList problems;
    const QStringList present = storeTables();
    for (const TableDef &table : m_schema) {
        if (!present.contains(table.name, Qt::CaseInsensitive)) {
            problems.append(QStringLiteral("'%1' tablosu yok").arg(table.name));
            continue;
        }
        const QStringList columns = tableColumns(table.name);
        for (const FieldDef &field : table.fields) {
            if (!field.calculated && !columns.contains(field.name, Qt::CaseInsensitive))
                problems.append(
                    QStringLiteral("'%1' tablosunda '%2' alanı yok").arg(table.name, field.name));
        }
        // On a server every row carries its identity in a column of its own.
        if (isServer() && !columns.contains(m_dialect->rowIdName(), Qt::CaseInsensitive))
            problems.append(QStringLiteral("'%1' tablosunda satır kimliği ('%2') yok")
                                .arg(table.name, m_dialect->rowIdName()));
    }
    return problems;
}

bool Connection::holdsForeignTables() const
{
    QStringList present = storeTables();
    if (isServer()) {
        // The users' tables share the server's database with the library.
        present.removeIf([](const QString &name) {
            return name.startsWith(QLatin1String("uc"), Qt::CaseInsensitive);
        });
    }
    if (present.isEmpty())
        return false;
    for (const TableDef &table : m_schema) {
        if (present.contains(table.name, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QStringList Connection::findProblems(bool withDamageCheck)
{
    QStringList problems;
    if (withDamageCheck) {
        const StoreCheck check = m_dialect->checkStore(database());
        for (const QString &line : check.damage)
            problems.append(QStringLiteral("Bozuk kayıt alanı: %1").arg(line));
        if (!check.readable)
            return problems;
    }
    try {
        problems += schemaProblems();
    } catch (const DbError &e) {
        problems.append(e.message());
    }
    return problems;
}

QStringList Connection::tableColumns(const QString &table) const
{
    QStringList columns;
    if (isServer()) {
        QSqlQuery q = const_cast<Connection *>(this)->query(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema "
                           "= current_schema() AND table_name = lower(CAST(:t AS TEXT)) "
                           "ORDER BY ordinal_position"),
            { { QStringLiteral("t"), table } });
        while (q.next())
            columns.append(PostgresDialect::knownName(q.value(0).toString()));
        return columns;
    }
    QSqlQuery q = const_cast<Connection *>(this)->query(
        QStringLiteral("SELECT name FROM pragma_table_info(:t, 'main')"),
        { { QStringLiteral("t"), table } });
    while (q.next())
        columns.append(q.value(0).toString());
    return columns;
}

const TableDef *Connection::table(const QString &name) const
{
    for (const TableDef &t : m_schema) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QStringList Connection::tableNames() const
{
    if (isServer()) {
        QStringList names;
        QSqlQuery q = const_cast<Connection *>(this)->query(
            QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                           "table_schema = current_schema()"));
        while (q.next())
            names.append(PostgresDialect::knownName(q.value(0).toString()));
        return names;
    }
    return database().tables(QSql::AllTables);
}

QStringList Connection::columnNames(const QString &table) const
{
    if (isServer()) {
        QStringList names = tableColumns(table);
        if (names.isEmpty())
            throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
        // The server's row identity is the store's business, never a column of the program.
        names.removeAll(m_dialect->rowIdName());
        return names;
    }
    const QSqlRecord record = database().record(table);
    if (record.isEmpty())
        throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    QStringList names;
    for (int i = 0; i < record.count(); ++i) {
        // The server's row identity is the store's business, never a column of the program.
        if (!isServer() || record.fieldName(i) != m_dialect->rowIdName())
            names.append(record.fieldName(i));
    }
    return names;
}

} // namespace belvira
