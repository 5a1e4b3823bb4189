#pragma once

#include <QString>

namespace belvira {

/**
 * The folder that holds Data.mdb, User.dat and the INI files: the given folder when not
 * empty, otherwise $XDG_DATA_HOME/belvira. Created when missing; throws DbError when it
 * cannot be.
 */
QString resolveDataFolder(const QString &requested);

} // namespace belvira
