#pragma once

#include <QString>

class QAction;
class QWidget;

namespace belvira {

/**
 * Hints hold a short part and a long part separated by "|": the tooltip shows the short
 * part, the status bar the long one. A hint without "|" uses the whole text for both.
 */
QString shortHint(const QString &hint);
QString longHint(const QString &hint);

/** Gives a widget its hint: tooltip = short part, status tip = long part. */
void setHint(QWidget *widget, const QString &hint);
void setHint(QAction *action, const QString &hint);

} // namespace belvira
