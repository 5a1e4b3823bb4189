/*
 * Splits "short|long" hints into their tooltip and status-tip parts and applies them to widgets,
 * actions and new push buttons.
 */
#include "hint.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

namespace belvira {

QString shortHint(const QString &hint)
{
    // Only the first '|' splits. Any later bar stays inside the long part.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString longHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(shortHint(hint));
    widget->setStatusTip(longHint(hint));
}

void setHint(QAction *action, const QString &hint)
{
    action->setToolTip(shortHint(hint));
    action->setStatusTip(longHint(hint));
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text,
    const QString &shortHint, const QString &longHint)
{
    auto button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(shortHint);
    button->setStatusTip(longHint);
    // Off, so Enter in a dialog does not press this button.
    button->setAutoDefault(false);
    return button;
}

QPushButton *makeButton(
    const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    auto button = new QPushButton(text, parent);
    button->setObjectName(name);
    // An empty hint leaves the tooltip and status tip unset instead of setting them to empty text.
    if (!hint.isEmpty())
        setHint(button, hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace belvira
