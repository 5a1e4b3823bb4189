#pragma once

#include "connection.h"
#include "storeaddress.h"
#include "storecopy.h"

#include <memory>

namespace belvira {

/** The library and the users' store of one PostgreSQL database, open for writing. */
struct ServerStores
{
    std::unique_ptr<Connection> library;
    std::unique_ptr<Connection> users;
};

/**
 * Opens both stores on the server of address, for a move of a data folder's files. Throws
 * DbError with the reason when the server cannot be reached or the stores cannot be opened.
 */
ServerStores openServerStores(const StoreAddress &address);

/** What a move copied: the library's tables first, then the users'. */
struct FolderMoveResult
{
    QVector<TableCopyCount> library;
    QVector<TableCopyCount> users;
    /** User.dat's tables that are not the program's, left out of the move. */
    QStringList leftOut;
};

/** The counts of a move, a table a line ("Liste: 120 kayıt; sunucuda önce 0, sonra 120"). */
QString moveCountsText(const FolderMoveResult &result);

/**
 * Copies every row of the data folder's Data.mdb and User.dat into the two target stores
 * (see copyStores(): nothing written unless every target table is empty, all or nothing).
 * The files are opened read-only and left as they were; a folder without User.dat copies
 * the library alone. Only the program's own tables of User.dat are copied (the others are
 * named in leftOut), since any other table makes a server's database another program's.
 * Throws DbError.
 */
FolderMoveResult moveDataFolder(const QString &dataFolder, Connection &libraryTarget,
    Connection &usersTarget, const CopyProgress &progress = {});

} // namespace belvira
