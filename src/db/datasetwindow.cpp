// A windowed dataset: the rows are read a block at a time through a RowWindow, with rows the
// user posted or that a failed move put back shown at a place of their own.
#include "connection.h"
#include "dataset.h"
#include "dialect.h"
#include "error.h"

#include <QTimer>
#include <algorithm>

namespace belvira {

namespace {
constexpr int kMaxPlacedRows = 100; ///< beyond, the placed rows go back into the order
}

int Dataset::viewSize() const
{
    if (!m_window)
        return int(m_view.size());
    return m_window->count() + int(m_placed.size());
}

const Dataset::Row &Dataset::rowAt(int viewIndex) const
{
    if (!m_window)
        return m_rows.at(m_view.at(viewIndex));
    int before = 0;
    for (const PlacedRow &p : m_placed) {
        if (p.at == viewIndex)
            return p.row;
        if (p.at > viewIndex)
            break;
        ++before;
    }
    return m_window->row(viewIndex - before);
}

void Dataset::countLater()
{
    if (!m_window || m_window->knownCount())
        return;
    // The rows shown first are on the screen by then; the scroll bar and the counts follow.
    QTimer::singleShot(0, this, [this, serial = m_windowSerial] {
        if (!m_window || serial != m_windowSerial)
            return;
        try {
            m_window->count();
        } catch (const DbError &error) {
            // Counted when it is next needed; the rows shown stay.
            qWarning("%s: kayıtlar sayılamadı: %s", qPrintable(objectName()),
                qPrintable(error.message()));
        }
    });
}

std::optional<int> Dataset::knownRecordCount() const
{
    if (!m_window)
        return int(m_view.size());
    const std::optional<int> count = m_window->knownCount();
    if (!count)
        return std::nullopt;
    return *count + int(m_placed.size());
}

int Dataset::shownRecordCount() const
{
    if (!m_window)
        return int(m_view.size());
    if (const std::optional<int> known = knownRecordCount())
        return *known;
    return m_window->leadingRows() + int(m_placed.size());
}

bool Dataset::isEmpty() const
{
    if (!m_window)
        return m_view.isEmpty();
    return m_placed.isEmpty() && m_window->leadingRows() == 0;
}

int Dataset::heldRows() const
{
    if (m_window)
        return m_window->heldRows() + int(m_placed.size());
    return int(m_rows.size());
}

int Dataset::viewIndexOfWindowRow(int windowIndex) const
{
    int at = windowIndex;
    for (const PlacedRow &p : m_placed) {
        if (p.at <= at)
            ++at;
        else
            break;
    }
    return at;
}

std::optional<int> Dataset::windowedPosition(qint64 rowId)
{
    for (const PlacedRow &p : m_placed) {
        if (p.row.rowId == rowId)
            return p.at;
    }
    const std::optional<int> at = m_window->positionOf(rowId);
    if (!at)
        return std::nullopt;
    return viewIndexOfWindowRow(*at);
}

bool Dataset::openWindowed()
{
    if (!m_windowed || !m_calculated.isEmpty())
        return false;
    QString table, where, order;
    if (!RowWindow::parse(sqlText(), &table, &where, &order))
        return false;
    const TableDef *def = m_connection.table(table);
    if (!def)
        return false;
    QVector<FieldDef> fields;
    for (const FieldDef &f : def->fields) {
        if (!f.calculated)
            fields.append(f);
    }
    auto window = std::make_unique<RowWindow>(m_connection, table, fields, where, m_params, order);
    Q_EMIT aboutToReset();
    m_table = table;
    m_fields = fields;
    m_rows.clear();
    m_view.clear();
    m_placed.clear();
    m_forgotten.clear();
    m_sortKeys.clear();
    m_asRead = false;
    m_sortExpression.clear();
    m_buffer.clear();
    m_modified = false;
    m_window = std::move(window);
    const int serial = ++m_windowSerial;
    bool hasRows = false;
    try {
        if (m_filtered) {
            QVariantMap params;
            const QString condition = m_filter.condition(m_fields, m_connection.dialect(), params);
            m_window->setCondition(condition, params);
        }
        // The first rows are shown first; the store counts the others from the event loop.
        hasRows = m_window->leadingRows() > 0;
        m_window->setCountedHandler([this, serial] {
            QMetaObject::invokeMethod(
                this,
                [this, serial] {
                    if (m_window && serial == m_windowSerial)
                        Q_EMIT recordCountKnown();
                },
                Qt::QueuedConnection);
        });
        countLater();
    } catch (...) {
        m_window.reset();
        m_state = State::Inactive;
        Q_EMIT reset();
        throw;
    }
    ++m_storeReads;
    m_state = State::Browse;
    m_current = hasRows ? 0 : -1;
    m_bof = true;
    m_eof = m_current < 0;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(recNo());
    return true;
}

void Dataset::placeRow(int viewIndex, Row row, bool inserted)
{
    auto it = std::find_if(m_placed.begin(), m_placed.end(),
        [viewIndex](const PlacedRow &p) { return p.at >= viewIndex; });
    const int pos = int(std::distance(m_placed.begin(), it));
    int countChange = 0;
    if (!inserted && it != m_placed.end() && it->at == viewIndex) {
        it->row = std::move(row);
    } else {
        if (!inserted)
            countChange = -1; // a row of the window leaves it for a place of its own
        // A new row pushes the rows from its place on down by one; a row of the window
        // posted here leaves the window and takes its own place.
        if (inserted) {
            for (auto later = it; later != m_placed.end(); ++later)
                ++later->at;
        }
        m_placed.insert(it, PlacedRow { viewIndex, std::move(row) });
    }
    if (!inserted && m_placed.size() > kMaxPlacedRows) {
        // Too many rows out of order to leave out of every read: they all go back into the
        // order, and the posted row is found at its place there.
        const qint64 rowId = m_placed[pos].row.rowId;
        Q_EMIT aboutToReset();
        m_placed.clear();
        m_forgotten.clear();
        m_window->invalidate();
        excludePlacedRows();
        m_current = m_window->positionOf(rowId).value_or(viewSize() > 0 ? 0 : -1);
        Q_EMIT reset();
        Q_EMIT currentChanged(recNo());
        return;
    }
    excludePlacedRows(countChange);
}

void Dataset::dropPlacedRows()
{
    // The rows go back into the order; the caller has the window read anew.
    m_placed.clear();
    m_forgotten.clear();
    m_window->invalidate();
    excludePlacedRows();
}

void Dataset::excludePlacedRows(int countChange)
{
    QVector<qint64> ids = m_forgotten;
    for (const PlacedRow &p : m_placed) {
        if (p.row.rowId != 0)
            ids.append(p.row.rowId);
    }
    m_window->exclude(ids, countChange);
}

int Dataset::windowedLocate(int field, const QVariant &value, bool partial)
{
    const Dialect &dialect = m_connection.dialect();
    const FieldDef &def = m_fields[field];
    const bool text = def.type == FieldType::Text || def.type == FieldType::Memo;
    const QString wanted = turkishFold(value.toString());
    QVariantMap params;
    QString condition;
    if (partial && text) {
        const auto [lo, hi] = dialect.foldedPrefixBounds(value.toString());
        params.insert(QStringLiteral("w_lo"), lo);
        params.insert(QStringLiteral("w_hi"), hi);
        condition = dialect.foldedPrefixCondition(
            def.name, QStringLiteral("w_lo"), QStringLiteral("w_hi"));
    } else if (partial) {
        params.insert(QStringLiteral("w_no"), dialect.integerTextPrefixValue(value.toString()));
        condition = dialect.integerTextPrefixCondition(def.name, QStringLiteral("w_no"));
    } else if (text) {
        params.insert(QStringLiteral("w_value"), dialect.foldedEqualValue(value.toString()));
        condition = dialect.foldedEqualCondition(def.name, QStringLiteral("w_value"));
    } else {
        if (value.isNull())
            return -1;
        const QVariant checked = checkedValue(def, value);
        if (checked.isNull())
            return -1;
        params.insert(QStringLiteral("w_value"),
            def.type == FieldType::Date ? dialect.dateToStore(checked.toDate()) : checked);
        condition = def.name + QStringLiteral(" = :w_value");
    }
    int best = -1;
    if (const std::optional<qint64> rowId = m_window->firstMatching(condition, params)) {
        if (const std::optional<int> at = m_window->positionOf(*rowId))
            best = viewIndexOfWindowRow(*at);
    }
    // The placed rows are not among the window's: they match as a dataset read whole does.
    for (const PlacedRow &p : m_placed) {
        if (best >= 0 && p.at > best)
            break;
        const QVariant &v = p.row.values.value(field);
        bool match = false;
        if (text || partial) {
            const QString t = turkishFold(v.toString());
            match = partial ? t.startsWith(wanted) : t == wanted;
        } else if (!v.isNull()) {
            match = v == checkedValue(def, value);
        }
        if (match) {
            best = p.at;
            break;
        }
    }
    return best;
}

} // namespace belvira
