#pragma once

#include "cataloguelookup.h"

#include <QObject>
#include <atomic>
#include <memory>

namespace belvira {

/**
 * Runs one CatalogueLookup on a thread of its own, so that the window stays responsive, and
 * reports on the thread that started it. cancel() answers at once: finished() then comes with
 * Cancelled, and whatever the servers still send is dropped when they answer.
 */
class IsbnLookupTask : public QObject
{
    Q_OBJECT

public:
    explicit IsbnLookupTask(QObject *parent = nullptr);
    ~IsbnLookupTask() override;

    /** Starts asking servers for isbn13; false when a lookup is still running. */
    bool start(const QString &isbn13, const QVector<CatalogueServer> &servers);
    void cancel();
    bool isRunning() const { return m_running; }
    /** Seconds each server may take to connect or answer (15). */
    void setTimeout(int seconds) { m_timeout = seconds; }

Q_SIGNALS:
    void finished(const QString &isbn13, const belvira::LookupResult &result);

private:
    std::shared_ptr<std::atomic_bool> m_cancel;
    QString m_isbn;
    bool m_running = false;
    int m_timeout = 15;
};

} // namespace belvira
