/*
 * Ties buttons and menu entries to command actions: clicks and triggers go through runCommand,
 * which fires the action only when it exists and is enabled, and enabledChanged keeps the controls
 * mirroring the action.
 */
#include "commandbinding.h"

#include <QAbstractButton>
#include <QAction>

namespace belvira {

bool runCommand(QAction *command)
{
    if (!command || !command->isEnabled())
        return false;
    command->trigger();
    return true;
}

void bindButton(QAbstractButton *button, QAction *command)
{
    // The current state is copied first, since enabledChanged reports only later changes.
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::enabledChanged, button, &QWidget::setEnabled);
    QObject::connect(
        button, &QAbstractButton::clicked, command, [command] { runCommand(command); });
}

void bindEntry(QAction *entry, QAction *command, bool followEnabled)
{
    if (followEnabled) {
        entry->setEnabled(command->isEnabled());
        QObject::connect(command, &QAction::enabledChanged, entry, &QAction::setEnabled);
    }
    QObject::connect(entry, &QAction::triggered, command, [command] { runCommand(command); });
}

} // namespace belvira
