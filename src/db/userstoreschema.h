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
 * One column (ObjName): the commands added to the program since the first stores were made
 * that the administrator has been given once, so that a right taken away stays away.
 */
TableDef newRightsTableDef(const QString &name);

} // namespace belvira
