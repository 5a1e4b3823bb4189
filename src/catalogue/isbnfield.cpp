#include "isbnfield.h"

#include "dialogs.h"
#include "errorguard.h"
#include "fieldlink.h"
#include "isbnnumber.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace belvira {

IsbnField::IsbnField(Dataset &dataset, QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this))
{
    setObjectName(QStringLiteral("EditISBN"));
    // An ISBN-13 written with hyphens or spaces is 17 characters; a little more room for
    // doubled spaces, never letters other than the X of an ISBN-10.
    setMaxLength(20);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9Xx\\- ]*")), this));
    setPlaceholderText(QStringLiteral("ISBN-10 ya da ISBN-13"));
    m_link->bind(&dataset, QStringLiteral("ISBN"));
    connect(m_link, &FieldLink::changed, this, [this] {
        // Another row, or the row's value changed under the box: show it, unless the teacher is
        // in the middle of typing into this row.
        if (!hasFocus() || !hasUncommittedText())
            showRowValue();
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_refused = false;
        // Typing here changes the row, as typing into the other boxes does: the row goes into
        // edit state, so that "Kaydet" and "İptal" are there for it.
        Dataset *dataset = m_link->dataset();
        if (dataset && m_link->hasRecord() && !dataset->isEditing())
            runGuarded([dataset] { dataset->edit(); });
    });
    showRowValue();
}

void IsbnField::showRowValue()
{
    setText(m_link->text());
    setModified(false);
    m_refused = false;
}

bool IsbnField::hasUncommittedText() const
{
    return isModified();
}

bool IsbnField::commit()
{
    if (!isModified())
        return true;
    if (!m_link->hasRecord()) {
        showRowValue();
        return true;
    }
    QString error;
    const QString isbn13 = IsbnNumber::toIsbn13(text(), &error);
    if (!error.isEmpty()) {
        // Said once for the same text: leaving the box again keeps quiet about it.
        if (!m_refused)
            dialogs().error(window(), error, QStringLiteral("ISBN"));
        m_refused = true;
        return false;
    }
    const QVariant value = isbn13.isEmpty() ? QVariant() : QVariant(isbn13);
    if (m_link->value().toString() != isbn13 && !m_link->writeValue(value))
        return false;
    showRowValue();
    return true;
}

void IsbnField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // Enter after a scan must never close the window
        m_refused = false; // a new scan of the same wrong number is told again
        Q_EMIT entered();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        showRowValue();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void IsbnField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Focus going to a message box or a menu is not leaving the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        commit();
}

} // namespace belvira
