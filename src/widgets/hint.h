#pragma once

#include <QString>

class QAction;
class QPushButton;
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

/** A page's push button: named, with its hint, never taking Enter as a default button. */
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text,
    const QString &shortHint, const QString &longHint);
/** The same with the hint as "short|long" (an empty hint gives none). */
QPushButton *makeButton(
    const QString &name, const QString &text, const QString &hint, QWidget *parent);

} // namespace belvira
