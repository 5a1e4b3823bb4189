#pragma once

// The PostgreSQL server of the tests that need one: BELVIRA_TEST_SERVER holds its
// postgresql:// address, PGPASSWORD its password (as pg_virtualenv sets them up).
#include "storeaddress.h"

#include <QtGlobal>
#include <optional>

namespace belvira::test {

inline std::optional<StoreAddress> testServer()
{
    const QString url = qEnvironmentVariable("BELVIRA_TEST_SERVER");
    if (url.isEmpty())
        return std::nullopt;
    std::optional<StoreAddress> address = StoreAddress::fromUrl(url);
    if (address)
        address->password = qEnvironmentVariable("PGPASSWORD");
    return address;
}

} // namespace belvira::test

/** Skips the test when no server is given. */
#define BELVIRA_REQUIRE_TEST_SERVER(address)                                                       \
    const std::optional<belvira::StoreAddress> address = belvira::test::testServer();              \
    if (!address)                                                                                  \
    QSKIP("BELVIRA_TEST_SERVER (postgresql://…) is not set")
