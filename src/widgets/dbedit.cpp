#include "dbedit.h"

#include "dialogs.h"
#include "editguard.h"
#include "fieldlink.h"

#include <QKeyEvent>
#include <algorithm>

namespace belvira {

namespace {
constexpr int UnlimitedLength = 32767; // QLineEdit's own default
}

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::changed, this, &DBEdit::linkChanged);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
}

DBEdit::~DBEdit() = default;

void DBEdit::setField(Dataset *dataset, const QString &fieldName)
{
    m_link->bind(dataset, fieldName);
    refresh();
}

Dataset *DBEdit::dataset() const
{
    return m_link->dataset();
}

QString DBEdit::fieldName() const
{
    return m_link->fieldName();
}

void DBEdit::setCharLimit(int chars)
{
    m_charLimit = chars;
    applyMaxLength();
}

void DBEdit::applyMaxLength()
{
    int length = UnlimitedLength;
    if (m_charLimit > 0) {
        length = m_charLimit;
    } else if (const FieldDef *def = m_link->field()) {
        if (def->type == FieldType::Text && def->size > 0)
            length = def->size;
    }
    if (maxLength() != length)
        setMaxLength(length);
}

void DBEdit::refresh()
{
    m_refreshing = true;
    applyMaxLength();
    setText(m_link->text());
    m_acceptedText = text();
    setModified(false);
    m_refreshing = false;
    m_link->endTyping();
    m_pendingText = false;
}

void DBEdit::linkChanged()
{
    // The echo of our own write must not replace what is being typed ("+5" would become "5").
    if (!m_link->isWriting())
        refresh();
}

QString DBEdit::dropSplitCharacters(const QString &text)
{
    QString whole = text;
    int cursor = cursorPosition();
    for (int i = whole.size() - 1; i >= 0; --i) {
        const QChar c = whole.at(i);
        const bool paired = c.isHighSurrogate()
            ? i + 1 < whole.size() && whole.at(i + 1).isLowSurrogate()
            : !c.isLowSurrogate() || (i > 0 && whole.at(i - 1).isHighSurrogate());
        if (paired)
            continue;
        whole.remove(i, 1);
        if (i < cursor)
            --cursor;
    }
    if (whole.size() != text.size()) {
        m_refreshing = true;
        setText(whole);
        setCursorPosition(cursor);
        m_refreshing = false;
    }
    return whole;
}

void DBEdit::putBackAcceptedText()
{
    // The caret stays where the refused change began.
    const int grown = std::max(0, int(text().size() - m_acceptedText.size()));
    const int cursor = std::clamp(cursorPosition() - grown, 0, int(m_acceptedText.size()));
    m_refreshing = true;
    setText(m_acceptedText);
    setCursorPosition(cursor);
    m_refreshing = false;
}

void DBEdit::typed(const QString &typedText)
{
    if (m_refreshing)
        return;
    const QString text = dropSplitCharacters(typedText);
    const FieldDef *def = m_link->field();
    const bool negativeNumber
        = def && def->type == FieldType::Integer && text.trimmed().startsWith(QLatin1Char('-'));
    // A paste brings no more than keys can type: no negative number, no control character.
    if (negativeNumber || refuseUntypableCharacters(text)) {
        dialogs().beep();
        putBackAcceptedText();
        return;
    }
    const FieldLink::WriteResult result = m_link->writeTyped(text);
    if (result == FieldLink::WriteResult::Refused) {
        putBackAcceptedText();
        return;
    }
    m_acceptedText = text;
    m_pendingText = result == FieldLink::WriteResult::Pending;
}

void DBEdit::restore()
{
    m_link->putBackTyped();
    refresh();
    selectAll();
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        restore();
        event->accept(); // consumed, as the dialog around must not close on it
        return;
    }
    const FieldDef *def = m_link->field();
    const QChar c = typedCharacter(event);
    if (def && def->type == FieldType::Integer && !c.isNull()) {
        const bool allowed
            = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+');
        if (!allowed) {
            dialogs().beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving the edit ends its typing: Escape later restores what the row holds by then.
    const bool pending = m_pendingText;
    m_link->endTyping();
    m_pendingText = false;
    QLineEdit::focusOutEvent(event);
    if (pending) {
        // e.g. a lone "+": it never became a value, so the edit shows what the row holds.
        dialogs().beep();
        refresh();
    }
}

} // namespace belvira
