#pragma once

#include <QObject>

namespace belvira {

/**
 * Application-wide event filter that turns every vertical mouse-wheel turn into one press of
 * the Down arrow (turned towards the user, or a zero delta) or the Up arrow (away), sent to
 * the control that has the keyboard focus. One notch therefore moves one row in the
 * focused grid or list, whatever lies under the mouse; the wheel event itself is swallowed.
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
};

} // namespace belvira
