/*
 * Collects the menu actions and commands that rights apply to, each with the name its rights rows
 * use. It then enables or disables each one, and shows or hides it, from a set of granted names.
 */
#include "rightstargets.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace belvira {

namespace {
// Depth first: a drop-down menu is named by its QMenu's objectName rather than its action's, and
// its entries follow it before its next sibling. Separators are added like any other action.
void addMenuItems(const QList<QAction *> &actions, QList<RightsTarget> &targets)
{
    for (QAction *action : actions) {
        if (QMenu *menu = action->menu()) {
            targets.append({ action, menu->objectName() });
            addMenuItems(menu->actions(), targets);
        } else {
            targets.append({ action, action->objectName() });
        }
    }
}
} // namespace

QList<RightsTarget> menuTargets(const QMenuBar *menuBar)
{
    QList<RightsTarget> targets;
    if (menuBar)
        addMenuItems(menuBar->actions(), targets);
    return targets;
}

QList<RightsTarget> commandTargets(const QList<QAction *> &commands)
{
    QList<RightsTarget> targets;
    for (QAction *command : commands)
        targets.append({ command, command->objectName() });
    return targets;
}

void applyGrants(
    const QList<RightsTarget> &targets, const QSet<QString> &granted, bool visibleWhenDenied)
{
    for (const RightsTarget &t : targets) {
        // An unnamed item can be named by no row.
        const bool found = !t.name.isEmpty() && granted.contains(t.name);
        t.action->setEnabled(found);
        // A denied target is always disabled and is hidden unless visibleWhenDenied is set.
        t.action->setVisible(found || visibleWhenDenied);
    }
}

} // namespace belvira
