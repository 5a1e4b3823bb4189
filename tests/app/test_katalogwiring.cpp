// The students' catalogue runs with the program: started at start when the teacher turned it on,
// ended when the program closes.

#include "appfixture.h"
#include "catalogueserviceprocess.h"
#include "cataloguesettingstab.h"
#include "inifile.h"
#include "settingswindow.h"
#include "startupwindows.h"
#include "testlogin.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <cerrno>
#include <csignal>

using namespace belvira;
using namespace belvira::test;
using namespace Qt::StringLiterals;

// Checks that the students' catalogue process follows the catalogue settings and the main window's
// life. The start test saves settings that turn the catalogue on at a free port, opens a second
// window on that folder, waits until the service runs and checks that its process is alive. It
// then closes the window and checks that the process is gone and the port is free again. The other
// test checks that with the fixture's settings no process is started.
class TestKatalogWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The program finds belvira-katalog beside itself or on PATH, as an installed one does.
        const QString folder = QFileInfo(QString::fromUtf8(BELVIRA_KATALOG)).absolutePath();
        // Putting the built belvira-katalog's folder first on PATH makes it win over any other
        // copy on PATH.
        qputenv("PATH", (folder + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    }

    void startsWithTheProgramAndEndsWithIt()
    {
        AppFixture f(false);
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // Listening on port 0 makes the system choose a free port. Closing the probe leaves that
        // port for the service.
        const quint16 port = probe.serverPort();
        probe.close();
        {
            IniFile ini(QDir(f.folder()).filePath(SettingsWindow::fileName()));
            ini.writeBool(u"Katalog"_s, u"Acik"_s, true);
            ini.writeString(u"Katalog"_s, u"Adres"_s, u"127.0.0.1"_s);
            ini.writeInteger(u"Katalog"_s, u"Port"_s, port);
            QVERIFY(ini.save());
        }
        // A second window on the fixture's folder starts with the settings just saved.
        MainWindow next(f.folder());
        QVERIFY(logIn(next));
        next.setRunWindows(StartupWindows::createAll(next));
        CatalogueServiceProcess *service = next.runWindows().settings->catalogueTab()->service();
        QVERIFY(QTest::qWaitFor(
            [&] { return service->state() == CatalogueServiceProcess::State::Running; }, 20000));
        const qint64 pid = service->processId();
        QVERIFY(pid > 0);
        // Signal 0 sends nothing. It only checks that a process with that id exists.
        QVERIFY(::kill(static_cast<pid_t>(pid), 0) == 0);

        // The close asks a question, and Yes lets it go on.
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(next.close());
        QCOMPARE(service->state(), CatalogueServiceProcess::State::Stopped);
        // ESRCH means no process with that id is left.
        QVERIFY(::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH);
        QTcpServer again;
        // Binding the same port again shows that the service gave it up.
        QVERIFY(again.listen(QHostAddress::LocalHost, port));
    }

    void offStartsNothing()
    {
        // Here the settings are left as the fixture makes them, with no catalogue turned on.
        AppFixture f;
        CatalogueServiceProcess *service
            = f.window().runWindows().settings->catalogueTab()->service();
        QCOMPARE(service->state(), CatalogueServiceProcess::State::Stopped);
        QCOMPARE(service->processId(), 0);
    }
};

BELVIRA_APP_TEST_MAIN(TestKatalogWiring)
#include "test_katalogwiring.moc"
