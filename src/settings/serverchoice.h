#pragma once

#include "storeaddress.h"

#include <QString>

namespace belvira {

/**
 * This computer's choice of store, kept in Sunucu.ini in the data folder (code page 1254,
 * readable by its owner alone, since it may hold the server's password): under [Sunucu],
 * Etkin (1: the server, 0: the data folder's files), Sunucu, Port, Veritabani, Kullanici and
 * Parola. The program reads it at start; a change takes effect at the next start.
 */

QString serverChoiceFileName();

/**
 * The choice in dataFolder. A missing file, Etkin=0 or a server entry without a database
 * name is the data folder's files; the server's fields are filled from the file whether it
 * is chosen or not, so the settings window shows what was typed last.
 */
StoreAddress loadServerChoice(const QString &dataFolder);

/**
 * Writes the choice into dataFolder: every field of address, Etkin from its kind. Throws
 * DbError (WriteFailed) naming the file and the reason when it is not written; the old file
 * is then left as it was.
 */
void saveServerChoice(const QString &dataFolder, const StoreAddress &address);

} // namespace belvira
