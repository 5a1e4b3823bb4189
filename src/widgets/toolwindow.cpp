/*
 * Sets a widget's object name and caption, and turns it into a Qt::Tool window.
 */
#include "toolwindow.h"

#include <QWidget>

namespace belvira {

void setUpToolWindow(QWidget *window, const QString &objectName, const QString &title)
{
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
}

} // namespace belvira
