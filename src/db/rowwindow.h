#pragma once

#include "field.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace belvira {

class Connection;

/** One row of a result set: its identity in the store (0 for an unposted row) and values. */
struct DatasetRow
{
    qint64 rowId = 0;
    QVector<QVariant> values;
    bool deleted = false;
};

/**
 * The rows of "SELECT * FROM table [WHERE …] [ORDER BY …]" as the store orders and counts
 * them, read a block at a time when they are asked for and forgotten when many others were
 * read since. Nothing is read for rows nobody looks at: a list of a million books holds a few
 * thousand rows.
 *
 * The order is one column (the user's title click, by Dialect::orderExpression) or the
 * statement's own ORDER BY term, then the row identity, so that every row has one place.
 * Rows listed by exclude() are left out (the dataset shows them where the user left them).
 * What is read stays as read until invalidate(): another program's changes appear then.
 */
class RowWindow
{
public:
    /**
     * fields are the table's stored columns in the order the dataset shows them; where and
     * order are the statement's own (either may be empty; order is one term, optionally
     * ending in ASC or DESC).
     */
    RowWindow(Connection &connection, const QString &table, const QVector<FieldDef> &fields,
        const QString &where, const QVariantMap &params, const QString &order);

    /**
     * Splits a statement of the shape this class reads into table, condition and order.
     * False for anything else (joins, groups, several tables or order terms…).
     */
    static bool parse(const QString &sql, QString *table, QString *where, QString *order);

    /** Orders by field (an index into fields), or by the statement's own order with -1. */
    void setOrder(int field, bool descending);
    /** An extra condition on the rows (the dataset's record filter); empty for none. */
    void setCondition(const QString &condition, const QVariantMap &params);
    /**
     * Leaves these rows out of the count and the blocks. countChange is what that does to
     * the count (-1 for a row of the window now left out; 0 for a row the store did not
     * have when it was counted): nothing is read for it, so that it can be done inside a
     * transaction the store has given up.
     */
    void exclude(const QVector<qint64> &rowIds, int countChange);
    /**
     * The row at index went from the store (this program deleted it): the count is one
     * less and the rows after it move up by one in the blocks held, so that nothing is read
     * for it (it may be inside the delete's transaction).
     */
    void rowGone(int index);

    int count();
    /** The count when it was read already; nothing otherwise (it is not read for this). */
    std::optional<int> knownCount() const { return m_count; }
    /** Called each time the count was read from the store. */
    void setCountedHandler(std::function<void()> handler) { m_counted = std::move(handler); }
    /**
     * The rows of the first block, read when they are not held (the count is not needed for
     * that); when they are fewer than a block, they are the count.
     */
    int leadingRows();
    /** The row at index (0-based, in range). Throws DbError when it cannot be read. */
    const DatasetRow &row(int index);
    /** Where the row of that identity stands now; nothing when it is not among the rows. */
    std::optional<int> positionOf(qint64 rowId);
    /** The first row, in order, that also meets condition; nothing when none does. */
    std::optional<qint64> firstMatching(const QString &condition, const QVariantMap &params);
    /** Forgets the count and every row read. */
    void invalidate();

    /** How many rows are held now (for the memory it takes). */
    int heldRows() const;

private:
    struct Block
    {
        std::vector<DatasetRow> rows;
        std::uint64_t used = 0;
        bool lacksLast = false; ///< its last row moved up into the block before: read again
    };
    QString whereClause(const QString &extra = QString()) const;
    QString orderClause(bool reversed) const;
    QVariantMap allParams() const;
    QString orderKeyExpression() const;
    struct Place
    {
        int rowsBefore = 0;
        QVariant key; ///< the row's order key (null when empty, or when ordered by identity)
    };
    /** Where that row stands now; nothing when it is not among the rows. */
    std::optional<Place> placeOf(qint64 rowId);
    /** Reads the block of the row at that place from the row's key; nothing when it cannot. */
    void readBlockAround(const Place &place, qint64 rowId);
    bool orderDescending() const;
    void fetch(int firstBlock, int blocks);
    std::vector<DatasetRow> readRows(const QString &sql, const QVariantMap &params) const;
    void evict();
    /** Forgets what was read in a transaction that was rolled back since. */
    void dropRolledBackReads();

    Connection &m_connection;
    QString m_table;
    QVector<FieldDef> m_fields;
    QString m_where;
    QVariantMap m_params;
    QString m_baseOrder; ///< the statement's own order expression, without direction
    bool m_baseDescending = false;
    int m_orderField = -1;
    bool m_descending = false;
    QString m_condition;
    QVariantMap m_conditionParams;
    QVector<qint64> m_excluded;

    std::optional<int> m_count;
    std::function<void()> m_counted;
    quint64 m_rollbacks = 0; ///< the connection's rollbacks when the first held read was made
    bool m_readInTransaction = false; ///< something held was read inside a transaction
    std::map<int, Block> m_blocks;
    std::uint64_t m_uses = 0;
    int m_lastFetched = -2; ///< the block read last: the next one is read ahead more
    int m_readAhead = 1;
};

} // namespace belvira
