/*
 * Runs administrative statements on one named Qt connection to the server's own database. The
 * connection is added and opened by the first exec(), reused by later calls, and closed and
 * removed by the destructor. exec() tries a failing statement once more on a reopened connection.
 * exists(), createDatabase() and dropDatabase() build their statement and judge only the query
 * exec() hands back.
 */
#include "serveradmin.h"

#include "serverprobe.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace belvira {

ServerAdmin::ServerAdmin(const StoreAddress &server, const QString &connectionName)
    : m_server(server)
    , m_name(connectionName)
{
}

ServerAdmin::~ServerAdmin()
{
    // The connection is only added by exec(), so an object that never ran a statement has nothing
    // to remove.
    if (!QSqlDatabase::contains(m_name))
        return;
    // The temporary handle is gone by the end of this line, so no copy of the connection is alive
    // when its name is removed.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery ServerAdmin::exec(const QString &sql, QString *error)
{
    // database(m_name, false) hands back the existing connection without opening it; the open is
    // decided just below.
    QSqlDatabase db = QSqlDatabase::contains(m_name)
        ? QSqlDatabase::database(m_name, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!db.isOpen()) {
        setServerAddress(db, m_server);
        db.open();
    }
    QSqlQuery q(db);
    // A failed open also lands here, so a server that was down at the first try gets the second
    // one below.
    if (db.isOpen() && q.exec(sql))
        return q;
    // The server may have been restarted since the last statement: once more, on a new
    // connection.
    db.close();
    if (db.open()) {
        q = QSqlQuery(db);
        if (q.exec(sql))
            return q;
    }
    if (error) {
        // If the reopen failed, the connection's error is the reason; otherwise it is the query's.
        const QSqlError why = db.isOpen() ? q.lastError() : db.lastError();
        *error = sql + QStringLiteral(": ") + why.text();
    }
    return QSqlQuery();
}

bool ServerAdmin::exists(const QString &database)
{
    QSqlQuery q
        = exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(database));
    // A failed query comes back inactive, so next() is false and a failure reads as absent.
    return q.next();
}

bool ServerAdmin::createDatabase(const QString &database, QString *error)
{
    return exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                               "LC_COLLATE 'C' LC_CTYPE 'C'")
                    .arg(database),
        error)
        .isActive();
}

bool ServerAdmin::dropDatabase(const QString &database, QString *error)
{
    return exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database), error)
        .isActive();
}

} // namespace belvira
