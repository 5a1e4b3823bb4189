#include "wheeltokeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>

namespace belvira {

namespace {
constexpr int WheelNotch = 120; // a mouse wheel's notch, in eighths of a degree
}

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

    // A turn the other way starts a new notch.
    if ((m_angle > 0 && delta.y() < 0) || (m_angle < 0 && delta.y() > 0))
        m_angle = 0;
    m_angle += delta.y();
    // The first receiver to see the event (the window or the widget under the mouse)
    // swallows it, so it is counted exactly once.
    while (std::abs(m_angle) >= WheelNotch) {
        const bool up = m_angle > 0;
        m_angle += up ? -WheelNotch : WheelNotch;
        if (QWidget *focus = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &press);
        }
    }
    return true;
}

} // namespace belvira
