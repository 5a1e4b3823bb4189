#pragma once

#include <QLockFile>
#include <QString>
#include <QThread>

#include <atomic>

namespace belvira::test {

/**
 * Another copy of the program holding a lock file for a while: on a thread of its own it
 * takes the lock at path, keeps it for holdMs milliseconds and lets it go. locked says
 * whether it got it.
 */
class LockHolder : public QThread
{
public:
    LockHolder(const QString &path, int holdMs)
        : m_path(path)
        , m_holdMs(holdMs)
    {
    }
    ~LockHolder() override { wait(); }

    std::atomic<bool> locked { false };

protected:
    void run() override
    {
        QLockFile lock(m_path);
        locked = lock.tryLock(0);
        QThread::msleep(m_holdMs);
    }

private:
    QString m_path;
    int m_holdMs;
};

} // namespace belvira::test
