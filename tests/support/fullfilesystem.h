#pragma once

// A folder on a full file system, for the settings files' full-disk tests: a small tmpfs
// filled up when the tests may mount one (root), otherwise a file-size limit on this process
// that makes every write past a few bytes fail the way a full disk does.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace belvira::test {

class FullFileSystem
{
public:
    /** Files written by prepare() before the disk fills up. */
    explicit FullFileSystem(const std::function<void(const QString &folder)> &prepare)
    {
        const QString mountPoint = m_dir.filePath(QStringLiteral("tmpfs"));
        QDir().mkpath(mountPoint);
        if (geteuid() == 0
            && ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
                   "size=64k,nr_inodes=64")
                == 0) {
            m_mounted = QFile::encodeName(mountPoint);
            m_folder = mountPoint;
            prepare(m_folder);
            // Fill every free block.
            QFile filler(m_folder + QStringLiteral("/filler"));
            if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size()) { }
                const QByteArray byte(1, 'x');
                while (filler.write(byte) == 1) { }
            }
            // And every free inode: on a full disk even a new empty file may not be made.
            for (int i = 0;; ++i) {
                QFile empty(m_folder + QStringLiteral("/inode%1").arg(i));
                if (!empty.open(QIODevice::WriteOnly))
                    break;
            }
            m_how = QStringLiteral("tmpfs");
            return;
        }
        m_folder = m_dir.filePath(QStringLiteral("limited"));
        QDir().mkpath(m_folder);
        prepare(m_folder);
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit limit = m_oldLimit;
        limit.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &limit);
        m_limited = true;
        m_how = QStringLiteral("file size limit");
    }
    ~FullFileSystem()
    {
        if (m_limited)
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        if (!m_mounted.isEmpty())
            ::umount2(m_mounted.constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    QString folder() const { return m_folder; }
    QString how() const { return m_how; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QByteArray m_mounted;
    bool m_limited = false;
    rlimit m_oldLimit {};
    QString m_how;
};

} // namespace belvira::test
