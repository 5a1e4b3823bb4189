/*
 * Turns a LogFilter into SQL against the event log table named by the store. where() builds the
 * WHERE clause and its bound values, which both callers share. entries() joins that clause with
 * the users table to read lines newest first, and remove() counts, then deletes, with the same
 * clause. Table names are spliced into the text; dates, level and user go in as parameters.
 */
#include "eventlogqueries.h"

#include "connection.h"
#include "userstore.h"

#include <QSqlQuery>

namespace belvira {

using namespace Qt::StringLiterals;

EventLogQueries::EventLogQueries(UserStore &store)
    : m_store(store)
{
}

QString EventLogQueries::where(
    const LogFilter &filter, const QString &levelOp, QVariantMap &params) const
{
    const QString log = m_store.names().log;
    // Whole days: from the first second of the first date to the last of the second.
    QString sql = u" WHERE "_s + log + u".Data >= :from AND "_s + log + u".Data <= :to"_s;
    // Stamps are fixed-width yyyyMMddHHmmss text, so comparing them as text orders them by time. A
    // filter from D1 to D2 becomes the bounds D1 followed by 000000 and D2 followed by 235959,
    // which includes both days.
    params.insert(u"from"_s, QString(filter.from.toString(u"yyyyMMdd"_s) + u"000000"_s));
    params.insert(u"to"_s, QString(filter.to.toString(u"yyyyMMdd"_s) + u"235959"_s));
    if (filter.level) {
        sql += u" AND "_s + log + u".Nivel "_s + levelOp + u" :level"_s;
        params.insert(u"level"_s, *filter.level);
    }
    if (filter.userId) {
        sql += u" AND "_s + log + u".IdUser = :user"_s;
        params.insert(u"user"_s, *filter.userId);
    }
    return sql;
}

QVector<LogEntry> EventLogQueries::entries(const LogFilter &filter) const
{
    const QString log = m_store.names().log;
    const QString users = m_store.names().users;
    QVariantMap params;
    const QString sql = u"SELECT "_s + users + u".Nome, "_s + log + u".IdUser, "_s + log
        + u".MSG, "_s + log + u".Data, "_s + log + u".Nivel FROM "_s + log + u" LEFT OUTER JOIN "_s
        + users + u" ON "_s + log + u".IdUser = "_s + users + u".IdUser"_s
        + where(filter, u">="_s, params) + u" ORDER BY "_s + log + u".Data DESC"_s;
    QSqlQuery q = m_store.connection().query(sql, params);
    QVector<LogEntry> result;
    while (q.next()) {
        // Columns come back as name, user id, message, stamp, level, while LogEntry takes the id
        // first, hence the 1, 0 order. The outer join keeps lines whose user no longer exists.
        result.append({ q.value(1).toInt(), q.value(0).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toInt() });
    }
    return result;
}

int EventLogQueries::remove(const LogFilter &filter)
{
    const QString log = m_store.names().log;
    QVariantMap params;
    const QString condition = where(filter, u"<="_s, params);
    Connection &c = m_store.connection();
    // The count is read before the delete, with the same clause and the same values.
    const int count = c.scalar(u"SELECT COUNT(*) FROM "_s + log + condition, params).toInt();
    c.exec(u"DELETE FROM "_s + log + condition, params);
    return count;
}

} // namespace belvira
