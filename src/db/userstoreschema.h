#pragma once

#include "field.h"

namespace belvira {

/**
 * The tables of User.dat, each under the name the access control is configured with. The
 * users table holds users and profiles (one numbering); the rights table grants one named
 * menu entry or command to one id; the log table is the event log.
 */
TableDef userTableDef(const QString &name);
TableDef rightsTableDef(const QString &name);
TableDef logTableDef(const QString &name);
/**
 * One row, one column (LastId): the highest user or profile id ever given, kept so that the
 * id of a deleted user or profile is never given again.
 */
TableDef lastIdTableDef(const QString &name);
/**
 * One column (ObjName): the commands already given to the administrator once, so that a
 * command added by a later version is granted on the first start that meets it, and a right
 * the administrator later takes away stays away.
 */
TableDef grantedTableDef(const QString &name);

/**
 * The tables of User.dat under the names the program gives them, each with its definition:
 * on a server, these and the library's are the only tables that are the program's own.
 */
QVector<TableDef> userStoreTables();

/**
 * True when name is exactly one of the program's tables (the library's or the users'), letter
 * case aside, as a server keeps unquoted names in small letters.
 */
bool isProgramTable(const QString &name);

} // namespace belvira
