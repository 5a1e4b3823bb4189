// A store file of a first start is made whole or not at all: built under a temporary name
// and renamed once complete, so that a run cut short (power, a kill) leaves no file at the
// store's own name that the next start would take for a damaged store.
#include "connection.h"
#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace belvira {

namespace {

/** Removes what a run cut short left of a file being built: the file and its journals. */
void removeLeftovers(const QString &file)
{
    for (const QString &suffix : { QString(), QStringLiteral("-journal"),
             QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        const QString leftover = file + suffix;
        if (QFileInfo::exists(leftover) && !QFile::remove(leftover)) {
            throw DbError(QStringLiteral("Yarım kalmış bir kurulumdan kalan %1 silinemedi.")
                              .arg(QDir::toNativeSeparators(leftover)),
                DbError::Kind::WriteFailed);
        }
    }
}

} // namespace

QString Connection::creationPath(const QString &path)
{
    return path + QStringLiteral(".kuruluyor");
}

QString Connection::fileToOpen(const QString &path, bool existed, bool withSchema)
{
    const bool buildWhole = m_buildWhole;
    m_buildWhole = false;
    m_creating.clear();
    if (existed || m_readOnly || !(withSchema || buildWhole))
        return path;
    const QString file = creationPath(path);
    removeLeftovers(file);
    m_creating = path;
    return file;
}

void Connection::completeCreation()
{
    if (m_creating.isEmpty())
        return;
    const QString path = m_creating;
    const QString file = creationPath(path);
    m_creating.clear();
    if (m_transactionDepth > 0)
        throw DbError(QStringLiteral("Yeni veritabanı bir işlemin ortasında tamamlanamaz."));
    // Closed first: the journal is named after the file, and a rename under an open store
    // would leave it looking for the journal at the old name.
    close();
    if (!QFile::rename(file, path)) {
        // Another copy of the program made the store in the meantime: its file is taken.
        if (!QFileInfo::exists(path)) {
            throw DbError(QStringLiteral("Yeni veritabanı %1 adını alamadı.")
                              .arg(QDir::toNativeSeparators(path)),
                DbError::Kind::WriteFailed);
        }
        removeLeftovers(file);
    }
    openSqlite(path, m_schema, OpenMode::ReadWrite);
}

} // namespace belvira
