#pragma once

#include "trayiconbackend.h"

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
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace belvira
