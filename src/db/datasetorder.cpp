// The client-side order, the record filter and locate.
#include "connection.h"
#include "dataset.h"
#include "dialect.h"
#include "error.h"
#include "turkishorder.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace belvira {

namespace {

// Three-way comparison of two non-text values of one field type, giving -1, 0 or 1; two nulls are
// equal.
int compareValues(const QVariant &a, const QVariant &b, FieldType type)
{
    // Empty values sort first, as the store does.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (type) {
    case FieldType::Integer: {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return 0; // text is compared through collation keys by the caller
}

} // namespace

bool Dataset::locate(const QString &fieldName, const QVariant &value, bool partial)
{
    requireActive();
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı yok").arg(objectName(), fieldName));
    checkBrowseMode();
    // A windowed dataset leaves the search to the store, which gives a view index, or -1 when
    // nothing matches.
    if (m_window) {
        const int at = windowedLocate(f, value, partial);
        if (at < 0)
            return false;
        moveTo(at);
        m_bof = m_eof = false;
        return true;
    }
    const FieldDef &def = m_fields[f];
    // Partial matching always compares text, even for number or date fields; both sides are
    // Turkish-folded, so letter case is ignored.
    const bool textual = def.type == FieldType::Text || def.type == FieldType::Memo || partial;
    const QString wanted = turkishFold(value.toString());
    for (int i = 0; i < m_view.size(); ++i) {
        const QVariant &v = m_rows[m_view[i]].values[f];
        bool match = false;
        if (textual) {
            const QString text = turkishFold(v.toString());
            match = partial ? text.startsWith(wanted) : text == wanted;
        } else if (!v.isNull() && !value.isNull()) {
            match = compareValues(v, checkedValue(def, value), def.type) == 0;
        }
        if (match) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// --- values

// --- order and filter

const std::vector<QCollatorSortKey> &Dataset::textSortKeys(int field) const
{
    auto it = m_sortKeys.find(field);
    // Cached keys are reused only while their count equals m_rows.size(). Keys are built for every
    // row, including deleted or filtered-out ones, so they are indexed by row number.
    if (it != m_sortKeys.end() && it->second.size() == m_rows.size())
        return it->second;
    const TurkishOrder order;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_rows.size());
    for (const Row &row : m_rows)
        keys.push_back(order.sortKey(row.values[field].toString()));
    return m_sortKeys.insert_or_assign(field, std::move(keys)).first->second;
}

void Dataset::rebuildView()
{
    m_view.clear();
    m_view.reserve(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Row &row = m_rows[i];
        if (!row.deleted && (!m_filtered || m_filter.matches(m_fields, row.values)))
            m_view.append(i);
    }
    if (m_sortExpression.isEmpty())
        return;

    // setSort has already checked the expression, so the first word is a known field; anything but
    // DESC sorts ascending.
    const QStringList parts = m_sortExpression.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int f = fieldIndex(parts.value(0));
    const bool descending = parts.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    const FieldType type = m_fields[f].type;
    // Empty values sort first (last when descending), as the store sorts them.
    std::vector<char> nulls(m_rows.size(), 0);
    for (int i : m_view)
        nulls[i] = m_rows[i].values[f].isNull();
    auto sortBy = [&](auto compareKeys) {
        // A stable sort keeps rows with equal keys in the store's order.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            // nulls[b] - nulls[a] is -1 when only a is null, putting nulls first; descending flips
            // the result and puts them last.
            const int c
                = (nulls[a] || nulls[b]) ? int(nulls[b]) - int(nulls[a]) : compareKeys(a, b);
            return descending ? c > 0 : c < 0;
        });
    };
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const std::vector<QCollatorSortKey> &keys = textSortKeys(f);
        sortBy([&](int a, int b) { return keys[a].compare(keys[b]); });
        break;
    }
    case FieldType::Integer:
    case FieldType::Date: {
        // Dates compare as their day numbers.
        std::vector<qint64> keys(m_rows.size(), 0);
        for (int i : m_view) {
            const QVariant &v = m_rows[i].values[f];
            keys[i] = type == FieldType::Date ? v.toDate().toJulianDay() : v.toLongLong();
        }
        sortBy([&](int a, int b) { return keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0); });
        break;
    }
    case FieldType::Float: {
        std::vector<double> keys(m_rows.size(), 0.0);
        for (int i : m_view)
            keys[i] = m_rows[i].values[f].toDouble();
        sortBy([&](int a, int b) { return keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0); });
        break;
    }
    }
}

void Dataset::setSort(const QString &expression)
{
    requireActive();
    const QString trimmed = expression.trimmed();
    if (!trimmed.isEmpty()) {
        const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fieldIndex(parts.value(0)) < 0)
            throw DbError(QStringLiteral("%1: '%2' alanına göre sıralanamaz")
                              .arg(objectName(), parts.value(0)));
        // A missing direction means ascending: "Title" is taken as "Title ASC", while "Title UP"
        // or a third word is refused.
        const QString direction = parts.value(1, QStringLiteral("ASC")).toUpper();
        if (parts.size() > 2
            || (direction != QLatin1String("ASC") && direction != QLatin1String("DESC")))
            throw DbError(QStringLiteral("Geçersiz sıralama: %1").arg(expression));
    }
    // Pending edits are posted only after the expression passes, so a bad one throws without
    // posting.
    checkBrowseMode();
    reshape(
        [this, &trimmed] {
            m_sortExpression = trimmed;
            if (m_window) {
                const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                // The store orders the window by the field's index; an empty expression passes -1
                // for the store's own order.
                m_window->setOrder(trimmed.isEmpty() ? -1 : fieldIndex(parts.value(0)),
                    parts.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
            }
        },
        false);
}

void Dataset::setFilter(const QString &expression)
{
    int field = -1;
    QVariant wanted;
    // An expression that parse does not recognise leaves the field at -1 with no value. A
    // recognised one must name a field, and its value is checked against that field.
    if (const std::optional<RecordFilter::Parts> parts = RecordFilter::parse(expression)) {
        field = fieldIndex(parts->field);
        if (field < 0)
            throw DbError(QStringLiteral("%1: '%2' alanı yok").arg(objectName(), parts->field));
        wanted = checkedValue(m_fields[field], parts->value);
    }
    m_filter.set(expression, field, wanted);
    // A new filter applies at once only while filtering is on and the dataset is open; otherwise
    // it waits for setFiltered(true).
    if (m_filtered && isActive())
        setFiltered(true);
}

void Dataset::setFiltered(bool on)
{
    if (isActive())
        checkBrowseMode();
    m_filtered = on;
    // On a closed dataset only the flag is recorded.
    if (!isActive())
        return;
    reshape(
        [this] {
            if (!m_window)
                return;
            QVariantMap params;
            // For a window, the filter becomes a store condition with its own parameters; turning
            // filtering off passes an empty condition.
            const QString condition = m_filtered
                ? m_filter.condition(m_fields, m_connection.dialect(), params)
                : QString();
            m_window->setCondition(condition, params);
        },
        true);
}

void Dataset::reshape(const std::function<void()> &change, bool toFirstEnds)
{
    if (m_window) {
        // The current row is remembered by store identity in a window and by its m_rows index
        // otherwise, so it is found again wherever the change puts it; if it is gone, the first
        // row becomes current.
        const qint64 rowId = currentRowId();
        Q_EMIT aboutToReset();
        // Placed rows are dropped, since the new order puts every row where the store sorts it.
        dropPlacedRows();
        change();
        const std::optional<int> at = rowId ? windowedPosition(rowId) : std::nullopt;
        m_current = at ? *at : (isEmpty() ? -1 : 0);
    } else {
        const int currentRow = m_current >= 0 ? m_view[m_current] : -1;
        Q_EMIT aboutToReset();
        change();
        rebuildView();
        m_current = currentRow >= 0 ? m_view.indexOf(currentRow) : -1;
        if (m_current < 0 && !m_view.isEmpty())
            m_current = 0;
    }
    // Filtering sets the ends as after first(); sorting leaves bof and eof as they were.
    if (toFirstEnds) {
        m_bof = true;
        m_eof = m_current < 0;
    }
    if (m_window)
        countLater();
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}

} // namespace belvira
