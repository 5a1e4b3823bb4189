#include "databaserepair.h"

#include "databasefile.h"
#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace belvira {

namespace {
[[noreturn]] void failWithErrno(const QString &path)
{
    throw DbError(QDir::toNativeSeparators(path) + QStringLiteral(": ")
        + QString::fromLocal8Bit(std::strerror(errno)));
}

void removeWithSidecars(const QString &path)
{
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
}
} // namespace

DatabaseRepair::DatabaseRepair(const QString &dataFolder)
    : m_database(QDir(dataFolder).filePath(QStringLiteral("Data.mdb")))
    , m_compacted(QDir(dataFolder).filePath(QStringLiteral("Yedek.mdb")))
    , m_kept(QDir(dataFolder).filePath(QStringLiteral("Data.mdb.eski")))
{
}

void DatabaseRepair::before(Step step) const
{
    if (m_beforeStep)
        m_beforeStep(step);
}

void DatabaseRepair::discardCompacted() const
{
    removeWithSidecars(m_compacted);
}

void DatabaseRepair::compact()
{
    if (!QFileInfo::exists(m_database))
        throw DbError(QDir::toNativeSeparators(m_database) + QStringLiteral(": dosya bulunamadı"));
    // Another copy of the program writing to the file (or a crash in the middle of a write)
    // leaves a journal beside it; the file must not be swapped under it.
    for (const char *suffix : { "-journal", "-wal" }) {
        if (QFileInfo::exists(m_database + QLatin1String(suffix)))
            throw DbError(QDir::toNativeSeparators(m_database)
                + QStringLiteral(": veritabanı başka bir program tarafından kullanılıyor"));
    }
    before(Step::Compact);
    databasefile::compact(m_database, m_compacted);
    try {
        before(Step::Verify);
        // The compaction builds every index anew from its table's rows, so indexes agree
        // with their tables by construction; the structure check reads every page and record
        // of the new file at a fraction of the full check's cost.
        if (const QString fault = databasefile::check(m_compacted, databasefile::Depth::Structure);
            !fault.isEmpty())
            throw DbError(QDir::toNativeSeparators(m_compacted) + QStringLiteral(": ") + fault);
        m_rows = databasefile::rowCounts(m_database);
        if (databasefile::rowCounts(m_compacted) != m_rows)
            throw DbError(QDir::toNativeSeparators(m_compacted)
                + QStringLiteral(": kayıt sayıları veritabanınınkilerle aynı değil"));
    } catch (...) {
        discardCompacted();
        throw;
    }
}

void DatabaseRepair::replace(const std::function<void(Step)> &done)
{
    const auto finished = [&](Step step) {
        if (done)
            done(step);
    };
    const QByteArray database = QFile::encodeName(m_database);
    const QByteArray compacted = QFile::encodeName(m_compacted);
    const QByteArray kept = QFile::encodeName(m_kept);
    try {
        before(Step::KeepOld);
        // A second name for the old file: it stays reachable after the rename below without
        // ever being missing under its own name. A leftover of an earlier run is a copy of
        // an older state and gives way.
        QFile::remove(m_kept);
        if (::link(database.constData(), kept.constData()) != 0 && !QFile::copy(m_database, m_kept))
            failWithErrno(m_kept);
    } catch (...) {
        discardCompacted();
        throw;
    }
    finished(Step::KeepOld);
    try {
        before(Step::PutInPlace);
        // rename() replaces the old file in one step: Data.mdb is never missing.
        if (std::rename(compacted.constData(), database.constData()) != 0)
            failWithErrno(m_database);
    } catch (...) {
        discardCompacted();
        QFile::remove(m_kept);
        throw;
    }
    finished(Step::PutInPlace);
    try {
        before(Step::CheckInPlace);
        // The file under the name is the copy checked above: opening it and finding the same
        // rows is enough, without a second full check.
        if (databasefile::rowCounts(m_database) != m_rows)
            throw DbError(QDir::toNativeSeparators(m_database)
                + QStringLiteral(": yerine konan kopya okunamıyor"));
    } catch (...) {
        if (std::rename(kept.constData(), database.constData()) != 0)
            qWarning("repair: could not put back %s", kept.constData());
        throw;
    }
    finished(Step::CheckInPlace);
    try {
        before(Step::Cleanup);
        if (!QFile::remove(m_kept))
            failWithErrno(m_kept);
    } catch (const DbError &e) {
        qWarning("repair: %s", qPrintable(e.message()));
    }
    finished(Step::Cleanup);
}

} // namespace belvira
