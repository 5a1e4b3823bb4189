#pragma once

#include "dataset.h"
#include "field.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace belvira {

/**
 * Binds a control to one field of a Dataset: tells the control when the value it shows may
 * have changed, and writes typed text into the current row.
 */
class FieldLink : public QObject
{
    Q_OBJECT

public:
    enum class WriteResult {
        Written, ///< the dataset holds the text's value now
        Pending, ///< not a value yet ("-" for an integer); nothing written, nothing refused
        Refused ///< the dataset or the field's type refused it; the beep has sounded
    };

    explicit FieldLink(QObject *parent = nullptr);

    void bind(Dataset *dataset, const QString &fieldName);
    Dataset *dataset() const { return m_dataset; }
    QString fieldName() const { return m_fieldName; }

    /** The field's index in the dataset; -1 when unbound, closed or missing. */
    int fieldIndex() const;
    /** The field's definition, or null (see fieldIndex()). */
    const FieldDef *field() const;
    /** True when there is a current record to show. */
    bool hasRecord() const;

    /** The value the current row holds for the field (the edit buffer while editing). */
    QVariant value() const;
    /** The value as a control shows it; empty without a record. */
    QString text() const;

    /**
     * Writes typed text into the field of the current row, entering edit state. A refusal
     * goes to the program's error guard (beep) and leaves the row as it was.
     */
    WriteResult write(const QString &text);
    /** Writes a value as it stands (used to put back an earlier value). */
    bool writeValue(const QVariant &value);

    /**
     * write() for text typed into the control. The first call of a spell of typing
     * remembers what the row held, for putBackTyped().
     */
    WriteResult writeTyped(const QString &text);
    /** Escape: puts back what the row held before this spell of typing wrote; ends it. */
    void putBackTyped();
    /** Ends the spell of typing (the control showed the row again, or lost the focus). */
    void endTyping();

    /** True while write() runs, so that a control can ignore the echo of its own change. */
    bool isWriting() const { return m_writing; }

Q_SIGNALS:
    /** The shown value may have changed: another record, a reset, or a change of the field. */
    void changed();

private:
    void datasetFieldChanged(int fieldIndex);

    QPointer<Dataset> m_dataset;
    QString m_fieldName;
    bool m_writing = false;
    bool m_typing = false;
    bool m_wroteTyped = false;
    QVariant m_valueBeforeTyping;
};

} // namespace belvira
