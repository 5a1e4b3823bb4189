/*
 * Builds the Katalog tab and ties its check box to a CatalogueServiceProcess. The fields are
 * filled from Settings.ini with signals blocked. Toggling the box checks the address, saves
 * [Katalog] and only then starts or stops the service. Every stateChanged runs showState(), which
 * locks the address fields while the service starts or runs, shows the student address and its QR
 * code once it runs, and unticks the box when it fails.
 */
#include "cataloguesettingstab.h"

#include "catalogueserviceprocess.h"
#include "cataloguesettings.h"
#include "connection.h"
#include "inifile.h"
#include "qrcodeimage.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace belvira {

namespace {
QString settingsFile(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Settings.ini"));
}

// Interfaces are taken in the order QNetworkInterface lists them, so with two networks the first
// one listed wins; an interface with only IPv6 addresses is passed over.
QString lanAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}
} // namespace

CatalogueSettingsTab::CatalogueSettingsTab(const QString &dataFolder, QWidget *parent)
    : QWidget(parent)
    , m_dataFolder(dataFolder)
    , m_service(new CatalogueServiceProcess(this))
{
    setObjectName(QStringLiteral("TabSheetKatalog"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral(
        "Öğrenciler sınıfın kitaplarını telefondan, tabletten ya da akıllı tahtadan arar ve "
        "ödünçteki bir kitabı ayırtır. Telefonlar bu bilgisayarla aynı ağda olmalıdır."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_serve = new QCheckBox(QStringLiteral("Belvira açıkken öğrenci kataloğunu yayınla"));
    m_serve->setObjectName(QStringLiteral("katalogServeBox"));
    layout->addWidget(m_serve);

    auto *form = new QFormLayout;
    m_listen = new QLineEdit;
    m_listen->setObjectName(QStringLiteral("katalogListenEdit"));
    m_listen->setToolTip(QStringLiteral("0.0.0.0: bu bilgisayarın bütün adresleri"));
    form->addRow(QStringLiteral("Dinlenecek adres:"), m_listen);
    m_port = new QSpinBox;
    m_port->setObjectName(QStringLiteral("katalogPortEdit"));
    m_port->setRange(1, 65535);
    form->addRow(QStringLiteral("Port:"), m_port);
    layout->addLayout(form);

    m_address = new QLabel;
    m_address->setObjectName(QStringLiteral("katalogAddressLabel"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = m_address->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_address->setFont(big);
    layout->addWidget(m_address);

    m_qrCode = new QLabel;
    m_qrCode->setObjectName(QStringLiteral("katalogQrLabel"));
    m_qrCode->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_qrCode);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("katalogStatusLabel"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    layout->addStretch();

    // loadSettings runs before the toggled connection exists and also blocks the box, so filling
    // the box never saves or starts anything; the service starts only through startIfOn().
    loadSettings();
    connect(m_serve, &QCheckBox::toggled, this, &CatalogueSettingsTab::serveToggled);
    connect(
        m_service, &CatalogueServiceProcess::stateChanged, this, &CatalogueSettingsTab::showState);
    showState();
}

CatalogueSettingsTab::~CatalogueSettingsTab()
{
    // Does nothing when no service runs; the service object, a child of this tab, would also stop
    // it in its own destructor.
    stopService();
}

void CatalogueSettingsTab::loadSettings()
{
    const CatalogueSettings settings = readCatalogueSettings(IniFile(settingsFile(m_dataFolder)));
    const QSignalBlocker blocker(m_serve);
    m_serve->setChecked(settings.serve);
    m_listen->setText(settings.listenAddress);
    m_port->setValue(settings.port);
}

bool CatalogueSettingsTab::saveSettings()
{
    // The existing file is read first, so its other sections and keys are written back along with
    // the new [Katalog] values.
    IniFile ini(settingsFile(m_dataFolder));
    // Settings.ini may hold the mail password: it stays the owner's alone.
    ini.setOwnerOnly(true);
    CatalogueSettings settings;
    settings.serve = m_serve->isChecked();
    // The address is stored as typed, trimmed but not checked; serveToggled checks it, and only
    // when the box is ticked.
    settings.listenAddress = m_listen->text().trimmed();
    settings.port = m_port->value();
    writeCatalogueSettings(ini, settings);
    if (ini.save())
        return true;
    m_status->setText(QStringLiteral("Ayarlar kaydedilemedi: %1").arg(ini.errorString()));
    return false;
}

void CatalogueSettingsTab::startIfOn()
{
    if (m_serve->isChecked())
        startService();
}

void CatalogueSettingsTab::stopService()
{
    m_service->stop();
}

void CatalogueSettingsTab::serveToggled(bool on)
{
    // Text that does not parse as an IP address, such as "localhost" or an empty field, unticks
    // the box without saving or starting anything.
    if (on && QHostAddress(m_listen->text().trimmed()).isNull()) {
        const QSignalBlocker blocker(m_serve);
        m_serve->setChecked(false);
        m_status->setText(QStringLiteral("\"%1\" bir IP adresi değil (örneğin 0.0.0.0 ya da "
                                         "192.168.1.10).")
                              .arg(m_listen->text()));
        m_listen->setFocus();
        return;
    }
    // Saving comes before starting, so a service never runs under a choice Settings.ini could not
    // keep; on failure the box goes back, and saveSettings has already put the reason in the
    // status line.
    if (!saveSettings()) {
        const QSignalBlocker blocker(m_serve);
        m_serve->setChecked(!on);
        return;
    }
    if (on)
        startService();
    else
        stopService();
}

void CatalogueSettingsTab::startService()
{
    m_service->start(chosenStore(), m_dataFolder, m_listen->text().trimmed(), m_port->value());
}

QString CatalogueSettingsTab::studentUrl(const QString &listenAddress, int port)
{
    const QHostAddress listen(listenAddress);
    const QString host = listen == QHostAddress(QHostAddress::AnyIPv4) || listen.isNull()
        ? lanAddress()
        : listen.toString();
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

void CatalogueSettingsTab::showState()
{
    using State = CatalogueServiceProcess::State;
    const State state = m_service->state();
    const bool running = state == State::Starting || state == State::Running;
    // Where it listens is changed with the service off.
    m_listen->setEnabled(!running);
    m_port->setEnabled(!running);
    // The fields have stayed locked since Starting, so the address built from them matches the one
    // the service was started with.
    if (state == State::Running) {
        const QString url = studentUrl(m_listen->text().trimmed(), m_port->value());
        m_address->setText(url);
        m_qrCode->setPixmap(QPixmap::fromImage(qrCodeImage(url)));
        m_status->setText(QStringLiteral("Katalog yayında: öğrenciler adresi açar ya da "
                                         "karekodu telefonla okutur."));
        return;
    }
    // Every state other than Running clears the address and the QR code.
    m_address->clear();
    m_qrCode->clear();
    switch (state) {
    case State::Starting:
        m_status->setText(QStringLiteral("Katalog başlatılıyor…"));
        break;
    case State::Stopped:
        m_status->setText(QStringLiteral("Katalog yayında değil."));
        break;
    case State::PortTaken:
    case State::Failed:
    case State::Running:
        m_status->setText(m_service->message());
        break;
    }
    // The toggle is blocked, so nothing is saved: Settings.ini keeps Acik on, and startIfOn()
    // tries the service again at the program's next start.
    if (state == State::PortTaken || state == State::Failed) {
        // The box tells what is true: the catalogue is not served.
        const QSignalBlocker blocker(m_serve);
        m_serve->setChecked(false);
    }
}

} // namespace belvira
