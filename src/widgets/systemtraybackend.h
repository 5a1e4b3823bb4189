#pragma once

#include "trayiconbackend.h"

#include <QElapsedTimer>

class QSystemTrayIcon;

namespace belvira {

/** The desktop's own notification area, through QSystemTrayIcon. */
class SystemTrayBackend : public TrayIconBackend
{
    Q_OBJECT

public:
    explicit SystemTrayBackend(QObject *parent = nullptr);

    bool isAvailable() const override;
    void setIcon(const QIcon &icon) override;
    void setToolTip(const QString &text) override;
    void setMenu(QMenu *menu) override;
    void show() override;
    void hide() override;

private:
    void onTrigger();

    QSystemTrayIcon *m_icon = nullptr;
    /** Since the last left click that did not yet make a double click; invalid: none. */
    QElapsedTimer m_lastTrigger;
};

} // namespace belvira
