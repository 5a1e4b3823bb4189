#include "userstoreschema.h"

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

TableDef newRightsTableDef(const QString &name)
{
    return { name, { text("ObjName", 50) } };
}

} // namespace belvira
