/*
 * Binds a plain-text box to a dataset field through a FieldLink. User edits are written as they
 * are typed, and the link's changed signal refreshes the box unless it echoes the box's own write.
 * Escape puts back the row's earlier value and selects it.
 */
#include "dbmemo.h"

#include "fieldlink.h"

#include <QKeyEvent>

namespace belvira {

DBMemo::DBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldLink(this))
{
    // Tab moves the focus instead of inserting a tab character.
    setTabChangesFocus(true);
    connect(m_link, &FieldLink::changed, this, &DBMemo::linkChanged);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::typed);
}

DBMemo::~DBMemo() = default;

void DBMemo::setField(Dataset *dataset, const QString &fieldName)
{
    m_link->bind(dataset, fieldName);
    refresh();
}

Dataset *DBMemo::dataset() const
{
    return m_link->dataset();
}

QString DBMemo::fieldName() const
{
    return m_link->fieldName();
}

void DBMemo::refresh()
{
    const QString text = m_link->text();
    // Replacing the text only when it differs leaves the caret and the undo history alone when
    // nothing changed.
    if (toPlainText() != text) {
        m_refreshing = true;
        setPlainText(text);
        m_refreshing = false;
    }
    m_link->endTyping();
}

void DBMemo::linkChanged()
{
    if (!m_link->isWriting())
        refresh();
}

void DBMemo::typed()
{
    // textChanged also fires for setPlainText(); only the user's own typing is written.
    if (m_refreshing || isReadOnly())
        return;
    // The whole text is written on every change, not only the typed part.
    m_link->writeTyped(toPlainText());
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_link->putBackTyped();
        refresh();
        selectAll();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    m_link->endTyping();
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace belvira
