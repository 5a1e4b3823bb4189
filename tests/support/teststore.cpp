/*
 * Gives each test its own PostgreSQL database: testServer parses BELVIRA_TEST_SERVER, a
 * process-wide ServerAdmin creates and drops databases, and TestStore switches the program's
 * chosen store to that database and back again. refuseWrites installs a failing trigger in SQLite
 * or PostgreSQL form, depending on the connection.
 */
#include "teststore.h"

#include "connection.h"
#include "serveradmin.h"

#include <QCoreApplication>
#include <QTest>

namespace belvira::test {

namespace {
/** The server's own database, for the whole run of the test program. */
ServerAdmin &admin()
{
    // Never destroyed: the tests' databases are dropped up to the program's very end.
    static auto *admin = new ServerAdmin(testServer(), QStringLiteral("belvira-test-admin"));
    return *admin;
}
} // namespace

StoreAddress testServer()
{
    const QString url = qEnvironmentVariable("BELVIRA_TEST_SERVER");
    // An unset variable yields a default StoreAddress, meaning no server.
    if (url.isEmpty())
        return {};
    QString error;
    const auto address = StoreAddress::fromUrl(url, &error);
    // An address that is set but cannot be parsed aborts the whole run instead of falling back to
    // files.
    if (!address)
        qFatal("BELVIRA_TEST_SERVER: %s", qPrintable(error));
    return *address;
}

bool onTestServer()
{
    return testServer().isServer();
}

bool execOnServer(const QString &sql)
{
    QString error;
    if (admin().exec(sql, &error).isActive())
        return true;
    qWarning("%s", qPrintable(error));
    return false;
}

TestStore::TestStore()
    : m_previous(chosenStore())
{
    const StoreAddress server = testServer();
    if (!server.isServer())
        return;
    static int serial = 0;
    m_address = server;
    // The pid and a counter keep names apart across parallel test programs and within one, e.g.
    // belvira_t4321_1, then belvira_t4321_2.
    m_address.database
        = QStringLiteral("belvira_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    QString error;
    if (!admin().createDatabase(m_address.database, &error))
        qFatal("cannot create the test database %s: %s", qPrintable(m_address.database),
            qPrintable(error));
    chooseStore(m_address);
}

TestStore::~TestStore()
{
    // The previous store is restored before the drop, so the program no longer has the database
    // chosen.
    chooseStore(m_previous);
    QString error;
    if (m_address.isServer() && !admin().dropDatabase(m_address.database, &error))
        qWarning("%s", qPrintable(error));
}

} // namespace belvira::test

namespace belvira::test {

void refuseWrites(Connection &connection, const QString &name, const QString &event,
    const QString &table, const QString &message)
{
    if (!connection.isServer()) {
        // SQLite form: the message is pasted inside single quotes, so it must not contain one
        // itself.
        connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT "
                                       "RAISE(ABORT, '%4'); END")
                            .arg(name, event, table, message));
        return;
    }
    // PostgreSQL needs a trigger function, named after the trigger plus _refuse, created before
    // the trigger that calls it.
    connection.exec(QStringLiteral("CREATE FUNCTION %1_refuse() RETURNS trigger LANGUAGE plpgsql "
                                   "AS $f$ BEGIN RAISE EXCEPTION '%2'; END $f$")
                        .arg(name, message));
    connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE "
                                   "FUNCTION %1_refuse()")
                        .arg(name, event, table));
}

} // namespace belvira::test
