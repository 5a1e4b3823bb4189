#pragma once

#include <QList>
#include <QSet>
#include <QString>

class QAction;
class QMenuBar;

namespace belvira {

/** One menu entry or command that rights are granted on, by its stored name. */
struct RightsTarget
{
    QAction *action = nullptr; ///< for a drop-down menu: its menu action
    QString name;
};

/**
 * Every item of the menu bar in menu order: each drop-down menu (named by its menu), then
 * its entries and separators, sub-menus in place. Pop-up menus elsewhere are not part of it.
 */
QList<RightsTarget> menuTargets(const QMenuBar *menuBar);
QList<RightsTarget> commandTargets(const QList<QAction *> &commands);

/**
 * Sets each target for the granted names: a granted one is enabled and shown; a denied one
 * is disabled, and hidden unless visibleWhenDenied.
 */
void applyGrants(
    const QList<RightsTarget> &targets, const QSet<QString> &granted, bool visibleWhenDenied);

} // namespace belvira
