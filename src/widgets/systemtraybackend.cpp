#include "systemtraybackend.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QSystemTrayIcon>

namespace belvira {

SystemTrayBackend::SystemTrayBackend(QObject *parent)
    : TrayIconBackend(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
                onTrigger();
                break;
            case QSystemTrayIcon::DoubleClick:
                m_lastTrigger.invalidate();
                Q_EMIT clicked(Click::Double);
                break;
            case QSystemTrayIcon::Context:
                Q_EMIT clicked(Click::Right);
                break;
            default:
                break;
            }
        });
}

void SystemTrayBackend::onTrigger()
{
    Q_EMIT clicked(Click::Left);
    // A StatusNotifier host (KDE, GNOME's extension) reports every click as a single one:
    // two of them in a double click's time are a double click.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (m_lastTrigger.isValid() && m_lastTrigger.elapsed() <= interval) {
        m_lastTrigger.invalidate();
        Q_EMIT clicked(Click::Double);
    } else {
        m_lastTrigger.start();
    }
}

bool SystemTrayBackend::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayBackend::setIcon(const QIcon &icon)
{
    m_icon->setIcon(icon);
}

void SystemTrayBackend::setToolTip(const QString &text)
{
    m_icon->setToolTip(text);
}

void SystemTrayBackend::setMenu(QMenu *menu)
{
    // Qt shows the menu on a right click in the way the desktop expects (a popup at the
    // pointer on an X11 tray, the desktop's own menu on a StatusNotifier host).
    m_icon->setContextMenu(menu);
}

void SystemTrayBackend::show()
{
    m_icon->show();
}

void SystemTrayBackend::hide()
{
    m_icon->hide();
}

} // namespace belvira
