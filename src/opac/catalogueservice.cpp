#include "catalogueservice.h"

#include "catalogsearch.h"
#include "cataloguejson.h"
#include "clock.h"
#include "connection.h"
#include "holds.h"
#include "storeworkers.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <httplib.h>
#include <thread>

// The page's files are a resource of this static library: made known outside any namespace.
static void initPageResources()
{
    Q_INIT_RESOURCE(katalog);
}

namespace belvira {

namespace {
const char *const kJson = "application/json; charset=utf-8";
/** How often the store's stamp is looked at: a change at the desk shows within about this. */
constexpr std::chrono::milliseconds kWatchInterval(250);
/**
 * At most this much of search answers is kept: a page of 50 books is about 10 KB, and the
 * first letters a class types (one to six letters of each word, with and without Turkish
 * letters, first and second pages) are a few thousand answers.
 */
constexpr std::size_t kAnswerBytes = 24 * 1024 * 1024;

void setJson(httplib::Response &res, int status, const QByteArray &body)
{
    res.status = status;
    res.set_content(body.constData(), size_t(body.size()), kJson);
}

/** A request's text, or nothing when its bytes are not UTF-8. */
std::optional<QString> utf8(const std::string &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void serveFile(httplib::Response &res, const QString &resource, const char *type)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        setJson(res, 500, cataloguejson::error(QStringLiteral("Sayfa bulunamadı.")));
        return;
    }
    const QByteArray data = file.readAll();
    res.set_content(data.constData(), size_t(data.size()), type);
    res.set_header("Cache-Control", "no-cache");
}

int holdStatus(HoldRefused::Reason reason)
{
    switch (reason) {
    case HoldRefused::Reason::WrongMember:
        return 403;
    case HoldRefused::Reason::UnknownBook:
        return 404;
    default:
        return 409;
    }
}
} // namespace

CatalogueService::CatalogueService(const Options &options)
    : m_options(options)
    , m_server(std::make_unique<httplib::Server>())
    , m_holdLimit(options.holdsPerMinute, std::chrono::seconds(60))
    , m_answers(kAnswerBytes)
{
    initPageResources();
    m_workers = std::make_unique<StoreWorkers>(
        options.dataFolder, options.store, qMax(1, options.storeConnections));
    // The word index is made, and on SQLite filled afresh, once per start.
    m_workers->run([](Connection &c) { CatalogueSearch::prepare(c); });
    m_watch = std::make_unique<StoreWorkers>(options.dataFolder, options.store, 1);
    // The store as it is before any answer is worked out: a change after this moment makes
    // every answer kept until then outdated. Taken on the watcher's own thread it could come
    // after a change that answers already worked out do not show, which then nothing would
    // ever notice.
    const QByteArray start = storeStamp();
    m_watcher = std::thread(&CatalogueService::watchStore, this, start);
    m_firstLetters = std::thread(&CatalogueService::workOutFirstLetters, this);
    routes();
}

CatalogueService::~CatalogueService()
{
    {
        const std::lock_guard<std::mutex> lock(m_watchMutex);
        m_watchStopping = true;
    }
    m_watchWake.notify_all();
    m_firstLetters.join();
    m_watcher.join();
}

void CatalogueService::workOutFirstLetters()
{
    // The first letter a student types costs the store most (a third of the books may begin
    // a word with it): those first pages are worked out before anyone asks. On a thread of
    // their own, so that the watcher sees the desk's changes from the start.
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        {
            const std::lock_guard<std::mutex> lock(m_watchMutex);
            if (m_watchStopping)
                return;
        }
        try {
            answer(QString(QChar(letter)), 1);
        } catch (const DbError &e) {
            qWarning("katalog: %s", qUtf8Printable(e.message()));
            return;
        }
    }
}

QByteArray CatalogueService::storeStamp()
{
    QByteArray now;
    try {
        m_watch->run([&now](Connection &c) { now = c.changeStamp(); });
    } catch (const DbError &e) {
        qWarning("katalog: %s", qUtf8Printable(e.message()));
    }
    return now;
}

void CatalogueService::watchStore(QByteArray last)
{
    std::unique_lock<std::mutex> lock(m_watchMutex);
    for (;;) {
        if (m_watchWake.wait_for(lock, kWatchInterval, [this] { return m_watchStopping; }))
            return;
        lock.unlock();
        const QByteArray now = storeStamp();
        // Changed, or a store that cannot tell: the answers are worked out again.
        if (now.isEmpty() || now != last)
            m_answers.storeChanged();
        last = now;
        lock.lock();
    }
}

bool CatalogueService::bind(QString *error)
{
    const std::string host = m_options.host.toStdString();
    if (m_options.port == 0) {
        m_port = m_server->bind_to_any_port(host);
        if (m_port > 0)
            return true;
    } else if (m_server->bind_to_port(host, m_options.port)) {
        m_port = m_options.port;
        return true;
    }
    const int err = errno;
    if (err == EADDRINUSE) {
        *error = QStringLiteral("%1:%2 adresi kullanımda: bu bağlantı noktasını başka bir program "
                                "(ya da çalışan bir katalog) tutuyor. Başka bir port seçin.")
                     .arg(m_options.host)
                     .arg(m_options.port);
    } else {
        *error = QStringLiteral("%1:%2 adresinde dinlenemiyor: %3")
                     .arg(m_options.host)
                     .arg(m_options.port)
                     .arg(QString::fromLocal8Bit(strerror(err)));
    }
    return false;
}

void CatalogueService::serve()
{
    m_serving = true;
    if (m_stopRequested)
        return;
    m_server->listen_after_bind();
}

void CatalogueService::stop()
{
    // The server's own stop() does nothing until it runs: a stop that comes just after the
    // start waits for it (a little), or keeps serve() from starting at all.
    m_stopRequested = true;
    if (m_serving) {
        for (int i = 0; i < 5000 && !m_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_server->stop();
}

void CatalogueService::routes()
{
    httplib::Server &s = *m_server;
    // Each connection keeps its thread while it is open; phones and boards hold a few each.
    s.new_task_queue = [] { return new httplib::ThreadPool(64); };
    s.set_tcp_nodelay(true);
    // The library's default shares the port with any other process that asks (SO_REUSEPORT):
    // a second catalogue would then take half of the requests. Only a port left in TIME_WAIT
    // by the last run is taken again.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    s.set_keep_alive_max_count(1000);
    s.set_keep_alive_timeout(5);
    s.set_read_timeout(10);
    s.set_write_timeout(10);
    s.set_payload_max_length(kMaxBody);
    s.set_default_headers({
        { "Content-Security-Policy",
            "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; base-uri 'none'; "
            "form-action 'self'" },
        { "X-Content-Type-Options", "nosniff" },
        { "X-Frame-Options", "DENY" },
        { "Referrer-Policy", "no-referrer" },
    });
    s.Get("/", [](const httplib::Request &, httplib::Response &res) {
        serveFile(res, QStringLiteral(":/katalog/index.html"), "text/html; charset=utf-8");
    });
    s.Get("/katalog.js", [](const httplib::Request &, httplib::Response &res) {
        serveFile(res, QStringLiteral(":/katalog/katalog.js"), "text/javascript; charset=utf-8");
    });
    s.Get("/katalog.css", [](const httplib::Request &, httplib::Response &res) {
        serveFile(res, QStringLiteral(":/katalog/katalog.css"), "text/css; charset=utf-8");
    });
    s.Get("/api/kitaplar",
        [this](const httplib::Request &req, httplib::Response &res) { books(req, res); });
    s.Get("/api/vitrin", [this](const httplib::Request &, httplib::Response &res) { showcase(res); });
    s.Post("/api/ayirt",
        [this](const httplib::Request &req, httplib::Response &res) { hold(req, res); });

    s.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (!res.body.empty())
            return;
        QString reason;
        switch (res.status) {
        case 404: reason = QStringLiteral("Böyle bir sayfa yok."); break;
        case 405: reason = QStringLiteral("Bu adres bu yöntemle kullanılamaz."); break;
        case 413: reason = QStringLiteral("İstek çok büyük (en çok 4 KB)."); break;
        case 414: reason = QStringLiteral("Adres çok uzun."); break;
        default: reason = QStringLiteral("İstek okunamadı."); break;
        }
        setJson(res, res.status, cataloguejson::error(reason));
    });
    s.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        setJson(res, 500, cataloguejson::error(QStringLiteral("Katalog şu an yanıt veremiyor.")));
    });
}

void CatalogueService::books(const httplib::Request &req, httplib::Response &res)
{
    res.set_header("Cache-Control", "no-store");
    const std::optional<QString> text = utf8(req.get_param_value("ara"));
    if (!text) {
        setJson(res, 400, cataloguejson::error(QStringLiteral("Arama metni UTF-8 değil.")));
        return;
    }
    if (text->size() > kMaxQueryLength) {
        setJson(res, 400,
            cataloguejson::error(QStringLiteral("Arama metni çok uzun (en çok %1 karakter).")
                                     .arg(kMaxQueryLength)));
        return;
    }
    int page = 1;
    if (req.has_param("sayfa")) {
        bool ok = false;
        const std::string raw = req.get_param_value("sayfa");
        page = QString::fromLatin1(raw.data(), qsizetype(raw.size())).toInt(&ok);
        if (!ok || page < 1 || page > 100000) {
            setJson(res, 400,
                cataloguejson::error(QStringLiteral("\"sayfa\" 1 ile 100000 arasında bir sayı olmalı.")));
            return;
        }
    }
    QByteArray body;
    try {
        body = answer(*text, page);
    } catch (const DbError &e) {
        qWarning("katalog: %s", qUtf8Printable(e.message()));
        setJson(res, 503, cataloguejson::error(QStringLiteral("Katalog şu an okunamıyor; biraz sonra yeniden deneyin.")));
        return;
    }
    setJson(res, 200, body);
}

QByteArray CatalogueService::answer(const QString &text, int page)
{
    // Texts that search alike share an answer: "çalı", "CALI" and "cali," are one search.
    const QString key = QString::number(page) + QLatin1Char(' ')
        + CatalogueSearch::queryWords(text).join(QLatin1Char(' '));
    const AnswerCache::Lookup kept = m_answers.find(key);
    if (kept.answer)
        return *kept.answer;
    CataloguePage found;
    try {
        m_workers->run([&](Connection &c) { found = CatalogueSearch::search(c, text, page); });
    } catch (...) {
        m_answers.giveUp(key, kept.generation);
        throw;
    }
    const QByteArray body = cataloguejson::page(found, page);
    m_answers.keep(key, body, kept.generation);
    return body;
}

void CatalogueService::showcase(httplib::Response &res)
{
    res.set_header("Cache-Control", "no-store");
    // The showcase changes slowly: worked out at most once a minute.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    {
        const std::lock_guard<std::mutex> lock(m_showcaseMutex);
        if (!m_showcase.isEmpty() && now - m_showcaseTime < 60) {
            setJson(res, 200, m_showcase);
            return;
        }
    }
    QByteArray body;
    try {
        m_workers->run([&](Connection &c) {
            body = cataloguejson::showcase(
                CatalogueSearch::mostRead(c, today().addDays(-90), 10), CatalogueSearch::newest(c, 10));
        });
    } catch (const DbError &e) {
        qWarning("katalog: %s", qUtf8Printable(e.message()));
        setJson(res, 503, cataloguejson::error(QStringLiteral("Katalog şu an okunamıyor; biraz sonra yeniden deneyin.")));
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_showcaseMutex);
        m_showcase = body;
        m_showcaseTime = now;
    }
    setJson(res, 200, body);
}

void CatalogueService::hold(const httplib::Request &req, httplib::Response &res)
{
    res.set_header("Cache-Control", "no-store");
    if (!m_holdLimit.allow(req.remote_addr)) {
        res.set_header("Retry-After", "60");
        setJson(res, 429,
            cataloguejson::error(QStringLiteral("Çok fazla istek gönderildi; bir dakika sonra yeniden deneyin.")));
        return;
    }
    // A JSON type cannot be sent by another site's plain form: the browser asks first.
    const std::string type = req.get_header_value("Content-Type");
    if (type.rfind("application/json", 0) != 0) {
        setJson(res, 415, cataloguejson::error(QStringLiteral("İstek application/json türünde olmalı.")));
        return;
    }
    QString reason;
    const std::optional<HoldRequest> request
        = cataloguejson::holdRequest(QByteArray::fromStdString(req.body), &reason);
    if (!request) {
        setJson(res, 400, cataloguejson::error(reason));
        return;
    }
    try {
        m_workers->run([&](Connection &c) {
            Holds(c).request(request->memberNo, request->memberName, request->bookNo);
        });
    } catch (const HoldRefused &e) {
        setJson(res, holdStatus(e.reason()), cataloguejson::error(e.message()));
        return;
    } catch (const DbError &e) {
        qWarning("katalog: %s", qUtf8Printable(e.message()));
        setJson(res, 503, cataloguejson::error(QStringLiteral("İstek kaydedilemedi; biraz sonra yeniden deneyin.")));
        return;
    }
    // The book's count of requests is in the answers kept.
    m_answers.clear();
    setJson(res, 201,
        cataloguejson::answer(QStringLiteral("istendi"),
            QStringLiteral("İsteğiniz öğretmene iletildi. Kitap ayrıldığında size söylenecek.")));
}

} // namespace belvira
