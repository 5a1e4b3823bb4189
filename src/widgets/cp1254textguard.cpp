#include "cp1254textguard.h"

#include "cp1254.h"
#include "cp1254validator.h"
#include "dialogs.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

namespace belvira {

namespace {

QString refusedCharacter(const QString &text)
{
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QString refused = firstCharacterNotInCp1254(line.toString());
        if (!refused.isEmpty())
            return refused;
    }
    return {};
}

} // namespace

void Cp1254TextGuard::install(QPlainTextEdit *edit)
{
    new Cp1254TextGuard(edit);
}

Cp1254TextGuard::Cp1254TextGuard(QPlainTextEdit *edit)
    : QObject(edit)
    , m_edit(edit)
    , m_accepted(edit->toPlainText())
{
    connect(edit, &QPlainTextEdit::textChanged, this, &Cp1254TextGuard::check);
    edit->installEventFilter(this);
}

bool Cp1254TextGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return false;
    // Return, Backspace and shortcuts come with control characters that type nothing.
    QString typed;
    for (const QChar c : static_cast<QKeyEvent *>(event)->text()) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            typed += c;
    }
    const QString refused = firstCharacterNotInCp1254(typed);
    if (refused.isEmpty())
        return false;
    tell(refused);
    return true;
}

void Cp1254TextGuard::check()
{
    if (m_restoring)
        return;
    const QString text = m_edit->toPlainText();
    const QString refused = refusedCharacter(text);
    if (refused.isEmpty()) {
        m_accepted = text;
        return;
    }
    // Only the changed stretch is put back, through a cursor, so the box keeps its place,
    // its scroll position and its undo steps. The putting back joins the refused change's
    // undo step (a paste's or a drop's is a block of its own), so undo never brings the
    // refused text back.
    const qsizetype limit = std::min(text.size(), m_accepted.size());
    qsizetype prefix = 0;
    while (prefix < limit && text.at(prefix) == m_accepted.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix
        && text.at(text.size() - 1 - suffix) == m_accepted.at(m_accepted.size() - 1 - suffix))
        ++suffix;
    m_restoring = true;
    QTextCursor cursor(m_edit->document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(int(prefix));
    cursor.setPosition(int(text.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(m_accepted.mid(prefix, m_accepted.size() - suffix - prefix));
    cursor.endEditBlock();
    m_edit->setTextCursor(cursor);
    m_restoring = false;
    // Should the document's positions ever disagree with its plain text, the accepted text
    // is set whole: the box never keeps what the file cannot hold.
    if (m_edit->toPlainText() != m_accepted) {
        m_restoring = true;
        m_edit->setPlainText(m_accepted);
        m_restoring = false;
    }
    tell(refused);
}

void Cp1254TextGuard::tell(const QString &character)
{
    // The change is still under way in the box; the message waits for the event loop.
    if (m_telling)
        return;
    m_telling = true;
    QTimer::singleShot(0, this, [this, character] {
        dialogs().warning(m_edit->window(), Cp1254Validator::refusalText(character));
        m_telling = false;
    });
}

} // namespace belvira
