/*
 * Connects a control to a dataset field. bind() forwards the dataset's row, reset, state and field
 * signals as changed(). Reads go through fieldIndex(), which is -1 unless the dataset is open.
 * Writes parse text for the field's type, and the typing calls let Escape restore the value from
 * before the spell.
 */
#include "fieldlink.h"

#include "dataset.h"
#include "error.h"
#include "errorguard.h"
#include "fieldtext.h"

namespace belvira {

FieldLink::FieldLink(QObject *parent)
    : QObject(parent)
{
}

void FieldLink::bind(Dataset *dataset, const QString &fieldName)
{
    // Drops every connection from the old dataset to this link, so its signals no longer reach a
    // control that is now bound elsewhere.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_fieldName = fieldName;
    if (m_dataset) {
        connect(m_dataset, &Dataset::currentChanged, this, &FieldLink::changed);
        connect(m_dataset, &Dataset::reset, this, &FieldLink::changed);
        connect(m_dataset, &Dataset::stateChanged, this, &FieldLink::changed);
        connect(m_dataset, &Dataset::fieldChanged, this, &FieldLink::datasetFieldChanged);
        // m_dataset is a QPointer and becomes null on destruction; changed() lets the control show
        // the empty value then.
        connect(m_dataset, &QObject::destroyed, this, &FieldLink::changed);
    }
    // Emitted at once so the control shows the new field without waiting for a dataset signal.
    Q_EMIT changed();
}

int FieldLink::fieldIndex() const
{
    if (!m_dataset || !m_dataset->isActive())
        return -1;
    return m_dataset->fieldIndex(m_fieldName);
}

const FieldDef *FieldLink::field() const
{
    const int index = fieldIndex();
    return index >= 0 ? &m_dataset->field(index) : nullptr;
}

bool FieldLink::hasRecord() const
{
    // A recNo() of zero or below counts as no current row.
    return fieldIndex() >= 0 && m_dataset->recNo() > 0;
}

QVariant FieldLink::value() const
{
    return hasRecord() ? m_dataset->value(fieldIndex()) : QVariant();
}

QString FieldLink::text() const
{
    const FieldDef *def = field();
    return def && hasRecord() ? fieldDisplayText(def->type, value()) : QString();
}

FieldLink::WriteResult FieldLink::write(const QString &text)
{
    const FieldDef *def = field();
    // Without a field definition the text is parsed as plain text and left to the dataset to
    // refuse.
    const ParsedFieldText parsed = parseFieldText(def ? def->type : FieldType::Text, text);
    if (parsed.status == ParsedFieldText::Status::Incomplete)
        return WriteResult::Pending;
    if (parsed.status == ParsedFieldText::Status::Invalid) {
        handleUnhandledError(
            QStringLiteral("'%1' alanı için geçerli bir değer değil: '%2'").arg(m_fieldName, text));
        return WriteResult::Refused;
    }
    return writeValue(parsed.value) ? WriteResult::Written : WriteResult::Refused;
}

bool FieldLink::writeValue(const QVariant &value)
{
    m_writing = true;
    // runGuarded catches a throw, so m_writing is cleared on every path.
    const bool ok = runGuarded([&] {
        if (!m_dataset)
            throw DbError(
                QStringLiteral("'%1' alanı bir veri kümesine bağlı değil").arg(m_fieldName));
        // Without an open dataset or the field the dataset itself reports the error.
        m_dataset->setValue(m_fieldName, value);
    });
    m_writing = false;
    return ok;
}

FieldLink::WriteResult FieldLink::writeTyped(const QString &text)
{
    if (!m_typing) {
        m_typing = true;
        // Only the first call of a spell remembers the value; later keystrokes keep the original.
        m_valueBeforeTyping = value();
    }
    const WriteResult result = write(text);
    if (result == WriteResult::Written)
        m_wroteTyped = true;
    return result;
}

void FieldLink::putBackTyped()
{
    if (m_wroteTyped)
        writeValue(m_valueBeforeTyping);
    endTyping();
}

void FieldLink::endTyping()
{
    m_typing = false;
    m_wroteTyped = false;
}

void FieldLink::datasetFieldChanged(int fieldIndex)
{
    // -1 stands for every field (after a post or a cancel).
    if (fieldIndex < 0 || fieldIndex == this->fieldIndex())
        Q_EMIT changed();
}

} // namespace belvira
