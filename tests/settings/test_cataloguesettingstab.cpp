/*
 * Tests the catalogue tab of the settings window. Ticking its box starts an outside catalogue
 * program listening on the address and port entered, and the tab then shows the students' URL and
 * a QR code of it and saves the choice to Settings.ini. Unticking or closing the window stops the
 * program. Each test gets a folder holding Data.mdb with one book, which the HTTP search finds.
 * Helpers fetch named widgets, pick a free port, decode QR images with zbarimg and check that a
 * process id no longer exists.
 */
#include "catalogueserviceprocess.h"
#include "cataloguesettingstab.h"
#include "connection.h"
#include "inifile.h"
#include "libraryschema.h"
#include "qrcodeimage.h"
#include "settingswindow.h"
#include "testdata.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <memory>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

// Aborts the whole run with qFatal rather than returning null, so callers never check the result.
template<typename T>
T *child(QWidget &window, const char *name)
{
    T *w = window.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// Listening on port 0 lets the system choose a port; it is released when probe is destroyed on
// return.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/** What zbarimg reads from image, saved as a PNG in dir. */
QString decodeQr(const QImage &image, const QTemporaryDir &dir)
{
    // Failures return text in parentheses, which never equals a URL, so the comparison fails and
    // shows why.
    const QString path = dir.filePath(u"qr.png"_s);
    if (!image.save(path, "PNG"))
        return u"(not saved)"_s;
    QProcess zbar;
    // --raw prints only the decoded data; trimmed drops the trailing newline.
    zbar.start(u"zbarimg"_s, { u"--quiet"_s, u"--raw"_s, path });
    if (!zbar.waitForFinished(20000))
        return u"(zbarimg did not finish)"_s;
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

bool processGone(qint64 pid)
{
    // QProcess reaps its child: a stopped one no longer exists, not even as a zombie.
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

} // namespace

class TestCatalogueSettingsTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    /** A tab on the class's files, set to listen on 127.0.0.1:port. */
    std::unique_ptr<CatalogueSettingsTab> makeTab(int port)
    {
        // The service runs the built catalogue program, bound to loopback on the given port.
        auto tab = std::make_unique<CatalogueSettingsTab>(m_dir->path());
        tab->service()->setProgram(QString::fromUtf8(BELVIRA_KATALOG));
        child<QLineEdit>(*tab, "katalogListenEdit")->setText(u"127.0.0.1"_s);
        child<QSpinBox>(*tab, "katalogPortEdit")->setValue(port);
        return tab;
    }

    static bool waitForState(CatalogueServiceProcess *service, CatalogueServiceProcess::State state)
    {
        // Polls for up to 20 s while processing events, so the process's state changes are
        // delivered.
        return QTest::qWaitFor([&] { return service->state() == state; }, 20000);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        Connection library;
        // The catalogue search "cali" in turningOnServes finds this one book (toplam 1).
        library.openSqlite(m_dir->filePath(u"Data.mdb"_s), libraryTables());
        test::insertBook(library, u"Liste"_s,
            QVariantMap { { u"DemirbasNo"_s, u"0001"_s }, { u"KitapAdi"_s, u"Çalıkuşu"_s } });
    }

    void tabInSettingsWindow()
    {
        SettingsWindow window(m_dir->path());
        auto *tab = window.findChild<CatalogueSettingsTab *>(u"TabSheetKatalog"_s);
        QVERIFY(tab);
        auto *tabs = child<QTabWidget>(window, "settingsTabs");
        QCOMPARE(tabs->tabText(tabs->indexOf(tab)), u"Katalog"_s);
        QCOMPARE(window.catalogueTab(), tab);
        // Off by default, on all addresses so that phones reach it, the usual port.
        QVERIFY(!child<QCheckBox>(*tab, "katalogServeBox")->isChecked());
        QCOMPARE(child<QLineEdit>(*tab, "katalogListenEdit")->text(), u"0.0.0.0"_s);
        QCOMPARE(child<QSpinBox>(*tab, "katalogPortEdit")->value(), 8080);
        QVERIFY(child<QLabel>(*tab, "katalogAddressLabel")->text().isEmpty());
        QVERIFY(child<QLabel>(*tab, "katalogQrLabel")->pixmap().isNull());
        QCOMPARE(tab->service()->state(), CatalogueServiceProcess::State::Stopped);
    }

    void qrCodeDecodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("lan") << u"http://192.168.1.23:8080/"_s;
        QTest::newRow("long port") << u"http://10.200.100.254:65535/"_s;
        QTest::newRow("loopback") << u"http://127.0.0.1:1/"_s;
    }

    void qrCodeDecodes()
    {
        QFETCH(QString, text);
        const QImage image = qrCodeImage(text);
        QVERIFY(!image.isNull());
        QCOMPARE(decodeQr(image, *m_dir), text);
    }

    void studentUrlOfAllAddresses()
    {
        // On all addresses the students get a real address of this computer, never 0.0.0.0.
        const QString url = CatalogueSettingsTab::studentUrl(u"0.0.0.0"_s, 8080);
        QVERIFY2(
            QRegularExpression(u"^http://\\d+\\.\\d+\\.\\d+\\.\\d+:8080/$"_s).match(url).hasMatch(),
            qPrintable(url));
        QVERIFY(!url.contains(u"0.0.0.0"_s));
        QCOMPARE(
            CatalogueSettingsTab::studentUrl(u"192.168.4.5"_s, 81), u"http://192.168.4.5:81/"_s);
    }

    void turningOnServes()
    {
        const int port = freePort();
        auto tab = makeTab(port);
        child<QCheckBox>(*tab, "katalogServeBox")->setChecked(true);
        // The address label, QR code, HTTP answer and saved settings are only checked once the
        // service is Running.
        QVERIFY(waitForState(tab->service(), CatalogueServiceProcess::State::Running));

        const QString url = u"http://127.0.0.1:%1/"_s.arg(port);
        QCOMPARE(child<QLabel>(*tab, "katalogAddressLabel")->text(), url);
        const QPixmap qr = child<QLabel>(*tab, "katalogQrLabel")->pixmap();
        QVERIFY(!qr.isNull());
        QCOMPARE(decodeQr(qr.toImage(), *m_dir), url);
        // Where it listens is changed with the service off.
        QVERIFY(!child<QSpinBox>(*tab, "katalogPortEdit")->isEnabled());

        QNetworkAccessManager network;
        // The reply is owned here and freed at the end of the test.
        std::unique_ptr<QNetworkReply> reply(
            network.get(QNetworkRequest(QUrl(url + u"api/kitaplar?ara=cali"_s))));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(answer.value(u"toplam"_s).toInt(), 1);

        // The choice is kept for the next start.
        const IniFile ini(m_dir->filePath(u"Settings.ini"_s));
        QVERIFY(ini.readBool(u"Katalog"_s, u"Acik"_s, false));
        QCOMPARE(ini.readInteger(u"Katalog"_s, u"Port"_s, 0), port);

        const qint64 pid = tab->service()->processId();
        QVERIFY(pid > 0);
        child<QCheckBox>(*tab, "katalogServeBox")->setChecked(false);
        // Unticking stops the service at once: no wait comes before this check.
        QCOMPARE(tab->service()->state(), CatalogueServiceProcess::State::Stopped);
        QVERIFY(processGone(pid));
        QVERIFY(child<QLabel>(*tab, "katalogAddressLabel")->text().isEmpty());
        QVERIFY(
            !IniFile(m_dir->filePath(u"Settings.ini"_s)).readBool(u"Katalog"_s, u"Acik"_s, true));
    }

    void portTakenIsSaid()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        auto tab = makeTab(holder.serverPort());
        child<QCheckBox>(*tab, "katalogServeBox")->setChecked(true);
        // The held port makes the service end in PortTaken. The tab unticks its box and re-enables
        // the port so another can be chosen.
        QVERIFY(waitForState(tab->service(), CatalogueServiceProcess::State::PortTaken));
        const QString said = child<QLabel>(*tab, "katalogStatusLabel")->text();
        QVERIFY2(said.contains(u"başka bir program tarafından kullanılıyor"_s), qPrintable(said));
        QVERIFY2(said.contains(QString::number(holder.serverPort())), qPrintable(said));
        // Not served, so not shown as served.
        QVERIFY(!child<QCheckBox>(*tab, "katalogServeBox")->isChecked());
        QVERIFY(child<QLabel>(*tab, "katalogAddressLabel")->text().isEmpty());
        QVERIFY(child<QLabel>(*tab, "katalogQrLabel")->pixmap().isNull());
        QVERIFY(child<QSpinBox>(*tab, "katalogPortEdit")->isEnabled());
    }

    void badListenAddressRefused()
    {
        auto tab = makeTab(freePort());
        child<QLineEdit>(*tab, "katalogListenEdit")->setText(u"sınıf bilgisayarı"_s);
        child<QCheckBox>(*tab, "katalogServeBox")->setChecked(true);
        // The address is refused before any start: the box unticks, the service stays Stopped and
        // no Settings.ini is written.
        QVERIFY(!child<QCheckBox>(*tab, "katalogServeBox")->isChecked());
        QCOMPARE(tab->service()->state(), CatalogueServiceProcess::State::Stopped);
        QVERIFY(child<QLabel>(*tab, "katalogStatusLabel")->text().contains(u"IP adresi değil"_s));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"Settings.ini"_s)));
    }

    void missingProgramSaid()
    {
        auto tab = makeTab(freePort());
        // A program path that doesn't exist makes the start fail.
        tab->service()->setProgram(m_dir->filePath(u"belvira-katalog-yok"_s));
        child<QCheckBox>(*tab, "katalogServeBox")->setChecked(true);
        QVERIFY(waitForState(tab->service(), CatalogueServiceProcess::State::Failed));
        QVERIFY(child<QLabel>(*tab, "katalogStatusLabel")->text().contains(u"başlatılamadı"_s));
        QVERIFY(!child<QCheckBox>(*tab, "katalogServeBox")->isChecked());
    }

    void startsWithProgramAndStopsAtExit()
    {
        const int port = freePort();
        {
            // The block saves and closes the ini before the window reads it.
            IniFile ini(m_dir->filePath(u"Settings.ini"_s));
            ini.writeBool(u"Katalog"_s, u"Acik"_s, true);
            ini.writeString(u"Katalog"_s, u"Adres"_s, u"127.0.0.1"_s);
            ini.writeInteger(u"Katalog"_s, u"Port"_s, port);
            QVERIFY(ini.save());
        }
        auto window = std::make_unique<SettingsWindow>(m_dir->path());
        CatalogueSettingsTab *tab = window->catalogueTab();
        QVERIFY(child<QCheckBox>(*tab, "katalogServeBox")->isChecked());
        // The window ticks the box from the ini but starts nothing. startIfOn starts it after the
        // program path is set.
        QCOMPARE(tab->service()->state(), CatalogueServiceProcess::State::Stopped);
        tab->service()->setProgram(QString::fromUtf8(BELVIRA_KATALOG));
        tab->startIfOn();
        QVERIFY(waitForState(tab->service(), CatalogueServiceProcess::State::Running));
        const qint64 pid = tab->service()->processId();
        QVERIFY(pid > 0 && !processGone(pid));
        // The settings window's own save keeps the section.
        QVERIFY(window->saveSettings());
        QCOMPARE(
            IniFile(m_dir->filePath(u"Settings.ini"_s)).readInteger(u"Katalog"_s, u"Port"_s, 0),
            port);
        window.reset(); // the program's exit
        QVERIFY(processGone(pid));
        QTcpServer again;
        // The port can be bound again once the program has stopped.
        QVERIFY(again.listen(QHostAddress::LocalHost, static_cast<quint16>(port)));
    }
};

QTEST_MAIN(TestCatalogueSettingsTab)
#include "test_cataloguesettingstab.moc"
