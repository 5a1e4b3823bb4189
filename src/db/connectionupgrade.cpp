#include "connection.h"
#include "dialect.h"
#include "transaction.h"

namespace belvira {

void Connection::addLaterTables(const QStringList &present)
{
    // A store written by an older version lacks only the tables added since: they are made
    // here, in one transaction, when the store holds every table of the first version.
    QVector<const TableDef *> missing;
    for (const TableDef &table : m_schema) {
        if (present.contains(table.name, Qt::CaseInsensitive))
            continue;
        if (!table.addedLater)
            return;
        missing.append(&table);
    }
    if (missing.isEmpty())
        return;
    Transaction tx(*this);
    for (const TableDef *table : missing)
        exec(m_dialect->createTable(*table));
    tx.commit();
}

void Connection::addLaterColumns()
{
    // A store made by an earlier version lacks the columns added since: they are added, empty.
    // Only a store that is otherwise whole is changed: one that lacks a table or an older
    // column is left untouched for schemaProblems() to name, so a damaged or foreign store is
    // never dressed up as ours.
    const QStringList present = storeTables();
    QStringList statements;
    for (const TableDef &table : m_schema) {
        if (!present.contains(table.name, Qt::CaseInsensitive))
            return;
        const QStringList columns = tableColumns(table.name);
        if (isServer() && !columns.contains(m_dialect->rowIdName(), Qt::CaseInsensitive))
            return;
        for (const FieldDef &field : table.fields) {
            if (field.calculated || columns.contains(field.name, Qt::CaseInsensitive))
                continue;
            if (!field.addedLater)
                return;
            statements.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(table.name, field.name, m_dialect->columnType(field)));
        }
    }
    if (statements.isEmpty())
        return;
    Transaction tx(*this);
    for (const QString &statement : statements)
        exec(statement);
    tx.commit();
}

QStringList Connection::schemaProblemsAfterUpgrade() const
{
    // The same rules as addLaterTables() and addLaterColumns(): either step changes the
    // store only when all that is missing for it was added later.
    const QStringList present = storeTables();
    if (present.isEmpty())
        return {}; // a store without any table is set up whole
    for (const TableDef &table : m_schema) {
        if (!table.addedLater && !present.contains(table.name, Qt::CaseInsensitive))
            return schemaProblems(); // no table is added
    }
    // The later tables would be made whole; the columns are added only to a store that
    // lacks nothing but later ones.
    QStringList problems;
    bool columnsAdded = true;
    for (const TableDef &table : m_schema) {
        if (!present.contains(table.name, Qt::CaseInsensitive))
            continue;
        const QStringList columns = tableColumns(table.name);
        for (const FieldDef &field : table.fields) {
            if (field.calculated || columns.contains(field.name, Qt::CaseInsensitive))
                continue;
            problems.append(
                QStringLiteral("'%1' tablosunda '%2' alanı yok").arg(table.name, field.name));
            if (!field.addedLater)
                columnsAdded = false;
        }
        if (isServer() && !columns.contains(m_dialect->rowIdName(), Qt::CaseInsensitive)) {
            problems.append(QStringLiteral("'%1' tablosunda satır kimliği ('%2') yok")
                                .arg(table.name, m_dialect->rowIdName()));
            columnsAdded = false;
        }
    }
    return columnsAdded ? QStringList() : problems;
}

} // namespace belvira
