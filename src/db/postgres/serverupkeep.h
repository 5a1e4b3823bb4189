#pragma once

#include "storeaddress.h"

#include <QString>
#include <functional>

namespace belvira {

/**
 * The upkeep of a store on a PostgreSQL server, which belongs to the server's own tools: a
 * backup is a pg_dump archive, the repair is the server's VACUUM (ANALYZE).
 */

/** pg_dump as found on PATH; empty when it is not installed. */
QString findPgDump();

/** The name a dump of address gets in a backup folder ("<database>.dump"). */
QString serverDumpFileName(const StoreAddress &address);

/**
 * Writes the whole database of address into file with `pg_dump --format=custom` (readable
 * by pg_restore). The password goes to pg_dump in its own environment (PGPASSWORD) only;
 * without one, pg_dump finds it as libpq does. The dump is written beside file and takes its
 * name only when complete, so a failure never leaves a part of one. waiting is called about
 * ten times a second while pg_dump works. Throws DbError with the reason (pg_dump missing:
 * what to use instead).
 */
void dumpServer(
    const StoreAddress &address, const QString &file, const std::function<void()> &waiting = {});

/** Runs VACUUM (ANALYZE) on the database of address. Throws DbError with the reason. */
void vacuumServer(const StoreAddress &address);

} // namespace belvira
