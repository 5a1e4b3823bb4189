#include "digitsonlyfilter.h"

#include "dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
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
    for (const QChar c : typed)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        return QObject::eventFilter(watched, event);

    dialogs().beep();
    auto *widget = qobject_cast<QWidget *>(watched);
    dialogs().message(widget ? widget->window() : nullptr, QCoreApplication::applicationName(),
        refusalText(), Dialogs::Icon::None, QMessageBox::Ok);
    return true;
}

} // namespace belvira
