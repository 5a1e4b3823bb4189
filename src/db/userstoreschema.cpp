/*
 * Builds the definitions of the user store's tables from helpers that make named text or integer
 * fields, each table under a name the caller gives. userStoreTables() fixes the program's own
 * names, and isProgramTable() matches a name against those and the library's.
 */
#include "userstoreschema.h"

#include "libraryschema.h"

#include <algorithm>

namespace belvira {

namespace {
FieldDef text(const char *name, int size)
{
    return { QString::fromLatin1(name), FieldType::Text, size };
}
FieldDef integer(const char *name)
{
    return { QString::fromLatin1(name), FieldType::Integer };
}
} // namespace

TableDef userTableDef(const QString &name)
{
    // IdUser is the primary key only here; the log table makes it not null instead, and the rights
    // table makes it neither.
    FieldDef id = integer("IdUser");
    id.primaryKey = true;
    return { name,
        { id, text("Nome", 30), text("Login", 15), text("Senha", 20), text("Email", 100),
            integer("Privilegiado"), text("Tipo", 1), integer("Perfil") } };
}

TableDef rightsTableDef(const QString &name)
{
    return { name, { integer("IdUser"), text("Modulo", 50), text("ObjName", 50) } };
}

TableDef logTableDef(const QString &name)
{
    FieldDef id = integer("IdUser");
    id.notNull = true;
    return { name, { id, text("MSG", 250), text("Data", 14), integer("Nivel") } };
}

TableDef lastIdTableDef(const QString &name)
{
    return { name, { integer("LastId") } };
}

TableDef grantedTableDef(const QString &name)
{
    return { name, { text("ObjName", 50) } };
}

QVector<TableDef> userStoreTables()
{
    return { userTableDef(QStringLiteral("UCCadUser")), rightsTableDef(QStringLiteral("UCCadPerm")),
        logTableDef(QStringLiteral("UCLog")), lastIdTableDef(QStringLiteral("UCLastId")),
        grantedTableDef(QStringLiteral("UCGranted")) };
}

bool isProgramTable(const QString &name)
{
    // The whole name counts: another program's "ucretler" or "kitaplar" is not ours.
    const QVector<TableDef> tables = libraryTables() + userStoreTables();
    // The list is built anew from both schemas on each call.
    return std::any_of(tables.cbegin(), tables.cend(), [&name](const TableDef &table) {
        // The whole name is compared without regard to case, so "uccaduser" matches "UCCadUser"
        // but "UCCadUserX" matches nothing.
        return table.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace belvira
