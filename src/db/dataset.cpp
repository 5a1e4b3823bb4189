/*
 * Builds a Dataset and holds its plain members: SQL lines, parameters, calculated-field
 * declarations, field lookup, the open and writable guards, and field writes. A write by name
 * finds the field's index and hands on to the write by index. That write passes the guards and
 * checkedValue, puts the value in the edit buffer, records in m_changed whether it now differs
 * from the stored row, and recomputes the calculated fields.
 */
#include "dataset.h"

#include "connection.h"
#include "error.h"

namespace belvira {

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
    // A leading colon is stripped, so ":Id" and "Id" set the same parameter; a later call with the
    // same name replaces the earlier value.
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
    m_kept.reset(); // kept rows lack the new field
}

int Dataset::fieldIndex(const QString &name) const
{
    // Names match whatever their letter case, so "title" finds "Title"; the first match wins.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Dataset::recordCount() const
{
    return viewSize();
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
    // The value is checked before edit state is entered, so a refused value throws without
    // starting an edit or touching the buffer.
    const QVariant checked = checkedValue(field, value);
    if (!isEditing())
        edit();
    // A value counts as the same only when it is equal and equally null. m_changed applies the
    // same test against the stored row, so m_modified stays true while any field differs and turns
    // false when every change is typed back.
    if (m_buffer[fieldIndex] == checked && m_buffer[fieldIndex].isNull() == checked.isNull())
        return;
    m_buffer[fieldIndex] = checked;
    // Putting back the value the row holds (Escape in an edit) undoes the change: a new row
    // that holds nothing typed again is dropped, not written empty.
    const QVariant &held = currentRow().values.at(fieldIndex);
    m_changed[fieldIndex] = !(held == checked && held.isNull() == checked.isNull());
    m_modified = m_changed.contains(true);
    applyCalcFields(m_buffer);
    Q_EMIT fieldChanged(fieldIndex);
    Q_EMIT rowChanged(m_current);
}

} // namespace belvira
