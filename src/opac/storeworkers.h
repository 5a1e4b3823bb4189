#pragma once

#include "storeaddress.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace belvira {

class Connection;

/**
 * A few threads, each with a connection of its own to the library store, that run the
 * catalogue's reads and writes. The HTTP threads hand them jobs and wait for the answer, so
 * however many students are connected, the store sees only these connections.
 */
class StoreWorkers
{
public:
    /** Opens count connections to the library (the data folder's Data.mdb, or the server). */
    StoreWorkers(const QString &dataFolder, const StoreAddress &store, int count);
    ~StoreWorkers();
    StoreWorkers(const StoreWorkers &) = delete;
    StoreWorkers &operator=(const StoreWorkers &) = delete;

    /** Runs job on a worker's connection and returns when it is done; rethrows its error. */
    void run(const std::function<void(Connection &)> &job);

private:
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::packaged_task<void(Connection &)>> m_jobs;
    bool m_stopping = false;

    void work(const QString &dataFolder, const StoreAddress &store, std::promise<void> opened);
};

} // namespace belvira
