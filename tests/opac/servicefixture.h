#pragma once

#include "catalogueservice.h"
#include "connection.h"
#include "libraryschema.h"
#include "testdata.h"
#include "teststore.h"

#include <QTemporaryDir>
#include <QTest>
#include <httplib.h>
#include <memory>
#include <thread>

namespace belvira::test {

/**
 * A library in a temporary folder (or a fresh database on the test server) and the catalogue
 * service on a free local port, serving from a thread of its own.
 */
class ServiceFixture
{
    // Made first and gone last: the store outlives the connections to it.
    std::unique_ptr<TestStore> m_store;
    QTemporaryDir m_dir;

public:
    ServiceFixture()
        : m_store(std::make_unique<TestStore>())
    {
        library.openStore(m_dir.filePath(QStringLiteral("Data.mdb")), libraryTables());
    }

    ~ServiceFixture() { stop(); }

    void start(int holdsPerMinute = 1000)
    {
        CatalogueService::Options options;
        options.dataFolder = m_dir.path();
        options.store = chosenStore();
        options.port = 0;
        options.holdsPerMinute = holdsPerMinute;
        service = std::make_unique<CatalogueService>(options);
        QString error;
        QVERIFY2(service->bind(&error), qPrintable(error));
        m_thread = std::thread([this] { service->serve(); });
    }

    void stop()
    {
        if (!service)
            return;
        service->stop();
        m_thread.join();
        service.reset();
    }

    httplib::Client client() const
    {
        httplib::Client c("127.0.0.1", service->port());
        c.set_read_timeout(20);
        return c;
    }

    QString folder() const { return m_dir.path(); }

    Connection library;
    std::unique_ptr<CatalogueService> service;

private:
    std::thread m_thread;
};

} // namespace belvira::test
