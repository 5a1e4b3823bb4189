#include "dataset.h"

#include "connection.h"
#include "dialect.h"
#include "error.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace belvira {

namespace {

QString tableOfSelect(const QString &sql)
{
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return from.match(sql).captured(1);
}

bool isBlank(const QVariant &v)
{
    return v.isNull() || (v.userType() == QMetaType::QString && v.toString().isEmpty());
}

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

Dataset::Dataset(Connection &connection, const QString &name, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

void Dataset::setSql(const QStringList &lines)
{
    m_sql = lines;
}

void Dataset::addSql(const QString &line)
{
    m_sql.append(line);
}

void Dataset::setParam(const QString &name, const QVariant &value)
{
    QString key = name;
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

void Dataset::addCalculatedField(const FieldDef &field)
{
    FieldDef f = field;
    f.calculated = true;
    m_calculated.append(f);
}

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

    QVector<FieldType> columns(
        const QStringList &names, const QVector<std::optional<FieldType>> &declared) override
    {
        const Dialect &dialect = m_connection.dialect();
        const TableDef *def = m_connection.table(m_table);
        const int first = m_withRowId ? 1 : 0;
        QVector<FieldType> types(names.size(), FieldType::Integer);
        for (int c = first; c < names.size(); ++c) {
            FieldDef f;
            f.name = dialect.resultColumnName(names[c], c - first);
            if (const FieldDef *known = def ? def->field(f.name) : nullptr) {
                f = *known;
            } else {
                f.type = declared[c].value_or(FieldType::Text);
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
        if (!m_typedByValue) {
            // Expressions (COUNT(*) …) take the type of their first value.
            m_typedByValue = true;
            for (int f : m_untyped) {
                if (f < 0)
                    continue;
                const int t = values[f + (m_withRowId ? 1 : 0)].metaType().id();
                if (t == QMetaType::LongLong || t == QMetaType::Int)
                    fields[f].type = FieldType::Integer;
                else if (t == QMetaType::Double)
                    fields[f].type = FieldType::Float;
            }
        }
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
    const Connection &m_connection;
    QString m_table;
    bool m_withRowId;
    QVector<FieldDef> m_calculated;
    QVector<int> m_untyped;
    int m_storeCount = 0;
    bool m_typedByValue = false;
};
} // namespace

void Dataset::open()
{
    if (isActive())
        return;
    if (reuseKeptRows())
        return;
    releaseKeptRowsLater();
    const Dialect &dialect = m_connection.dialect();
    const QString text = sqlText();
    const QByteArray stamp = m_connection.storeStamp();
    QString table;
    const QString editable = dialect.selectWithRowId(text, &table);

    RowCollector collector(m_connection, editable.isEmpty() ? tableOfSelect(text) : table,
        !editable.isEmpty(), m_calculated);
    dialect.readRows(
        m_connection.database(), editable.isEmpty() ? text : editable, m_params, collector);
    ++m_storeReads;

    std::vector<Row> rows;
    rows.reserve(collector.rows.size());
    m_fields = collector.fields;
    for (auto &r : collector.rows) {
        Row row;
        row.rowId = r.rowId;
        row.values = std::move(r.values);
        applyCalcFields(row.values);
        rows.push_back(std::move(row));
    }

    Q_EMIT aboutToReset();
    m_table = table;
    m_sortKeys.clear();
    m_rows = std::move(rows);
    m_asRead = true;
    m_readSql = text;
    m_readParams = m_params;
    m_readStamp = stamp;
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
    if (!m_kept || m_kept->stamp.isEmpty() || m_kept->sql != sqlText() || m_kept->params != m_params
        || m_kept->stamp != m_connection.storeStamp()) {
        return false;
    }
    std::unique_ptr<KeptRows> kept = std::move(m_kept);
    Q_EMIT aboutToReset();
    m_table = kept->table;
    m_fields = kept->fields;
    m_rows = std::move(kept->rows);
    m_sortKeys = std::move(kept->sortKeys);
    if (!m_calculated.isEmpty()) {
        // Calculated values may depend on more than the row (today's date): work them out.
        for (Row &row : m_rows)
            applyCalcFields(row.values);
    }
    m_asRead = true;
    m_readSql = kept->sql;
    m_readParams = kept->params;
    m_readStamp = kept->stamp;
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
    return true;
}

void Dataset::releaseKeptRowsLater()
{
    // Releasing a large result takes about as long as reading it: leave it until the screen
    // shows what replaced it. Timers run after the posted paint requests.
    if (!m_kept || m_releasePending)
        return;
    m_releasePending = true;
    QTimer::singleShot(0, this, [this] {
        m_releasePending = false;
        m_kept.reset();
    });
}

void Dataset::close()
{
    if (!isActive())
        return;
    Q_EMIT aboutToReset();
    if (m_asRead && !m_readStamp.isEmpty()) {
        m_kept = std::make_unique<KeptRows>(KeptRows { std::move(m_rows), m_fields, m_table,
            m_readSql, m_readParams, m_readStamp, std::move(m_sortKeys) });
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

void Dataset::reopen()
{
    close();
    open();
}

int Dataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Dataset::recordCount() const
{
    return m_view.size();
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("%1: veri kümesi kapalı").arg(objectName()));
}

void Dataset::requireEditable() const
{
    requireActive();
    if (isReadOnly())
        throw DbError(QStringLiteral("%1: veri kümesi salt okunur").arg(objectName()));
}

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void Dataset::applyCalcFields(QVector<QVariant> &values) const
{
    if (m_calcFields && !m_calculated.isEmpty())
        m_calcFields(*this, values);
}

// --- navigation

void Dataset::moveTo(int index)
{
    if (m_view.isEmpty() || index < 0 || index >= m_view.size() || index == m_current)
        return;
    m_current = index;
    Q_EMIT currentChanged(recNo());
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    moveTo(0);
    m_bof = true;
    m_eof = m_view.isEmpty();
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    moveTo(m_view.size() - 1);
    m_eof = true;
    m_bof = m_view.isEmpty();
}

void Dataset::next()
{
    requireActive();
    const bool dropped = isUntouchedInsert();
    const int from = m_current;
    checkBrowseMode();
    const int target = dropped ? from : from + 1;
    if (target < m_view.size()) {
        moveTo(target);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    requireActive();
    const int from = m_current;
    checkBrowseMode();
    if (from - 1 >= 0 && !m_view.isEmpty()) {
        moveTo(std::min(from - 1, int(m_view.size()) - 1));
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

int Dataset::moveBy(int delta)
{
    requireActive();
    if (m_view.isEmpty() || delta == 0)
        return 0;
    const int before = m_current;
    const bool dropped = isUntouchedInsert();
    checkBrowseMode();
    int base = m_current;
    if (dropped && delta > 0)
        base = before - 1; // the row that followed now stands where the dropped one was
    const int target = std::clamp(base + delta, 0, int(m_view.size()) - 1);
    moveTo(target);
    m_bof = m_current == 0 && delta < 0;
    m_eof = m_current == m_view.size() - 1 && delta > 0;
    return dropped ? target - base : m_current - before;
}

void Dataset::setRecNo(int recNo)
{
    requireActive();
    if (recNo < 1 || recNo > m_view.size() || recNo - 1 == m_current)
        return;
    const int currentRow = m_view.at(recNo - 1);
    checkBrowseMode();
    // The row may have shifted when an untouched appended row was dropped.
    const int index = m_view.indexOf(currentRow);
    moveTo(index);
    m_bof = m_eof = false;
}

bool Dataset::locate(const QString &fieldName, const QVariant &value, bool partial)
{
    requireActive();
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı yok").arg(objectName(), fieldName));
    checkBrowseMode();
    const FieldDef &def = m_fields[f];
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

QVariant Dataset::value(int fieldIndex) const
{
    if (!isActive() || m_current < 0 || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    if (isEditing())
        return m_buffer.value(fieldIndex);
    return currentRow().values.value(fieldIndex);
}

QVariant Dataset::value(const QString &fieldName) const
{
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı yok").arg(objectName(), fieldName));
    return value(f);
}

QString Dataset::asString(const QString &fieldName) const
{
    const QVariant v = value(fieldName);
    if (v.isNull())
        return {};
    if (v.userType() == QMetaType::QDate)
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    return v.toString();
}

int Dataset::asInteger(const QString &fieldName) const
{
    const QVariant v = value(fieldName);
    if (isBlank(v))
        return 0;
    bool ok = false;
    const int result = v.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(v.toString()));
    return result;
}

double Dataset::asFloat(const QString &fieldName) const
{
    const QVariant v = value(fieldName);
    if (isBlank(v))
        return 0.0;
    bool ok = false;
    const double result = v.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' geçerli bir sayı değil").arg(v.toString()));
    return result;
}

QDate Dataset::asDate(const QString &fieldName) const
{
    return value(fieldName).toDate();
}

bool Dataset::isNull(const QString &fieldName) const
{
    return isBlank(value(fieldName));
}

QVariant Dataset::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= m_view.size() || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    if (row == m_current && isEditing())
        return m_buffer.value(fieldIndex);
    return m_rows[m_view[row]].values.value(fieldIndex);
}

QVariant Dataset::checkedValue(const FieldDef &field, const QVariant &value) const
{
    if (isBlank(value))
        return {};
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = value.userType() == QMetaType::QDate
            ? QLocale().toString(value.toDate(), QLocale::ShortFormat)
            : value.toString();
        if (field.size > 0 && text.size() > field.size) {
            throw DbError(QStringLiteral("'%1' alanı en çok %2 karakter alabilir")
                              .arg(field.name)
                              .arg(field.size));
        }
        return text;
    }
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong n = value.userType() == QMetaType::QString
            ? value.toString().trimmed().toLongLong(&ok)
            : value.toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(value.toString()));
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw DbError(QStringLiteral("'%1' değeri '%2' alanı için çok büyük")
                              .arg(value.toString(), field.name));
        return int(n);
    }
    case FieldType::Float: {
        bool ok = false;
        const double d = value.userType() == QMetaType::QString
            ? QLocale().toDouble(value.toString().trimmed(), &ok)
            : value.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' geçerli bir sayı değil").arg(value.toString()));
        return d;
    }
    case FieldType::Date: {
        QDate d;
        if (value.userType() == QMetaType::QDate)
            d = value.toDate();
        else if (value.userType() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else {
            const QString text = value.toString().trimmed();
            d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
            if (!d.isValid())
                d = QDate::fromString(text, Qt::ISODate);
        }
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' geçerli bir tarih değil").arg(value.toString()));
        return d;
    }
    }
    return value;
}

QVariant Dataset::storeValue(const FieldDef &field, const QVariant &value) const
{
    if (value.isNull())
        return QVariant();
    if (field.type == FieldType::Date)
        return m_connection.dialect().dateToStore(value.toDate());
    return value;
}

void Dataset::setValue(const QString &fieldName, const QVariant &value)
{
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı yok").arg(objectName(), fieldName));
    setValue(f, value);
}

void Dataset::setValue(int fieldIndex, const QVariant &value)
{
    requireEditable();
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        throw DbError(QStringLiteral("%1: alan numarası geçersiz").arg(objectName()));
    const FieldDef &field = m_fields[fieldIndex];
    if (field.calculated)
        throw DbError(QStringLiteral("'%1' hesaplanan bir alan").arg(field.name));
    const QVariant checked = checkedValue(field, value);
    if (!isEditing())
        edit();
    if (m_buffer[fieldIndex] == checked && m_buffer[fieldIndex].isNull() == checked.isNull())
        return;
    m_buffer[fieldIndex] = checked;
    m_changed[fieldIndex] = true;
    m_modified = true;
    applyCalcFields(m_buffer);
    Q_EMIT fieldChanged(fieldIndex);
    Q_EMIT rowChanged(m_current);
}

// --- editing

void Dataset::edit()
{
    requireEditable();
    if (isEditing())
        return;
    if (m_view.isEmpty()) {
        append();
        return;
    }
    m_buffer = currentRow().values;
    m_changed = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    setState(State::Edit);
}

void Dataset::startInsert(int viewIndex)
{
    requireEditable();
    checkBrowseMode();
    Row row;
    row.values.resize(m_fields.size());
    applyCalcFields(row.values);
    m_rows.push_back(row);
    m_asRead = false;
    viewIndex = std::clamp(viewIndex, 0, int(m_view.size()));
    m_view.insert(viewIndex, int(m_rows.size()) - 1);
    m_current = viewIndex;
    m_buffer = row.values;
    m_changed = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    m_bof = m_eof = false;
    Q_EMIT rowInserted(viewIndex);
    setState(State::Insert);
    Q_EMIT currentChanged(recNo());
}

void Dataset::append()
{
    requireEditable();
    checkBrowseMode();
    startInsert(m_view.size());
}

void Dataset::insert()
{
    requireEditable();
    checkBrowseMode();
    startInsert(m_current < 0 ? 0 : m_current);
}

void Dataset::post()
{
    requireActive();
    if (!isEditing())
        return;
    const TableDef *def = m_connection.table(m_table);
    QStringList columns;
    QStringList names;
    QVariantMap params;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (f.calculated || (def && !def->field(f.name)))
            continue;
        if (m_state == State::Edit && !m_changed[i])
            continue;
        if (m_state == State::Insert && m_buffer[i].isNull())
            continue;
        const QString name = QStringLiteral("v%1").arg(i);
        columns.append(f.name);
        names.append(name);
        params.insert(name, storeValue(f, m_buffer[i]));
    }

    Row &row = m_rows[m_view[m_current]];
    if (m_state == State::Insert) {
        QString sql;
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table);
        } else {
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                      .arg(m_table, columns.join(QLatin1Char(',')),
                          names.join(QStringLiteral(",:")));
        }
        QSqlQuery q = m_connection.query(sql, params);
        const QVariant id = q.lastInsertId();
        row.rowId = id.isValid()
            ? id.toLongLong()
            : m_connection.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    } else if (!columns.isEmpty()) {
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i)
            sets.append(columns[i] + QStringLiteral("=:") + names[i]);
        params.insert(QStringLiteral("belvira_id"), row.rowId);
        m_connection.exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3=:belvira_id")
                .arg(m_table, sets.join(QLatin1Char(',')), m_connection.dialect().rowIdName()),
            params);
    }
    row.values = m_buffer;
    m_asRead = false;
    applyCalcFields(row.values);
    m_sortKeys.clear();
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    Q_EMIT rowChanged(m_current);
    Q_EMIT fieldChanged(-1);
}

void Dataset::removeFromView(int viewIndex)
{
    m_rows[m_view[viewIndex]].deleted = true;
    m_asRead = false;
    m_view.remove(viewIndex);
    if (m_view.isEmpty())
        m_current = -1;
    else if (viewIndex < m_current)
        --m_current;
    else if (viewIndex == m_current)
        m_current = std::min(viewIndex, int(m_view.size()) - 1);
    Q_EMIT rowRemoved(viewIndex);
}

void Dataset::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified = false;
    if (inserting) {
        const int at = m_current;
        m_state = State::Browse; // the view below must read stored values again
        // An inserted row goes back to the row it was inserted before (the one now after it),
        // an appended row to the row before it.
        removeFromView(at);
        Q_EMIT stateChanged(m_state);
        Q_EMIT currentChanged(recNo());
    } else {
        setState(State::Browse);
        Q_EMIT rowChanged(m_current);
    }
    Q_EMIT fieldChanged(-1);
}

void Dataset::remove()
{
    requireEditable();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_view.isEmpty())
        throw DbError(QStringLiteral("%1: silinecek kayıt yok").arg(objectName()));
    const Row &row = currentRow();
    m_connection.exec(QStringLiteral("DELETE FROM %1 WHERE %2=:belvira_id")
                          .arg(m_table, m_connection.dialect().rowIdName()),
        { { QStringLiteral("belvira_id"), row.rowId } });
    removeFromView(m_current);
    m_bof = m_current <= 0;
    m_eof = m_view.isEmpty();
    Q_EMIT currentChanged(recNo());
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (isUntouchedInsert())
        cancel();
    else
        post();
}

// --- order and filter

const std::vector<QCollatorSortKey> &Dataset::textSortKeys(int field) const
{
    auto it = m_sortKeys.find(field);
    if (it != m_sortKeys.end() && it->second.size() == m_rows.size())
        return it->second;
    QCollator collator { QLocale(QLocale::Turkish, QLocale::Turkey) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_rows.size());
    for (const Row &row : m_rows)
        keys.push_back(collator.sortKey(row.values[field].toString()));
    return m_sortKeys.insert_or_assign(field, std::move(keys)).first->second;
}

void Dataset::rebuildView()
{
    m_view.clear();
    m_view.reserve(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Row &row = m_rows[i];
        if (!row.deleted && (!m_filtered || matchesFilter(row)))
            m_view.append(i);
    }
    if (m_sortExpression.isEmpty())
        return;

    const QStringList parts = m_sortExpression.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int f = fieldIndex(parts.value(0));
    const bool descending = parts.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    const FieldType type = m_fields[f].type;
    // Empty values sort first (last when descending), as the store sorts them.
    std::vector<char> nulls(m_rows.size(), 0);
    for (int i : m_view)
        nulls[i] = m_rows[i].values[f].isNull();
    auto sortBy = [&](auto compareKeys) {
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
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
        const QString direction = parts.value(1, QStringLiteral("ASC")).toUpper();
        if (parts.size() > 2
            || (direction != QLatin1String("ASC") && direction != QLatin1String("DESC")))
            throw DbError(QStringLiteral("Geçersiz sıralama: %1").arg(expression));
    }
    checkBrowseMode();
    const int currentRow = m_current >= 0 ? m_view[m_current] : -1;
    Q_EMIT aboutToReset();
    m_sortExpression = trimmed;
    rebuildView();
    m_current = currentRow >= 0 ? m_view.indexOf(currentRow) : (m_view.isEmpty() ? -1 : 0);
    if (m_current < 0 && !m_view.isEmpty())
        m_current = 0;
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}

bool Dataset::matchesFilter(const Row &row) const
{
    if (m_filterField < 0)
        return true;
    const FieldDef &f = m_fields[m_filterField];
    const QVariant &v = row.values[m_filterField];
    if (m_filterValue.isNull())
        return v.isNull();
    if (v.isNull())
        return false;
    if (f.type == FieldType::Text || f.type == FieldType::Memo)
        return turkishFold(v.toString()) == turkishFold(m_filterValue.toString());
    return compareValues(v, m_filterValue, f.type) == 0;
}

void Dataset::setFilter(const QString &expression)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\s*(\w+)\s*=\s*(.*?)\s*$)"));
    int field = -1;
    QVariant wanted;
    if (!expression.trimmed().isEmpty()) {
        const QRegularExpressionMatch m = shape.match(expression);
        if (!m.hasMatch())
            throw DbError(QStringLiteral("Geçersiz süzgeç: %1").arg(expression));
        field = fieldIndex(m.captured(1));
        if (field < 0)
            throw DbError(QStringLiteral("%1: '%2' alanı yok").arg(objectName(), m.captured(1)));
        QString text = m.captured(2);
        if (text.size() >= 2 && text.startsWith(QLatin1Char('\''))
            && text.endsWith(QLatin1Char('\'')))
            text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        wanted = checkedValue(m_fields[field], text);
    }
    m_filterText = expression;
    m_filterField = field;
    m_filterValue = wanted;
    if (m_filtered && isActive())
        setFiltered(true);
}

void Dataset::setFiltered(bool on)
{
    if (isActive())
        checkBrowseMode();
    m_filtered = on;
    if (!isActive())
        return;
    const int currentRow = m_current >= 0 ? m_view[m_current] : -1;
    Q_EMIT aboutToReset();
    rebuildView();
    m_current = currentRow >= 0 ? m_view.indexOf(currentRow) : -1;
    if (m_current < 0 && !m_view.isEmpty())
        m_current = 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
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

void Dataset::restore(const RowSnapshot &snapshot)
{
    if (!isActive() || snapshot.position < 0)
        return;
    Row row;
    row.rowId = snapshot.rowId;
    row.values = snapshot.values;
    m_rows.push_back(row);
    m_asRead = false;
    const int at = std::clamp(snapshot.position, 0, int(m_view.size()));
    m_view.insert(at, int(m_rows.size()) - 1);
    m_current = at;
    Q_EMIT rowInserted(at);
    Q_EMIT currentChanged(recNo());
}

void Dataset::forget(qint64 rowId)
{
    if (!isActive() || rowId == 0)
        return;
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
