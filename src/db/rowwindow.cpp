#include "rowwindow.h"

#include "connection.h"
#include "dialect.h"
#include "error.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace belvira {

namespace {
constexpr int kBlockRows = 64;
constexpr int kPlaceAttempts = 4; ///< reads of a row's place while others change the list
constexpr int kMaxReadAhead = 64; ///< blocks read at once while a list is walked from start to end
constexpr std::size_t kMaxBlocks = 192; ///< about 12,000 rows held at most

/** Reads rows into DatasetRow: the identity first, then the columns in the window's types. */
class WindowSink : public ResultSink
{
public:
    explicit WindowSink(const QVector<FieldDef> &fields)
        : m_fields(fields)
    {
    }
    QVector<FieldType> columns(
        const QStringList &, const QVector<std::optional<FieldType>> &) override
    {
        QVector<FieldType> types { FieldType::Integer };
        for (const FieldDef &f : m_fields)
            types.append(f.type);
        return types;
    }
    void row(QVector<QVariant> &&values) override
    {
        DatasetRow r;
        r.rowId = values.first().toLongLong();
        values.removeFirst();
        r.values = std::move(values);
        rows.push_back(std::move(r));
    }
    std::vector<DatasetRow> rows;

private:
    const QVector<FieldDef> &m_fields;
};

/** True when text has a comma outside parentheses and quotes. */
bool hasTopLevelComma(const QString &text)
{
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        else if (!quoted && depth == 0 && c == u',')
            return true;
    }
    return false;
}
} // namespace

RowWindow::RowWindow(Connection &connection, const QString &table, const QVector<FieldDef> &fields,
    const QString &where, const QVariantMap &params, const QString &order)
    : m_connection(connection)
    , m_table(table)
    , m_fields(fields)
    , m_where(where)
    , m_params(params)
    , m_rollbacks(connection.rollbacks())
{
    static const QRegularExpression direction(
        QStringLiteral(R"(\s+(asc|desc)\s*$)"), QRegularExpression::CaseInsensitiveOption);
    m_baseOrder = order.trimmed();
    const QRegularExpressionMatch m = direction.match(m_baseOrder);
    if (m.hasMatch()) {
        m_baseDescending = m.captured(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        m_baseOrder.truncate(m.capturedStart());
    }
}

bool RowWindow::parse(const QString &sql, QString *table, QString *where, QString *order)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_][A-Za-z0-9_]*)(?:\s+where\s+(.*?))?)"
                       R"((?:\s+order\s+by\s+(.*?))?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression otherClauses(
        QStringLiteral(R"(\b(join|group|having|limit|offset|union|intersect|except|select)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(sql);
    if (!m.hasMatch())
        return false;
    const QString condition = m.captured(2);
    const QString ordering = m.captured(3);
    if (otherClauses.match(condition).hasMatch() || otherClauses.match(ordering).hasMatch()
        || hasTopLevelComma(ordering)) {
        return false;
    }
    *table = m.captured(1);
    *where = condition.trimmed();
    *order = ordering.trimmed();
    return true;
}

void RowWindow::setOrder(int field, bool descending)
{
    m_orderField = field;
    m_descending = descending;
    invalidate();
}

void RowWindow::setCondition(const QString &condition, const QVariantMap &params)
{
    m_condition = condition;
    m_conditionParams = params;
    invalidate();
}

void RowWindow::exclude(const QVector<qint64> &rowIds, int countChange)
{
    if (rowIds == m_excluded)
        return;
    m_excluded = rowIds;
    m_blocks.clear();
    m_lastFetched = -2;
    m_readAhead = 1;
    if (m_count)
        *m_count = std::max(0, *m_count + countChange);
}

void RowWindow::rowGone(int index)
{
    if (m_count)
        *m_count = std::max(0, *m_count - 1);
    m_lastFetched = -2;
    m_readAhead = 1;
    const int first = index / kBlockRows;
    const std::size_t at = std::size_t(index % kBlockRows);
    auto it = m_blocks.find(first);
    if (it == m_blocks.end() || at >= it->second.rows.size() || it->second.lacksLast) {
        // Not held as it stands: the blocks from it on no longer stand at their places.
        m_blocks.erase(m_blocks.lower_bound(first), m_blocks.end());
        return;
    }
    // What is held now depends on the delete: a rollback has it read again.
    m_readInTransaction = m_readInTransaction || m_connection.inTransaction();
    it->second.rows.erase(it->second.rows.begin() + long(at));
    // Each following block held gives its first row to the block before it; the last of
    // them lacks its own last row until it is read again (unless it ends the list).
    int last = first;
    for (auto next = m_blocks.find(last + 1);
         next != m_blocks.end() && !next->second.rows.empty() && !next->second.lacksLast;
         next = m_blocks.find(last + 1)) {
        Block &before = m_blocks[last];
        before.rows.push_back(std::move(next->second.rows.front()));
        next->second.rows.erase(next->second.rows.begin());
        ++last;
    }
    Block &tail = m_blocks[last];
    const bool endsList = m_count && last * kBlockRows + int(tail.rows.size()) >= *m_count;
    tail.lacksLast = !endsList;
    m_blocks.erase(m_blocks.upper_bound(last), m_blocks.end());
}

void RowWindow::invalidate()
{
    m_count.reset();
    m_blocks.clear();
    m_readInTransaction = false;
    m_lastFetched = -2;
    m_readAhead = 1;
}

int RowWindow::heldRows() const
{
    int rows = 0;
    for (const auto &[index, block] : m_blocks)
        rows += int(block.rows.size());
    return rows;
}

QString RowWindow::whereClause(const QString &extra) const
{
    QStringList conditions;
    if (!m_where.isEmpty())
        conditions.append(QLatin1Char('(') + m_where + QLatin1Char(')'));
    if (!m_condition.isEmpty())
        conditions.append(QLatin1Char('(') + m_condition + QLatin1Char(')'));
    if (!m_excluded.isEmpty()) {
        QStringList names;
        for (int i = 0; i < m_excluded.size(); ++i)
            names.append(QStringLiteral(":w_x%1").arg(i));
        conditions.append(QStringLiteral("%1 NOT IN (%2)")
                              .arg(m_connection.dialect().rowIdName(), names.join(u',')));
    }
    if (!extra.isEmpty())
        conditions.append(QLatin1Char('(') + extra + QLatin1Char(')'));
    return conditions.isEmpty()
        ? QString()
        : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QVariantMap RowWindow::allParams() const
{
    QVariantMap params = m_params;
    for (auto it = m_conditionParams.cbegin(); it != m_conditionParams.cend(); ++it)
        params.insert(it.key(), it.value());
    for (int i = 0; i < m_excluded.size(); ++i)
        params.insert(QStringLiteral("w_x%1").arg(i), m_excluded[i]);
    return params;
}

QString RowWindow::orderKeyExpression() const
{
    if (m_orderField >= 0) {
        const FieldDef &f = m_fields[m_orderField];
        return m_connection.dialect().orderExpression(f.name, f.type);
    }
    return m_baseOrder;
}

bool RowWindow::orderDescending() const
{
    return m_orderField >= 0 ? m_descending : m_baseDescending;
}

QString RowWindow::orderClause(bool reversed) const
{
    const Dialect &dialect = m_connection.dialect();
    const bool descending = orderDescending() != reversed;
    QStringList terms;
    const QString key = orderKeyExpression();
    if (!key.isEmpty())
        terms.append(dialect.orderTerm(key, descending));
    // Rows of equal key keep one place: the identity orders them, in the key's direction so
    // that one index serves both.
    terms.append(
        dialect.rowIdName() + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

std::vector<DatasetRow> RowWindow::readRows(const QString &sql, const QVariantMap &params) const
{
    WindowSink sink(m_fields);
    try {
        m_connection.dialect().readRows(m_connection.database(), sql, params, sink);
    } catch (...) {
        m_connection.endStoreWait();
        throw;
    }
    m_connection.endStoreWait();
    return std::move(sink.rows);
}

void RowWindow::dropRolledBackReads()
{
    if (m_connection.rollbacks() == m_rollbacks)
        return;
    // A row read inside a transaction may since have been rolled back, or a deleted one
    // put back. What was read before it began still holds (and stays shown when the
    // rollback came from a server that went away).
    if (m_readInTransaction)
        invalidate();
    m_rollbacks = m_connection.rollbacks();
}

int RowWindow::count()
{
    dropRolledBackReads();
    // A first block already read that came back short holds every row: nothing to count.
    const auto first = m_blocks.find(0);
    if (!m_count && first != m_blocks.end() && int(first->second.rows.size()) < kBlockRows
        && !first->second.lacksLast) {
        m_count = int(first->second.rows.size());
        if (m_counted)
            m_counted();
    }
    if (!m_count) {
        const QVariant n = m_connection.scalar(
            QStringLiteral("SELECT COUNT(*) FROM ") + m_table + whereClause(), allParams());
        m_count = n.toInt();
        m_readInTransaction = m_readInTransaction || m_connection.inTransaction();
        if (m_counted)
            m_counted();
    }
    return *m_count;
}

int RowWindow::leadingRows()
{
    const DatasetRow &first = row(0);
    Q_UNUSED(first);
    const auto it = m_blocks.find(0);
    const int rows = it == m_blocks.end() ? 0 : int(it->second.rows.size());
    if (!m_count && rows < kBlockRows && (it == m_blocks.end() || !it->second.lacksLast)) {
        m_count = rows;
        if (m_counted)
            m_counted();
    }
    return m_count && *m_count < rows ? *m_count : rows;
}

void RowWindow::fetch(int firstBlock, int blocks)
{
    // The count is not read for this: a list shows its first rows before they are counted.
    const int first = firstBlock * kBlockRows;
    const int wanted
        = m_count ? std::min(blocks * kBlockRows, *m_count - first) : blocks * kBlockRows;
    if (wanted <= 0)
        return;
    QStringList columns { m_connection.dialect().rowIdName() };
    for (const FieldDef &f : m_fields)
        columns.append(f.name);
    // Rows near the end are counted from the end: the store skips fewer rows to reach them.
    const int fromEnd = m_count ? *m_count - first - wanted : 0;
    const bool reversed = m_count && fromEnd < first;
    QVariantMap params = allParams();
    params.insert(QStringLiteral("w_limit"), wanted);
    params.insert(QStringLiteral("w_offset"), reversed ? fromEnd : first);
    std::vector<DatasetRow> rows = readRows(QStringLiteral("SELECT ") + columns.join(u',')
            + QStringLiteral(" FROM ") + m_table + whereClause() + orderClause(reversed)
            + QStringLiteral(" LIMIT :w_limit OFFSET :w_offset"),
        params);
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    m_readInTransaction = m_readInTransaction || m_connection.inTransaction();
    // Another program may have removed rows since they were counted: the blocks hold what
    // there is, and a row past them reads as empty.
    for (int b = 0; b < blocks; ++b) {
        const std::size_t from = std::size_t(b) * kBlockRows;
        if (from >= rows.size())
            break;
        const std::size_t to = std::min(rows.size(), from + kBlockRows);
        Block block;
        block.rows.assign(std::make_move_iterator(rows.begin() + long(from)),
            std::make_move_iterator(rows.begin() + long(to)));
        block.used = ++m_uses;
        m_blocks[firstBlock + b] = std::move(block);
    }
}

void RowWindow::evict()
{
    while (m_blocks.size() > kMaxBlocks) {
        auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(),
            [](const auto &a, const auto &b) { return a.second.used < b.second.used; });
        m_blocks.erase(oldest);
    }
}

const DatasetRow &RowWindow::row(int index)
{
    static const DatasetRow missing;
    dropRolledBackReads();
    const int block = index / kBlockRows;
    auto it = m_blocks.find(block);
    if (it != m_blocks.end() && it->second.lacksLast
        && std::size_t(index % kBlockRows) >= it->second.rows.size()) {
        m_blocks.erase(it);
        it = m_blocks.end();
    }
    if (it == m_blocks.end()) {
        // Walking on from the block read last (printing, export, scrolling down) reads more
        // blocks at once each time.
        m_readAhead = block == m_lastFetched + 1 ? std::min(m_readAhead * 2, kMaxReadAhead) : 1;
        int blocks = m_readAhead;
        while (blocks > 1 && m_blocks.count(block + blocks - 1))
            --blocks;
        fetch(block, blocks);
        m_lastFetched = block + blocks - 1;
        evict();
        it = m_blocks.find(block);
        if (it == m_blocks.end())
            return missing;
    }
    it->second.used = ++m_uses;
    const std::size_t at = std::size_t(index % kBlockRows);
    return at < it->second.rows.size() ? it->second.rows[at] : missing;
}

std::optional<int> RowWindow::positionOf(qint64 rowId)
{
    // Another program may add or remove rows at any moment, the row itself among them: a
    // place is only given once the row read there is this row, so that a book looked up is
    // the book shown (and lent, or edited). A row gone meanwhile has no place.
    for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        if (attempt > 0)
            invalidate();
        const std::optional<Place> place = placeOf(rowId);
        if (!place)
            return std::nullopt;
        const int at = place->rowsBefore;
        if (!m_blocks.count(at / kBlockRows))
            readBlockAround(*place, rowId);
        if (row(at).rowId == rowId)
            return at;
        // Rows before it came or went between the count and the read of its block: the
        // block, read in one statement, shows where the row stands among its neighbours.
        const auto block = m_blocks.find(at / kBlockRows);
        if (block == m_blocks.end())
            continue;
        const std::vector<DatasetRow> &rows = block->second.rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].rowId == rowId)
                return block->first * kBlockRows + int(i);
        }
    }
    return std::nullopt;
}

std::optional<RowWindow::Place> RowWindow::placeOf(qint64 rowId)
{
    const Dialect &dialect = m_connection.dialect();
    const QString id = dialect.rowIdName();
    QVariantMap params = allParams();
    params.insert(QStringLiteral("w_row"), rowId);
    // Only a row among the window's rows has a place.
    const QString key = orderKeyExpression();
    QSqlQuery q = m_connection.query(
        QStringLiteral("SELECT %1 FROM %2%3")
            .arg(key.isEmpty() ? id : key, m_table, whereClause(id + QStringLiteral(" = :w_row"))),
        params);
    if (!q.next())
        return std::nullopt;
    Place place;
    place.key = key.isEmpty() || q.isNull(0) ? QVariant() : q.value(0);
    q.finish();
    // The rows before it: smaller keys (empty keys first), or the same key and a smaller
    // identity; the other way round when descending. Compared as pairs, so that the store
    // counts them along the order's index from its start to the row.
    const bool descending = orderDescending();
    const QString idBefore
        = id + (descending ? QStringLiteral(" > :w_row") : QStringLiteral(" < :w_row"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + m_table;
    QString sql;
    if (key.isEmpty()) {
        sql = count + whereClause(idBefore);
    } else if (place.key.isNull()) {
        sql = count
            + whereClause(descending
                    ? QStringLiteral("%1 IS NOT NULL OR (%1 IS NULL AND %2)").arg(key, idBefore)
                    : QStringLiteral("%1 IS NULL AND %2").arg(key, idBefore));
    } else {
        params.insert(QStringLiteral("w_key"), place.key);
        const QString pairBefore = QStringLiteral("(%1, %2) %3 (:w_key, :w_row)")
                                       .arg(key, id, descending ? QStringLiteral(">") : QStringLiteral("<"));
        sql = descending ? count + whereClause(pairBefore)
                         : QStringLiteral("SELECT (%1%2) + (%1%3)")
                               .arg(count, whereClause(key + QStringLiteral(" IS NULL")),
                                   whereClause(pairBefore));
    }
    place.rowsBefore = m_connection.scalar(sql, params).toInt();
    return place;
}

void RowWindow::readBlockAround(const Place &place, qint64 rowId)
{
    // Read from the row's key both ways along the order's index, instead of skipping every
    // row before the block: the rows before the row in the block, then the row and those after.
    const QString key = orderKeyExpression();
    if (key.isEmpty() || place.key.isNull())
        return; // read by its place, as any other block
    const Dialect &dialect = m_connection.dialect();
    const QString id = dialect.rowIdName();
    const bool descending = orderDescending();
    const int block = place.rowsBefore / kBlockRows;
    const int wantedBefore = place.rowsBefore % kBlockRows;
    const int wantedFrom = kBlockRows - wantedBefore;
    QStringList columns { id };
    for (const FieldDef &f : m_fields)
        columns.append(f.name);
    QVariantMap params = allParams();
    params.insert(QStringLiteral("w_key"), place.key);
    params.insert(QStringLiteral("w_row"), rowId);
    auto read = [&](const QString &condition, bool reversed,
                    int limit) -> std::vector<DatasetRow> {
        QVariantMap p = params;
        p.insert(QStringLiteral("w_limit"), limit);
        return readRows(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ")
                + m_table + whereClause(condition) + orderClause(reversed)
                + QStringLiteral(" LIMIT :w_limit"),
            p);
    };
    const QString pair = QStringLiteral("(%1, %2) %3 (:w_key, :w_row)").arg(key, id);
    const QString emptyKey = key + QStringLiteral(" IS NULL");
    // Empty keys stand first in a rising order and last in a falling one.
    std::vector<DatasetRow> before;
    if (wantedBefore > 0) {
        before = read(pair.arg(descending ? QStringLiteral(">") : QStringLiteral("<")), true,
            wantedBefore);
        if (!descending && int(before.size()) < wantedBefore) {
            std::vector<DatasetRow> empty
                = read(emptyKey, true, wantedBefore - int(before.size()));
            before.insert(before.end(), std::make_move_iterator(empty.begin()),
                std::make_move_iterator(empty.end()));
        }
        if (int(before.size()) != wantedBefore)
            return; // the list changed since it was counted: read by its place
        std::reverse(before.begin(), before.end());
    }
    std::vector<DatasetRow> from
        = read(pair.arg(descending ? QStringLiteral("<=") : QStringLiteral(">=")), false, wantedFrom);
    if (descending && int(from.size()) < wantedFrom) {
        std::vector<DatasetRow> empty = read(emptyKey, false, wantedFrom - int(from.size()));
        from.insert(from.end(), std::make_move_iterator(empty.begin()),
            std::make_move_iterator(empty.end()));
    }
    if (from.empty() || from.front().rowId != rowId)
        return;
    m_readInTransaction = m_readInTransaction || m_connection.inTransaction();
    Block b;
    b.rows = std::move(before);
    b.rows.insert(b.rows.end(), std::make_move_iterator(from.begin()),
        std::make_move_iterator(from.end()));
    b.used = ++m_uses;
    m_blocks[block] = std::move(b);
    m_lastFetched = block;
    evict();
}

std::optional<qint64> RowWindow::firstMatching(const QString &condition, const QVariantMap &params)
{
    QVariantMap all = allParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        all.insert(it.key(), it.value());
    const QString id = m_connection.dialect().rowIdName();
    QSqlQuery q
        = m_connection.query(QStringLiteral("SELECT %1 FROM %2%3%4 LIMIT 1")
                                 .arg(id, m_table, whereClause(condition), orderClause(false)),
            all);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

} // namespace belvira
