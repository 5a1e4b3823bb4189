#pragma once

#include "storeaddress.h"

#include <QSqlQuery>
#include <QString>

namespace belvira {

/**
 * A connection of its own to a server's own database (the one the address names), for
 * making and dropping whole databases: the throw-away databases of test and benchmark runs.
 * The connection is opened at the first statement and removed with the object.
 */
class ServerAdmin
{
public:
    /** connectionName is the Qt connection's name: one per ServerAdmin alive at a time. */
    ServerAdmin(const StoreAddress &server, const QString &connectionName);
    ~ServerAdmin();
    ServerAdmin(const ServerAdmin &) = delete;
    ServerAdmin &operator=(const ServerAdmin &) = delete;

    /**
     * Runs sql; a server restarted since the last statement is reached once more on a new
     * connection. Returns the finished query; inactive on failure, with error set.
     */
    QSqlQuery exec(const QString &sql, QString *error = nullptr);
    // Database names are the caller's own (letters, digits and underscores): never quoted.
    /** Whether a database of that name is on the server. */
    bool exists(const QString &database);
    /**
     * A new empty database as a school's is made: from template0, UTF-8, the "C" order
     * (the program brings the Turkish one). False with the server's reason in error.
     */
    bool createDatabase(const QString &database, QString *error = nullptr);
    /** Drops the database, whoever is still connected to it; none is no failure. */
    bool dropDatabase(const QString &database, QString *error = nullptr);

private:
    StoreAddress m_server;
    QString m_name;
};

} // namespace belvira
