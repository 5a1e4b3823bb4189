#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace belvira {

class CatalogueServiceProcess;

/**
 * The settings window's "Katalog" tab: whether the students' catalogue is served while
 * Belvira runs (belvira-katalog as a child process on the program's own store), where it
 * listens, the address students open and its QR code, and what became of the service (a port
 * taken, in words). The choice is written to [Katalog] in Settings.ini the moment it changes.
 */
class CatalogueSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit CatalogueSettingsTab(const QString &dataFolder, QWidget *parent = nullptr);
    ~CatalogueSettingsTab() override;

    /** At the program's start: starts the service when Settings.ini says it is on. */
    void startIfOn();
    /** At the program's exit: ends the service and waits for it. */
    void stopService();

    CatalogueServiceProcess *service() const { return m_service; }

    /**
     * The address to give students for a service listening on listenAddress: this computer's
     * first non-loopback IPv4 address that is up when it listens on all addresses (127.0.0.1
     * when there is none), else listenAddress itself.
     */
    static QString studentUrl(const QString &listenAddress, int port);

private:
    void loadSettings();
    /** Writes [Katalog]; says so on the tab when Settings.ini cannot be written. */
    bool saveSettings();
    void serveToggled(bool on);
    void startService();
    void showState();

    QString m_dataFolder;
    CatalogueServiceProcess *m_service = nullptr;
    QCheckBox *m_serve = nullptr;
    QLineEdit *m_listen = nullptr;
    QSpinBox *m_port = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_qrCode = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace belvira
