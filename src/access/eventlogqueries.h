#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace belvira {

class UserStore;

/** One line of the event log with the name of its user (empty when there is none). */
struct LogEntry
{
    int userId = 0;
    QString userName;
    QString message;
    QString stamp; ///< yyyyMMddHHmmss
    int level = 0;
};

/** Which log lines: whole days from..to, a level bound, one user or all. */
struct LogFilter
{
    QDate from;
    QDate to;
    std::optional<int> level; ///< none: every level
    std::optional<int> userId; ///< none: every user
};

/**
 * Reads and deletes lines of the event log for the log viewer; every value is bound.
 * Failures throw DbError.
 */
class EventLogQueries
{
public:
    explicit EventLogQueries(UserStore &store);

    /** Lines of the filter at or above its level, newest first. */
    QVector<LogEntry> entries(const LogFilter &filter) const;
    /** Deletes the lines of the filter at or below its level; returns how many. */
    int remove(const LogFilter &filter);

private:
    /** The WHERE clause of filter, levels compared with levelOp, and its values. */
    QString where(const LogFilter &filter, const QString &levelOp, QVariantMap &params) const;

    UserStore &m_store;
};

} // namespace belvira
