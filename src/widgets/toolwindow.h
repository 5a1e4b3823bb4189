#pragma once

#include <QString>

class QWidget;

namespace belvira {

/**
 * Sets up window as one of the program's small tool windows (a narrow caption, no task-bar
 * entry of its own): its objectName, by which rights and tests find it, and its caption.
 */
void setUpToolWindow(QWidget *window, const QString &objectName, const QString &title);

} // namespace belvira
