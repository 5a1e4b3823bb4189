/*
 * Keeps line edits to typable text. guardEditText pairs a textChanged watcher, which records each
 * passing text, with a textEdited check that reverts refused user edits.
 */
#include "editguard.h"

#include "dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

namespace belvira {

void guardEditText(QLineEdit *edit, EditTextCheck check)
{
    // Shared by both lambdas so they see one last-accepted text; it is seeded unchecked.
    auto accepted = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [accepted, check](const QString &text) {
        if (!check(text))
            *accepted = text;
    });
    QObject::connect(
        edit, &QLineEdit::textEdited, edit, [edit, accepted, check](const QString &text) {
            const std::optional<QString> refusal = check(text);
            if (!refusal)
                return;
            // Moves the cursor back by what the edit added. With accepted "12" and "ab" pasted at
            // the end, the cursor is at 4 and grown is 2, so the cursor returns to 2.
            const int grown = std::max(0, int(text.size() - accepted->size()));
            const int cursor = std::clamp(edit->cursorPosition() - grown, 0, int(accepted->size()));
            edit->setText(*accepted);
            edit->setCursorPosition(cursor);
            dialogs().beep();
            if (!refusal->isEmpty()) {
                dialogs().message(edit->window(), QCoreApplication::applicationName(), *refusal,
                    Dialogs::Icon::None, QMessageBox::Ok);
            }
        });
}

QChar typedCharacter(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return {};
    return text.at(0);
}

std::optional<QString> refuseUntypableCharacters(const QString &text)
{
    for (const QChar c : text) {
        // Surrogate halves are not printable alone but together type a real character.
        if (!c.isPrint() && !c.isSurrogate())
            return QString();
    }
    return std::nullopt;
}

} // namespace belvira
