#pragma once

#include "storeaddress.h"

#include <QString>

namespace belvira::test {

/**
 * The store a test runs on. With BELVIRA_TEST_SERVER set to a PostgreSQL address (the test
 * command starts a throw-away server and sets it), each TestStore creates a fresh, empty
 * database of its own on that server, chooses it as the program's store (chooseStore()) for
 * its lifetime, and drops it afterwards. Without the variable the program's stores stay the
 * SQLite files of each test's folder, and a TestStore does nothing.
 */
class TestStore
{
public:
    TestStore();
    ~TestStore();
    TestStore(const TestStore &) = delete;
    TestStore &operator=(const TestStore &) = delete;

    bool isServer() const { return m_address.isServer(); }
    /** The fresh database's address (Kind::Files without a test server). */
    const StoreAddress &address() const { return m_address; }

private:
    StoreAddress m_previous;
    StoreAddress m_address;
};

/** The test server's address from BELVIRA_TEST_SERVER, or nothing (Kind::Files). */
StoreAddress testServer();
/** True when the tests run on a PostgreSQL server. */
bool onTestServer();
/**
 * Runs a statement on the test server's maintenance database (CREATE/DROP DATABASE,
 * pg_terminate_backend). Fails the test with the server's message when it fails.
 */
bool execOnServer(const QString &sql);

} // namespace belvira::test

namespace belvira {
class Connection;
}

namespace belvira::test {

/**
 * Makes the store refuse every `event` (INSERT, UPDATE or DELETE) on table with message, as
 * a store does that cannot write: a trigger named name, in the store's own language.
 */
void refuseWrites(Connection &connection, const QString &name, const QString &event,
    const QString &table, const QString &message);

} // namespace belvira::test
