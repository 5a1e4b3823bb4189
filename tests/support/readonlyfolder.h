#pragma once

// A folder nothing can be written into, for the backup's tests of an unwritable target (a
// write-protected USB stick): a read-only tmpfs when the tests run as root, whom file
// permissions do not stop; otherwise a folder without write permission.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <unistd.h>

namespace belvira::test {

class ReadOnlyFolder
{
public:
    ReadOnlyFolder()
    {
        m_folder = m_dir.filePath(QStringLiteral("readonly"));
        QDir().mkpath(m_folder);
        if (geteuid() == 0) {
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs",
                            MS_RDONLY, "size=64k")
                == 0;
            return;
        }
        m_usable = QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        else
            QFile::setPermissions(
                m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    /** False when neither way works here (root without the right to mount): skip the test. */
    bool isUsable() const { return m_mounted || m_usable; }
    QString path() const { return m_folder; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    bool m_mounted = false;
    bool m_usable = false;
};

} // namespace belvira::test
