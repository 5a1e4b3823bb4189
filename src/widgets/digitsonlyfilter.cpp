/*
 * Restricts a QLineEdit to decimal digits in two layers. An event filter swallows non-digit
 * character keys with a beep and a message. guardEditText with refusalFor() undoes other changes,
 * such as pastes, that are not all digits or that overflow an int.
 */
#include "digitsonlyfilter.h"

#include "dialogs.h"
#include "editguard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace belvira {

DigitsOnlyFilter::DigitsOnlyFilter(QObject *parent)
    : QObject(parent)
{
}

QString DigitsOnlyFilter::refusalText()
{
    return QStringLiteral("Bu alana sadece rakam girebilirsiniz !");
}

QString DigitsOnlyFilter::tooLargeText()
{
    return QStringLiteral("Bu alana en fazla 2147483647 girebilirsiniz !");
}

std::optional<QString> DigitsOnlyFilter::refusalFor(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return refusalText();
    }
    // All-digit text can still overflow: "2147483648" fails toInt() and gets the too-large
    // message, while leading zeros as in "0007" pass.
    bool ok = false;
    text.toInt(&ok);
    return ok ? std::nullopt : std::optional<QString>(tooLargeText());
}

void DigitsOnlyFilter::install(QLineEdit *edit)
{
    // The filter is parented to the edit, so it is deleted with it.
    edit->installEventFilter(new DigitsOnlyFilter(edit));
    guardEditText(edit, &DigitsOnlyFilter::refusalFor);
}

bool DigitsOnlyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    // Control characters (Backspace, Enter, Escape, Tab, Ctrl+letter) and keys without text
    // are left to the edit.
    if (typed.isEmpty() || !typed.at(0).isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return QObject::eventFilter(watched, event);
    bool digits = true;
    // Text from an input method can hold several characters, and each must be a digit.
    for (const QChar c : typed)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        return QObject::eventFilter(watched, event);

    dialogs().beep();
    auto *widget = qobject_cast<QWidget *>(watched);
    dialogs().message(widget ? widget->window() : nullptr, QCoreApplication::applicationName(),
        refusalText(), Dialogs::Icon::None, QMessageBox::Ok);
    // Returning true consumes the key, so the edit never sees it.
    return true;
}

} // namespace belvira
