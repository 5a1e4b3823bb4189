#include "connection.h"
#include "dialect.h"

namespace belvira {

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

} // namespace belvira
