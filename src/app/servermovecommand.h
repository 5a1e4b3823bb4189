#pragma once

#include "serverstores.h"

#include <cstdio>
#include <functional>

namespace belvira {

/**
 * `belvira --move-to-server URL`: copies the data folder's Data.mdb and User.dat into the
 * empty database at URL (postgresql://user@host:port/dbname; the password from PGPASSWORD or
 * ~/.pgpass, never in the URL), the progress on err, the counts of every table on out.
 * Returns the exit status: 0 when every row was copied, 1 when nothing was (the reason on
 * err), 2 when the URL is not usable. The folder's files are only read.
 */
int moveToServerCommand(const QString &dataFolder, const QString &url, std::FILE *out,
    std::FILE *err,
    const std::function<ServerStores(const StoreAddress &)> &open = openServerStores);

} // namespace belvira
