// Reading a result set, keeping it over a close, and putting single rows back after a
// rolled-back move.
#include "connection.h"
#include "dataset.h"
#include "dialect.h"

#include <QRegularExpression>
#include <QTimer>

namespace belvira {

namespace {

// Takes the first identifier after the word from, ignoring case, or an empty string when there is
// none: "select count(*) from stok where ..." gives "stok".
QString tableOfSelect(const QString &sql)
{
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return from.match(sql).captured(1);
}

} // namespace

// --- open and close

namespace {
/** Collects a result into the dataset's rows, typing columns from the schema where it can. */
class RowCollector : public ResultSink
{
public:
    RowCollector(const Connection &connection, const QString &table, bool withRowId,
        const QVector<FieldDef> &calculated)
        : m_connection(connection)
        , m_table(table)
        , m_withRowId(withRowId)
        , m_calculated(calculated)
    {
    }

    // Called once, before any row. A column the table's definition knows takes that definition,
    // any other the declared type or Text, and the calculated fields follow the store's. The
    // returned types, one per result column, tell readRows how to convert values; skipped and
    // hidden columns keep Integer.
    QVector<FieldType> columns(
        const QStringList &names, const QVector<std::optional<FieldType>> &declared) override
    {
        const Dialect &dialect = m_connection.dialect();
        const TableDef *def = m_connection.table(m_table);
        const int first = m_withRowId ? 1 : 0;
        QVector<FieldType> types(names.size(), FieldType::Integer);
        for (int c = first; c < names.size(); ++c) {
            // A store's own row identity column is never a field.
            if (names[c] == dialect.rowIdName()) {
                m_hidden.append(c);
                continue;
            }
            FieldDef f;
            f.name = dialect.resultColumnName(names[c], c - first);
            if (const FieldDef *known = def ? def->field(f.name) : nullptr) {
                f = *known;
            } else {
                f.type = declared[c].value_or(FieldType::Text);
                // -1 keeps the slot but marks a declared type, which row() leaves alone; otherwise
                // the entry is the index the field is about to get.
                m_untyped.append(declared[c] ? -1 : int(fields.size()));
            }
            types[c] = f.type;
            fields.append(f);
        }
        m_storeCount = fields.size();
        for (const FieldDef &f : m_calculated)
            fields.append(f);
        return types;
    }

    void row(QVector<QVariant> &&values) override
    {
        // The first row alone settles each undeclared column: an integer value makes it Integer, a
        // double Float, anything else leaves Text; later rows never retype it.
        if (!m_typedByValue) {
            // Expressions (COUNT(*) …) take the type of their first value.
            m_typedByValue = true;
            for (int f : m_untyped) {
                if (f < 0)
                    continue;
                // storeIndex maps the field back to its column, because hidden and row id columns
                // are still in values at this point.
                const int t = values[storeIndex(f)].metaType().id();
                if (t == QMetaType::LongLong || t == QMetaType::Int)
                    fields[f].type = FieldType::Integer;
                else if (t == QMetaType::Double)
                    fields[f].type = FieldType::Float;
            }
        }
        // Removal goes from the highest index down: with hidden [2, 4], removing 2 first would
        // shift column 4 to 3.
        for (auto it = m_hidden.crbegin(); it != m_hidden.crend(); ++it)
            values.removeAt(*it);
        Row r;
        if (m_withRowId) {
            r.rowId = values[0].toLongLong();
            values.removeFirst();
        }
        values.resize(fields.size());
        r.values = std::move(values);
        rows.push_back(std::move(r));
    }

    struct Row
    {
        qint64 rowId = 0;
        QVector<QVariant> values;
    };
    QVector<FieldDef> fields;
    std::vector<Row> rows;

private:
    /** The result column of field f. */
    int storeIndex(int f) const
    {
        // Steps past each hidden column at or before the running index; m_hidden is ascending.
        // With a row id and hidden [2], field 0 is column 1 and field 1 is column 3.
        int c = f + (m_withRowId ? 1 : 0);
        for (int hidden : m_hidden) {
            if (hidden <= c)
                ++c;
        }
        return c;
    }

    const Connection &m_connection;
    QString m_table;
    bool m_withRowId;
    QVector<int> m_hidden;
    QVector<FieldDef> m_calculated;
    QVector<int> m_untyped;
    int m_storeCount = 0;
    bool m_typedByValue = false;
};
} // namespace

// Tries in turn the rows kept from the last close, a windowed read, then a full read. Only a plain
// one-table select, rewritten to carry the row id, gives rows with row ids and a table name; any
// other leaves the table empty.
void Dataset::open()
{
    if (isActive())
        return;
    if (reuseKeptRows())
        return;
    releaseKeptRowsLater();
    if (openWindowed())
        return;
    const Dialect &dialect = m_connection.dialect();
    const QString text = sqlText();
    // Taken before the read and kept with the rows; reuseKeptRows compares it with the store's
    // stamp later.
    const QByteArray stamp = m_connection.storeStamp();
    QString table;
    const QString editable = dialect.selectWithRowId(text, &table);

    RowCollector collector(m_connection, editable.isEmpty() ? tableOfSelect(text) : table,
        !editable.isEmpty(), m_calculated);
    try {
        dialect.readRows(
            m_connection.database(), editable.isEmpty() ? text : editable, m_params, collector);
    } catch (...) {
        // The wait ends on failure as on success, and the error goes on to the caller unchanged.
        m_connection.endStoreWait();
        throw;
    }
    m_connection.endStoreWait();
    ++m_storeReads;

    RowSet read { {}, collector.fields, table, text, m_params, stamp, {} };
    m_fields = collector.fields; // the calculated fields look their columns up by name
    read.rows.reserve(collector.rows.size());
    for (auto &r : collector.rows) {
        Row row;
        row.rowId = r.rowId;
        row.values = std::move(r.values);
        applyCalcFields(row.values);
        read.rows.push_back(std::move(row));
    }
    show(std::move(read));
}

// Replaces everything with the given set and browses from its first row, or from -1 when the view
// is empty. m_asRead marks the rows as read, which close needs before keeping them.
void Dataset::show(RowSet &&set)
{
    Q_EMIT aboutToReset();
    m_table = std::move(set.table);
    m_fields = std::move(set.fields);
    m_rows = std::move(set.rows);
    m_sortKeys = std::move(set.sortKeys);
    m_asRead = true;
    m_readSql = std::move(set.sql);
    m_readParams = std::move(set.params);
    m_readStamp = std::move(set.stamp);
    m_sortExpression.clear();
    m_buffer.clear();
    m_modified = false;
    m_state = State::Browse;
    rebuildView();
    m_current = m_view.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(recNo());
}

bool Dataset::reuseKeptRows()
{
    // An empty stamp never matches; the SQL text, the parameters and the store stamp must all
    // equal those of the read.
    if (!m_kept || m_kept->stamp.isEmpty() || m_kept->sql != sqlText() || m_kept->params != m_params
        || m_kept->stamp != m_connection.storeStamp()) {
        return false;
    }
    std::unique_ptr<RowSet> kept = std::move(m_kept);
    if (!m_calculated.isEmpty()) {
        // Calculated values may depend on more than the row (today's date): work them out.
        m_fields = kept->fields;
        for (Row &row : kept->rows)
            applyCalcFields(row.values);
    }
    show(std::move(*kept));
    return true;
}

void Dataset::releaseKeptRowsLater()
{
    // Releasing a large result takes about as long as reading it: leave it until the screen
    // shows what replaced it. Timers run after the posted paint requests.
    if (!m_kept || m_releasePending)
        return;
    // The flag stops a second close from queueing another timer.
    m_releasePending = true;
    QTimer::singleShot(0, this, [this] {
        m_releasePending = false;
        m_kept.reset();
    });
}

// Keeps rows only when they are as read and stamped; restore clears m_asRead, so a set with a row
// put back is not kept. The fields are copied, and m_fields stays as it was.
void Dataset::close()
{
    if (!isActive())
        return;
    Q_EMIT aboutToReset();
    m_window.reset();
    m_placed.clear();
    m_forgotten.clear();
    if (m_asRead && !m_readStamp.isEmpty()) {
        m_kept = std::make_unique<RowSet>(RowSet { std::move(m_rows), m_fields, m_table, m_readSql,
            m_readParams, m_readStamp, std::move(m_sortKeys) });
        releaseKeptRowsLater();
    }
    m_asRead = false;
    m_sortKeys.clear();
    m_rows.clear();
    m_view.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_buffer.clear();
    m_modified = false;
    m_sortExpression.clear();
    m_state = State::Inactive;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(0);
}

// When close keeps the rows and the store stamp stays the same, open shows them again without
// reading.
void Dataset::reopen()
{
    close();
    open();
}

// --- moves between tables

qint64 Dataset::currentRowId() const
{
    if (!isActive() || m_current < 0)
        return 0;
    return currentRow().rowId;
}

Dataset::RowSnapshot Dataset::snapshot() const
{
    RowSnapshot s;
    if (!isActive() || m_current < 0)
        return s;
    s.rowId = currentRow().rowId;
    s.values = currentRow().values;
    s.position = m_current;
    return s;
}

// Puts a row back at its old view position, clamped into the view: position 7 in a five-row view
// lands at 5, the end. Windowed, it becomes a placed row pushing later placed rows down.
void Dataset::restore(const RowSnapshot &snapshot)
{
    if (!isActive() || snapshot.position < 0)
        return;
    Row row;
    row.rowId = snapshot.rowId;
    row.values = snapshot.values;
    if (m_window) {
        const int at = std::clamp(snapshot.position, 0, viewSize());
        placeRow(at, std::move(row), true);
        m_current = at;
        Q_EMIT rowInserted(at);
        Q_EMIT currentChanged(recNo());
        return;
    }
    m_rows.push_back(row);
    m_asRead = false;
    const int at = std::clamp(snapshot.position, 0, int(m_view.size()));
    m_view.insert(at, int(m_rows.size()) - 1);
    m_current = at;
    Q_EMIT rowInserted(at);
    Q_EMIT currentChanged(recNo());
}

// Drops the row with this id from the view only. Windowed, only placed rows are searched; a row
// still in the window is left. The record number changes when the removed row was current or
// before it.
void Dataset::forget(qint64 rowId)
{
    if (!isActive() || rowId == 0)
        return;
    if (m_window) {
        for (const PlacedRow &p : m_placed) {
            if (p.row.rowId == rowId) {
                const int at = p.at;
                // Still in the store until the transaction is rolled back: left out of the
                // window meanwhile.
                m_forgotten.append(rowId);
                const bool wasCurrent = at == m_current;
                removeFromView(at);
                if (wasCurrent || at < m_current)
                    Q_EMIT currentChanged(recNo());
                return;
            }
        }
        return;
    }
    for (int i = 0; i < m_view.size(); ++i) {
        if (m_rows[m_view[i]].rowId == rowId) {
            const bool wasCurrent = i == m_current;
            removeFromView(i);
            if (wasCurrent || i < m_current)
                Q_EMIT currentChanged(recNo());
            return;
        }
    }
}

} // namespace belvira
