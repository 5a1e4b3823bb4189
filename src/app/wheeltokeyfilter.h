#pragma once

#include <QObject>

namespace belvira {

/**
 * Application-wide event filter that turns vertical mouse-wheel turns into presses of the
 * Down arrow (turned towards the user) or the Up arrow (away), sent to the control that has
 * the keyboard focus: one press per whole notch (120 eighths of a degree). A mouse wheel's
 * notch therefore moves one row in the focused grid or list, whatever lies under the mouse,
 * and a touchpad's many small steps add up to the same, instead of a row each. The wheel
 * event itself is swallowed.
 */
class WheelToKeyFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /** Installs the filter on the running application (removed again when destroyed). */
    void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_angle = 0; ///< turned since the last whole notch; its sign is the direction
};

} // namespace belvira
