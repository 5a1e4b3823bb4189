#include "isbnlookuptask.h"

#include <QThread>

namespace belvira {

IsbnLookupTask::IsbnLookupTask(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<belvira::LookupResult>();
}

IsbnLookupTask::~IsbnLookupTask()
{
    // A thread still waiting for a server ends by itself within its timeout; it owns what it
    // uses, and nobody hears its answer.
    if (m_cancel)
        m_cancel->store(true);
}

bool IsbnLookupTask::start(const QString &isbn13, const QVector<CatalogueServer> &servers)
{
    if (m_running)
        return false;
    m_running = true;
    m_isbn = isbn13;
    auto cancel = std::make_shared<std::atomic_bool>(false);
    auto result = std::make_shared<LookupResult>();
    m_cancel = cancel;
    QThread *thread = QThread::create([cancel, result, isbn13, servers, timeout = m_timeout] {
        *result = CatalogueLookup::run(isbn13, servers, cancel.get(), timeout);
    });
    // QThread::finished is sent from the worker; this object takes it on its own thread.
    connect(thread, &QThread::finished, this, [this, cancel, result] {
        if (cancel->load())
            return; // cancel() has already answered
        m_running = false;
        m_cancel.reset();
        Q_EMIT finished(m_isbn, *result);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
}

void IsbnLookupTask::cancel()
{
    if (!m_running)
        return;
    m_cancel->store(true);
    m_cancel.reset();
    m_running = false;
    LookupResult cancelled;
    cancelled.status = LookupResult::Status::Cancelled;
    Q_EMIT finished(m_isbn, cancelled);
}

} // namespace belvira
