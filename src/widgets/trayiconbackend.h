#pragma once

#include <QObject>

class QIcon;
class QMenu;

namespace belvira {

/**
 * What TrayIcon needs of the desktop's notification area: one icon with a tooltip and a
 * menu, and the clicks on it. The real one is SystemTrayBackend; tests put a fake in its
 * place and click it themselves.
 */
class TrayIconBackend : public QObject
{
    Q_OBJECT

public:
    enum class Click {
        Left, ///< the left button was released over the icon (also the first half of a double
              ///< click)
        Double, ///< the left button was double-clicked
        Right, ///< the right button; the backend itself shows the menu it was given
    };
    Q_ENUM(Click)

    using QObject::QObject;

    /** Whether the desktop has a notification area at all right now. */
    virtual bool isAvailable() const = 0;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &text) = 0;
    /** The menu of a right click (not owned; null: none). */
    virtual void setMenu(QMenu *menu) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

Q_SIGNALS:
    void clicked(belvira::TrayIconBackend::Click click);
};

} // namespace belvira
