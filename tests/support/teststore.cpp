#include "teststore.h"

#include "connection.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace belvira::test {

namespace {
const QString kAdmin = QStringLiteral("belvira-test-admin");

QSqlDatabase adminDatabase()
{
    if (QSqlDatabase::contains(kAdmin))
        return QSqlDatabase::database(kAdmin);
    const StoreAddress server = testServer();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdmin);
    db.setDatabaseName(server.database);
    if (!server.host.isEmpty())
        db.setHostName(server.host);
    db.setPort(server.port);
    if (!server.user.isEmpty())
        db.setUserName(server.user);
    if (!db.open())
        qFatal("the test server cannot be reached: %s", qPrintable(db.lastError().text()));
    return db;
}
} // namespace

StoreAddress testServer()
{
    const QString url = qEnvironmentVariable("BELVIRA_TEST_SERVER");
    if (url.isEmpty())
        return {};
    QString error;
    const auto address = StoreAddress::fromUrl(url, &error);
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
    QSqlQuery q(adminDatabase());
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

TestStore::TestStore()
    : m_previous(chosenStore())
{
    const StoreAddress server = testServer();
    if (!server.isServer())
        return;
    static int serial = 0;
    m_address = server;
    m_address.database
        = QStringLiteral("belvira_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    // template0 with UTF-8 and the "C" order, as a school's database is made (see README).
    if (!execOnServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                     "LC_COLLATE 'C' LC_CTYPE 'C'")
                          .arg(m_address.database)))
        qFatal("cannot create the test database %s", qPrintable(m_address.database));
    chooseStore(m_address);
}

TestStore::~TestStore()
{
    chooseStore(m_previous);
    if (m_address.isServer())
        execOnServer(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_address.database));
}

} // namespace belvira::test

namespace belvira::test {

void refuseWrites(Connection &connection, const QString &name, const QString &event,
    const QString &table, const QString &message)
{
    if (!connection.isServer()) {
        connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT "
                                       "RAISE(ABORT, '%4'); END")
                            .arg(name, event, table, message));
        return;
    }
    connection.exec(QStringLiteral("CREATE FUNCTION %1_refuse() RETURNS trigger LANGUAGE plpgsql "
                                   "AS $f$ BEGIN RAISE EXCEPTION '%2'; END $f$")
                        .arg(name, message));
    connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE "
                                   "FUNCTION %1_refuse()")
                        .arg(name, event, table));
}

} // namespace belvira::test
