#include "storeworkers.h"

#include "connection.h"
#include "libraryschema.h"

#include <QDir>

namespace belvira {

StoreWorkers::StoreWorkers(const QString &dataFolder, const StoreAddress &store, int count)
{
    // One after the other: the first connection may set up an empty store, which the others
    // must then find made rather than make a second time.
    try {
        for (int i = 0; i < count; ++i) {
            std::promise<void> promise;
            std::future<void> opened = promise.get_future();
            m_threads.emplace_back(&StoreWorkers::work, this, dataFolder, store, std::move(promise));
            opened.get();
        }
    } catch (...) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_ready.notify_all();
        for (std::thread &t : m_threads)
            t.join();
        throw;
    }
}

StoreWorkers::~StoreWorkers()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void StoreWorkers::run(const std::function<void(Connection &)> &job)
{
    std::packaged_task<void(Connection &)> task(job);
    std::future<void> done = task.get_future();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(task));
    }
    m_ready.notify_one();
    done.get();
}

void StoreWorkers::work(const QString &dataFolder, const StoreAddress &store, std::promise<void> opened)
{
    // Qt's database connections belong to the thread that opens them.
    Connection connection;
    try {
        if (store.isServer())
            connection.openServer(store, libraryTables());
        else
            connection.openSqlite(QDir(dataFolder).filePath(QStringLiteral("Data.mdb")), libraryTables());
        // The service runs all day beside the program: its memory stays what it needs.
        connection.keepMemorySmall();
        opened.set_value();
    } catch (...) {
        opened.set_exception(std::current_exception());
        return;
    }
    for (;;) {
        std::packaged_task<void(Connection &)> task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Jobs already handed in are finished before the worker stops.
            if (m_jobs.empty())
                return;
            task = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        task(connection);
    }
}

} // namespace belvira
