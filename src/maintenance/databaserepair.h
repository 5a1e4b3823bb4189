#pragma once

#include <QMap>
#include <QString>
#include <functional>

namespace belvira {

/**
 * The work behind the repair window: compacts Data.mdb into Yedek.mdb, checks the copy and
 * puts it in place of the old file. Shows nothing. At every moment Data.mdb is a complete
 * database, old or new; every failure leaves the old one in place and throws DbError.
 */
class DatabaseRepair
{
public:
    enum class Step {
        Compact, ///< Data.mdb → Yedek.mdb
        Verify, ///< Yedek.mdb sound, same tables and rows
        KeepOld, ///< the old file kept as Data.mdb.eski
        PutInPlace, ///< Yedek.mdb renamed over Data.mdb
        CheckInPlace, ///< the new Data.mdb opens with the same rows
        Cleanup, ///< Data.mdb.eski removed
    };

    explicit DatabaseRepair(const QString &dataFolder);

    QString databasePath() const { return m_database; }
    QString compactedPath() const { return m_compacted; }
    QString keptPath() const { return m_kept; }

    /** Called before each step; a test throws DbError from it to make that step fail. */
    void setBeforeStep(std::function<void(Step)> hook) { m_beforeStep = std::move(hook); }

    /**
     * Compacts and verifies. A Yedek.mdb left by an earlier run makes it fail and is left
     * alone; one it made itself is removed when it fails.
     */
    void compact();

    /**
     * Puts the compacted copy in place, calling done after each step. A failed final
     * cleanup does not fail the repair: it only leaves Data.mdb.eski behind.
     */
    void replace(const std::function<void(Step)> &done = {});

private:
    void before(Step step) const;
    /** Drops the copy this run made, keeping whatever Data.mdb is now. */
    void discardCompacted() const;

    QString m_database;
    QString m_compacted;
    QString m_kept;
    QMap<QString, qint64> m_rows; ///< rows per table, as the compacted copy was verified
    std::function<void(Step)> m_beforeStep;
};

} // namespace belvira
