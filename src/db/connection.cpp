/*
 * Runs the store's statements and transactions over a Qt SQL connection registered under a name of
 * its own, with the engine's Dialect shaping errors, stamps, busy waits and the opening BEGIN.
 * Statements pass through query(), which reconnects when needed, sends a server's parameterless
 * statements unprepared, binds only the parameters the SQL names, ends any visible store wait and
 * turns failures into the dialect's errors through fail(). Transactions nest: the outer level is a
 * real BEGIN and COMMIT, inner levels are savepoints numbered by depth, and close() resets the
 * depth.
 */
#include "connection.h"

#include "error.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace belvira {

namespace {
// Numbers the connections so that each gets its own QSqlDatabase connection name; the first is
// belvira-0.
QAtomicInt g_connectionSerial;
} // namespace

QString Connection::errorText(const QSqlError &error)
{
    const QString db = error.databaseText();
    return db.isEmpty() ? error.text() : db;
}

Connection::Connection(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("belvira-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyWait.timeoutMs = milliseconds;
    // The server is told the new time; a file's wait reads it at each statement.
    if (isServer() && isOpen())
        m_dialect->installBusyWait(database(), &m_busyWait);
}

void Connection::endStoreWait()
{
    if (!m_busyWait.indicated)
        return;
    m_busyWait.indicated = false;
    indicateStoreWait(false);
}

void Connection::close()
{
    // Nothing to close when no connection of this name is registered, as before any open or after
    // a close.
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The handle lives in its own block because removeDatabase() must run only after every
        // QSqlDatabase copy of the connection is gone.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    // A closed connection holds no transaction, so the next begin() issues a real BEGIN again.
    m_transactionDepth = 0;
    endStoreWait();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName)
        && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        throw DbError(QStringLiteral("Veritabanı bağlantısı kapalı"));
    return QSqlDatabase::database(m_connectionName, false);
}

void Connection::fail(const QSqlQuery &q, const QString &sql) const
{
    static const QRegularExpression reading(
        QStringLiteral(R"(^\s*(select|pragma|with)\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression creating(QStringLiteral(R"(^\s*create\s+(temp\w*\s+)?table\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const bool write = !reading.match(sql).hasMatch();
    // A lost connection is reported as such, whatever code the store gave.
    if (m_dialect->connectionLost(database()))
        throw m_dialect->storeError(
            m_dialect->connectionLostCode(), errorText(q.lastError()), write);
    // Failures of CREATE TABLE, CREATE TEMP TABLE included, get the dialect's table-creation
    // error.
    if (creating.match(sql).hasMatch())
        throw m_dialect->tableCreationError(
            q.lastError().nativeErrorCode(), errorText(q.lastError()));
    throw m_dialect->storeError(q.lastError().nativeErrorCode(), errorText(q.lastError()), write);
}

QSqlQuery Connection::query(const QString &sql, const QVariantMap &params, bool forwardOnly)
{
    reconnectIfLost();
    QSqlQuery q(database());
    q.setForwardOnly(forwardOnly);
    if (isServer() && !sql.contains(QLatin1Char(':'))) {
        // The server cannot prepare statements such as SET, BEGIN or CREATE: a statement
        // without parameters is sent as it is.
        const bool done = q.exec(sql);
        endStoreWait();
        if (!done)
            fail(q, sql);
        return q;
    }
    if (!q.prepare(sql)) {
        endStoreWait();
        fail(q, sql);
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // Bind only what the statement names: a dataset keeps parameters across SQL texts.
        const QRegularExpression named(
            QLatin1Char(':') + QRegularExpression::escape(it.key()) + QStringLiteral("\\b"));
        if (sql.contains(named))
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
    }
    const bool done = q.exec();
    // The wait ends whether or not the statement succeeded, before any error is thrown.
    endStoreWait();
    if (!done)
        fail(q, sql);
    return q;
}

QSqlQuery Connection::prepare(const QString &sql)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q, sql);
    return q;
}

void Connection::runPrepared(QSqlQuery &query, const QVariantList &values)
{
    // Values bind by position 0, 1, … in the order of the statement's placeholders.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const bool done = query.exec();
    endStoreWait();
    if (!done)
        fail(query, query.lastQuery());
    // Releases the result so the same prepared query can run again with new values.
    query.finish();
}

void Connection::exec(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = query(sql, params);
    q.finish();
}

QVariant Connection::scalar(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

QByteArray Connection::storeStamp() const
{
    if (!isOpen())
        return {};
    const QByteArray stamp = m_dialect->storeStamp(database());
    // The path comes first, with a NUL between, so stamps of two stores never compare equal; an
    // empty stamp stays empty.
    return stamp.isEmpty() ? stamp : m_path.toUtf8() + '\0' + stamp;
}

QByteArray Connection::changeStamp() const
{
    // Inside a transaction the stamp stays empty until commit() or rollback() brings the depth
    // back to zero.
    if (!isOpen() || m_transactionDepth > 0)
        return {};
    const QByteArray stamp = m_dialect->changeStamp(database());
    return stamp.isEmpty() ? stamp : m_path.toUtf8() + '\0' + stamp;
}

void Connection::keepMemorySmall()
{
    for (const QString &statement : m_dialect->smallMemoryStatements())
        exec(statement);
}

void Connection::begin()
{
    // Depth 0 begins a real transaction, read-only when the store is; the second begin() makes
    // savepoint belvira_sp1.
    if (m_transactionDepth == 0)
        exec(m_dialect->beginStatement(m_readOnly));
    else
        exec(QStringLiteral("SAVEPOINT belvira_sp%1").arg(m_transactionDepth));
    ++m_transactionDepth;
}

void Connection::commit()
{
    if (m_transactionDepth <= 0)
        throw DbError(QStringLiteral("Açık işlem yok"));
    // Mirrors begin(): depth 1 commits, while depth 3 releases belvira_sp2, made by the third
    // begin().
    if (m_transactionDepth == 1)
        exec(QStringLiteral("COMMIT"));
    else
        exec(QStringLiteral("RELEASE belvira_sp%1").arg(m_transactionDepth - 1));
    --m_transactionDepth;
}

void Connection::rollback()
{
    if (m_transactionDepth <= 0)
        return;
    // The depth drops before the statements run, so a failing ROLLBACK still leaves the level
    // counted as gone.
    --m_transactionDepth;
    ++m_rollbacks;
    if (m_transactionDepth == 0) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        // Rolling back to a savepoint keeps it, so it is released too; at depth 2 this undoes and
        // drops belvira_sp1.
        exec(QStringLiteral("ROLLBACK TO belvira_sp%1").arg(m_transactionDepth));
        exec(QStringLiteral("RELEASE belvira_sp%1").arg(m_transactionDepth));
    }
}

} // namespace belvira
