#pragma once

#include "storeaddress.h"

#include <QString>
#include <functional>

class QSqlDatabase;

namespace belvira {

/** How long a probe waits for the server to answer at all (seconds). */
constexpr int kServerProbeTimeoutSeconds = 5;

/**
 * Connects to the PostgreSQL server of address for a moment and returns its version text
 * ("15.4 (Debian 15.4-1)"). The password is the address's, or else what libpq finds
 * (PGPASSWORD, ~/.pgpass). Throws DbError (Refused) with a Turkish reason naming the server:
 * host not found, connection refused or server down, password refused, no such database,
 * no answer in time, or the server's own words.
 */
QString probeServer(const StoreAddress &address);

/**
 * Opens a short-lived connection to the server of address, hands it to work and closes it.
 * Throws DbError (Refused) with the Turkish reason when the server cannot be reached.
 */
void withServerConnection(
    const StoreAddress &address, const std::function<void(QSqlDatabase &)> &work);

/**
 * Gives db the database, host, port, user and password of address; what address leaves empty
 * is left to libpq's defaults (the local socket, the login's name, ~/.pgpass).
 */
void setServerAddress(QSqlDatabase &db, const StoreAddress &address);

/**
 * The Turkish reason for a failed connection to the server of address, from libpq's message;
 * shared by everything in db that connects to a server.
 */
QString serverConnectionFailure(const StoreAddress &address, const QString &driverMessage);

} // namespace belvira
