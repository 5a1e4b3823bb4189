#pragma once

#include "answercache.h"
#include "ratelimiter.h"
#include "storeaddress.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace belvira {

class StoreWorkers;

/**
 * The students' catalogue over HTTP: the page (GET /, its script and style), the search
 * (GET /api/kitaplar), the most read and newest books (GET /api/vitrin) and the one write, a
 * request for a book (POST /api/ayirt). Answers carry no member's data; every answer has a
 * Content-Security-Policy and nosniff; bodies over 4 KB are refused; an address may ask for
 * books ten times a minute.
 *
 * Search answers are kept (AnswerCache): a connection of its own looks at the store's stamp
 * four times a second, and when it moved (or the store cannot tell) each answer is worked out
 * again when next asked for. A request for a book forgets them at once. The first pages of the
 * one-letter searches are worked out at the start.
 */
class CatalogueService
{
public:
    struct Options
    {
        QString dataFolder; ///< the class's files (unless store is a server)
        StoreAddress store;
        QString host = QStringLiteral("127.0.0.1");
        int port = 8080; ///< 0: any free port (see port())
        int storeConnections = 2;
        int holdsPerMinute = 10;
    };

    static constexpr size_t kMaxBody = 4096;
    static constexpr int kMaxQueryLength = 100;

    /** Opens the store and makes its word index. Throws DbError. */
    explicit CatalogueService(const Options &options);
    ~CatalogueService();

    /** Binds the address; false with a Turkish reason (a port taken is said so). */
    bool bind(QString *error);
    /** The port bound (useful when Options::port was 0). */
    int port() const { return m_port; }
    /** Serves until stop(); requests under way are finished before it returns. */
    void serve();
    /** Ends serve(); safe from any thread. */
    void stop();

private:
    Options m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::unique_ptr<StoreWorkers> m_workers;
    std::unique_ptr<StoreWorkers> m_watch; ///< the store's stamp, on a connection of its own
    std::thread m_watcher;
    std::thread m_firstLetters;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_watchStopping = false;
    RateLimiter m_holdLimit;
    AnswerCache m_answers;
    int m_port = 0;
    std::atomic<bool> m_serving { false };
    std::atomic<bool> m_stopRequested { false };
    std::mutex m_showcaseMutex;
    QByteArray m_showcase;
    qint64 m_showcaseTime = 0;

    void routes();
    /** The store's change stamp, asked on the watcher's connection; empty when it cannot tell. */
    QByteArray storeStamp();
    /** Looks at the store four times a second from last on; a change outdates the answers. */
    void watchStore(QByteArray last);
    void workOutFirstLetters();
    /** The search's answer as JSON, kept or worked out. Throws DbError. */
    QByteArray answer(const QString &text, int page);
    void books(const httplib::Request &req, httplib::Response &res);
    void showcase(httplib::Response &res);
    void hold(const httplib::Request &req, httplib::Response &res);
};

} // namespace belvira
