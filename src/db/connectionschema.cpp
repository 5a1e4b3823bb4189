#include "connection.h"
#include "error.h"
#include "userstoreschema.h"

#include <algorithm>

namespace belvira {

void Connection::checkOrCreateSchema(const QString &where)
{
    // Only a store without any table is set up; tables are never added to a store that
    // holds some of them, since that would hide a damaged or foreign one.
    QStringList present = storeTables();
    if (isServer() && !m_schema.isEmpty()) {
        refuseOtherProgramsTables(where);
        // The users' tables share the server's database with the library: the library is
        // set up in a database that holds them alone.
        present.removeIf([this](const QString &name) { return !table(name); });
    }
    if (present.isEmpty()) {
        if (!m_schema.isEmpty())
            createSchema();
        return;
    }
    addLaterTables(present);
    addLaterColumns();
    const QStringList problems = schemaProblems();
    if (!problems.isEmpty())
        throw StoreDamagedError(where, problems, holdsForeignTables());
}

void Connection::createSchema()
{
    // Said before anything is tried, with the right that is missing and how to grant it.
    m_dialect->requireCreateRight(*this);
    Transaction tx(*this);
    for (const TableDef &table : m_schema)
        exec(m_dialect->createTable(table));
    tx.commit();
}

QStringList Connection::storeTables() const
{
    return m_dialect->storeTables(const_cast<Connection &>(*this));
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

void Connection::refuseOtherProgramsTables(const QString &where) const
{
    // A server's database is shared with nothing but the program's own tables: a database
    // that holds any other is another program's, even when its names look like ours.
    QStringList problems;
    for (const QString &name : storeTables()) {
        if (!isProgramTable(name))
            problems.append(QStringLiteral("'%1' tablosu Belvira'nın değil (başka bir programın "
                                           "tablosu)")
                                .arg(name));
    }
    if (!problems.isEmpty())
        throw StoreDamagedError(where, problems + schemaProblems(), true);
}

bool Connection::holdsForeignTables() const
{
    QStringList present = storeTables();
    if (isServer()) {
        return std::any_of(present.cbegin(), present.cend(),
            [](const QString &name) { return !isProgramTable(name); });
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
        problems += m_inspecting ? schemaProblemsAfterUpgrade() : schemaProblems();
    } catch (const DbError &e) {
        problems.append(e.message());
    }
    return problems;
}

QStringList Connection::tableColumns(const QString &table) const
{
    return m_dialect->tableColumns(const_cast<Connection &>(*this), table);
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
    return m_dialect->tableNames(const_cast<Connection &>(*this));
}

QStringList Connection::columnNames(const QString &table) const
{
    return m_dialect->columnNames(const_cast<Connection &>(*this), table);
}

} // namespace belvira
