#include "wheeltokeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace belvira {

void WheelToKeyFilter::install()
{
    qApp->installEventFilter(this);
}

bool WheelToKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);

    const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
    // A purely sideways turn (tilt wheel, touchpad) is no vertical wheel message: leave it.
    if (delta.y() == 0 && delta.x() != 0)
        return false;

    // The first receiver to see the event (the window or the widget under the mouse)
    // swallows it, so it is translated exactly once.
    if (QWidget *focus = QApplication::focusWidget()) {
        const int key = delta.y() > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
    }
    return true;
}

} // namespace belvira
