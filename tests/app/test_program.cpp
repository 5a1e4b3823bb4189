#include "appfixture.h"
#include "backupwindow.h"
#include "librarydata.h"
#include "logindialog.h"
#include "logindriver.h"
#include "program.h"
#include "schoolinfowindow.h"
#include "storeaddress.h"
#include "teststore.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

using namespace belvira;
using namespace Qt::StringLiterals;

class TestProgram : public QObject
{
    Q_OBJECT

    static QProcessEnvironment offscreen()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return env;
    }

private Q_SLOTS:
    void applicationSettings()
    {
        QCOMPARE(QApplication::applicationName(), u"Belvira"_s);
        QCOMPARE(QLocale().language(), QLocale::Turkish);
        QCOMPARE(QLocale().toString(QDate(2024, 1, 15), QLocale::ShortFormat), u"15.01.2024"_s);
        // Qt's own boxes speak Turkish.
        auto app = qobject_cast<Application *>(qApp);
        QVERIFY(app);
        QVERIFY(app->hasQtTranslations());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Evet"_s);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), u"&Hayır"_s);
    }

    void programTakesTheDataFolderOption()
    {
        QProcess program;
        program.setProcessEnvironment(offscreen());
        program.start(QString::fromUtf8(BELVIRA_BINARY), { u"--help"_s });
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QString::fromUtf8(program.readAllStandardOutput()).contains(u"--data-dir <DIR>"_s));
    }

    void programTellsItsVersion()
    {
        QProcess program;
        program.setProcessEnvironment(offscreen());
        program.start(QString::fromUtf8(BELVIRA_BINARY), { u"--version"_s });
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), u"Belvira 1.2"_s);
    }

    // What the package test sees from outside: on an empty folder the first-start box, then
    // the login dialog, whose Cancel ends the program normally.
    void programReportsItsWindowsWhenAsked()
    {
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment env = offscreen();
        env.insert(u"BELVIRA_REPORT_WINDOWS"_s, u"1"_s);
        program.setProcessEnvironment(env);
        program.start(QString::fromUtf8(BELVIRA_BINARY), { u"--data-dir"_s, dir.path() });
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QStringList windows = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n');
        windows = windows.filter(QRegularExpression(u"^window: "_s));
        QCOMPARE(windows, (QStringList { u"window: QMessageBox"_s, u"window: TLoginForm"_s }));
        QVERIFY(QFile::exists(dir.filePath(u"Data.mdb"_s)));
        QVERIFY(QFile::exists(dir.filePath(u"User.dat"_s)));
    }

    void emptyDataFolderOptionIsRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << u"   "_s;
    }
    void emptyDataFolderOptionIsRefused()
    {
        // A script with an unset variable: the default folder must not be taken instead.
        QFETCH(QString, value);
        QTemporaryDir home;
        QProcess program;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_DATA_HOME"_s, home.path());
        program.setProcessEnvironment(env);
        program.start(QString::fromUtf8(BELVIRA_BINARY), { u"--data-dir"_s, value });
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(program.exitCode() != 0);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(said.contains(u"--data-dir boş"_s), qPrintable(said));
        QVERIFY(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void startCreatesTheDatabaseInTheDataFolder()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        const QString folder = dir.filePath(u"yeni/klasör"_s); // not there yet
        test::whenLoginDialogShown(
            [](LoginDialog &d) { test::typeLogin(d, u"Admin"_s, u"Vorek"_s); });
        auto window = Program::start(folder);
        QVERIFY(window);
        QVERIFY(QFile::exists(QDir(folder).filePath(u"Data.mdb"_s)));
        QVERIFY(window->isVisible());
        QVERIFY(window->isMaximized());
        QCOMPARE(window->dataFolder(), QDir(folder).absolutePath());
        QVERIFY(window->data().query1().isActive());
        // The first start's box, then the greeting after the login.
        QCOMPARE(dialogs.texts(),
            QStringList({ u"Yeni Giriş:\n\nKullanıcı Adı : Admin\nŞifre : Vorek\n\n"
                          u"Kullanıcı yetkilerini ayarlayın"_s,
                u"Kullanıcı adı ve şifresi doğrulandı. Giriş başarılı."_s }));
    }

    void anEmptiedUserStoreIsAskedAboutNotRebuilt_data()
    {
        QTest::addColumn<bool>("rebuild");
        QTest::newRow("quit") << false;
        QTest::newRow("rebuild") << true;
    }
    void anEmptiedUserStoreIsAskedAboutNotRebuilt()
    {
        QFETCH(bool, rebuild);
        QTemporaryDir dir;
        {
            QFile users(dir.filePath(u"User.dat"_s)); // emptied by a full disk, say
            QVERIFY(users.open(QIODevice::WriteOnly));
        }
        test::ScriptedDialogs dialogs;
        dialogs.answer(rebuild ? QMessageBox::Yes : QMessageBox::No);
        test::whenLoginDialogShown(
            [](LoginDialog &d) { test::typeLogin(d, u"Admin"_s, u"Vorek"_s); });
        int exitCode = 0;
        auto window = Program::start(dir.path(), &exitCode);
        QVERIFY(dialogs.shown().first().text.contains(u"User.dat boş (0 bayt)"_s));
        if (!rebuild) {
            QVERIFY(!window);
            QVERIFY(exitCode != 0);
            QCOMPARE(dialogs.shown().size(), 1);
            QCOMPARE(QFileInfo(dir.filePath(u"User.dat"_s)).size(), qint64(0));
            return;
        }
        QVERIFY(window);
        // Only now the first administrator, announced as at a first start.
        QCOMPARE(dialogs.shown().size(), 3);
        QVERIFY(dialogs.shown().at(1).text.startsWith(u"Yeni Giriş:"_s));
        QCOMPARE(QDir(dir.path()).entryList({ u"User.dat.bozuk-*"_s }).size(), 1);
    }

    void runWindowsAreCreatedInOrder()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        test::whenLoginDialogShown(
            [](LoginDialog &d) { test::typeLogin(d, u"Admin"_s, u"Vorek"_s); });
        auto window = Program::start(dir.path());
        QVERIFY(window);
        QStringList created;
        for (QObject *child : window->children()) {
            if (auto dialog = qobject_cast<QDialog *>(child)) {
                created.append(dialog->objectName() + u"|"_s + dialog->windowTitle());
                QVERIFY(dialog->isWindow());
                QVERIFY(!dialog->isVisible()); // shown only when needed
            }
        }
        const QStringList expected = {
            u"TForm2|Kayıt Ekle / Düzenle"_s,
            u"TForm3|Okul / Sınıf Bilgileri"_s,
            u"TAyarFrm|Genel Ayarlar"_s,
            u"TForm5|Üye Ekle / Düzenle"_s,
            u"TForm6| Üye Hakkında Görüşler"_s,
            u"TFrmTamir|Veritabanı Bakım ve Onarımı"_s,
            u"TFrmYedek| Veritabanı Yedekleme Sihirbazı"_s,
        };
        QCOMPARE(created, expected);
        const RunWindows &run = window->runWindows();
        QCOMPARE(run.schoolInfo->objectName(), u"TForm3"_s);
        QCOMPARE(run.backup->objectName(), u"TFrmYedek"_s);
    }

    void databaseOptionRefusesAPasswordOrABadAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("said");
        QTest::newRow("password in the address")
            << u"postgresql://ali:gizli@okul-sunucu/kitaplik"_s << u"Parola adreste verilmez"_s;
        QTest::newRow("not a PostgreSQL address")
            << u"mysql://okul-sunucu/kitaplik"_s << u"biçiminde olmalı"_s;
        QTest::newRow("no database") << u"postgresql://okul-sunucu"_s << u"veritabanının adı yok"_s;
    }
    void databaseOptionRefusesAPasswordOrABadAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, said);
        QTemporaryDir home;
        QProcess program;
        auto env = offscreen();
        env.insert(u"XDG_DATA_HOME"_s, home.path());
        program.setProcessEnvironment(env);
        program.start(QString::fromUtf8(BELVIRA_BINARY), { u"--database"_s, url });
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        const QString text = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(text.contains(said), qPrintable(text));
        // Nothing was started: no data folder was made.
        QVERIFY(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void anUnreachableServerAtStartOffersRetryOrTheFiles_data()
    {
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<bool>("started");
        QTest::newRow("quit") << QList<QMessageBox::StandardButton> { QMessageBox::Cancel }
                              << false;
        QTest::newRow("the files")
            << QList<QMessageBox::StandardButton> { QMessageBox::No } << true;
        QTest::newRow("retry, then the files")
            << QList<QMessageBox::StandardButton> { QMessageBox::Yes, QMessageBox::No } << true;
    }
    void anUnreachableServerAtStartOffersRetryOrTheFiles()
    {
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(bool, started);
        if (test::onTestServer())
            QSKIP("starts on the data folder's files");
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        for (const auto answer : answers)
            dialogs.answer(answer);
        test::whenLoginDialogShown(
            [](LoginDialog &d) { test::typeLogin(d, u"Admin"_s, u"Vorek"_s); });
        StoreAddress down;
        down.kind = StoreAddress::Kind::Server;
        down.host = u"127.0.0.1"_s;
        down.port = 1; // nothing listens there
        down.database = u"kitaplik"_s;
        int exitCode = -1;
        auto window = Program::start(dir.path(), &exitCode, down);
        QCOMPARE(bool(window), started);
        // One box per attempt, naming the server and the reason, with the three choices.
        QCOMPARE(dialogs.shown().size(), answers.size() + (started ? 2 : 0));
        for (int i = 0; i < answers.size(); ++i) {
            const auto box = dialogs.shown().at(i);
            QCOMPARE(box.icon, Dialogs::Icon::Critical);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QVERIFY2(box.text.contains(down.displayName()), qPrintable(box.text));
            QVERIFY2(box.text.contains(u"Sunucu çalışmıyor"_s), qPrintable(box.text));
        }
        QCOMPARE(QFile::exists(dir.filePath(u"Data.mdb"_s)), started);
        if (!started) {
            QCOMPARE(exitCode, 0);
            return;
        }
        QVERIFY(!window->data().connection().isServer());
        QVERIFY(!window->windowTitle().contains(u"Sunucu"_s));
    }

    void startOnTheServerNamesItInTheCaption()
    {
        if (!test::onTestServer())
            QSKIP("needs a PostgreSQL test server (BELVIRA_TEST_SERVER)");
        test::TestStore store;
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        test::whenLoginDialogShown(
            [](LoginDialog &d) { test::typeLogin(d, u"Admin"_s, u"Vorek"_s); });
        auto window = Program::start(dir.path(), nullptr, store.address());
        QVERIFY(window);
        QVERIFY(window->data().connection().isServer());
        QVERIFY2(window->windowTitle().contains(u"[Sunucu: "_s + store.address().displayName()),
            qPrintable(window->windowTitle()));
        // The first start's box on the server, as on a new data folder; no file was made.
        QVERIFY(dialogs.texts().first().startsWith(u"Yeni Giriş:"_s));
        QVERIFY(!QFile::exists(dir.filePath(u"Data.mdb"_s)));
        QVERIFY(!QFile::exists(dir.filePath(u"User.dat"_s)));
    }

    void startFailsWithAMessage_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("folder path runs through a file") << u"folder"_s;
        QTest::newRow("Data.mdb is no database") << u"database"_s;
    }
    void startFailsWithAMessage()
    {
        QFETCH(QString, obstacle);
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        QString folder;
        if (obstacle == u"folder"_s) {
            QFile blocker(dir.filePath(u"dosya"_s));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder = dir.filePath(u"dosya/veri"_s);
        } else {
            QFile junk(dir.filePath(u"Data.mdb"_s));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(4096, 'x'));
            folder = dir.path();
        }
        const int windowsBefore = QApplication::topLevelWidgets().size();
        auto window = Program::start(folder);
        QVERIFY(!window);
        QCOMPARE(dialogs.shown().size(), 1);
        const auto box = dialogs.shown().first();
        QCOMPARE(box.icon, Dialogs::Icon::Critical);
        QCOMPARE(box.buttons, QMessageBox::Ok);
        QVERIFY(box.text.startsWith(u"Belvira başlatılamadı"_s));
        // The store's own words follow, for whoever has to fix it.
        QVERIFY(!box.text.section(u"\n\n"_s, 1).trimmed().isEmpty());
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    }
};

BELVIRA_APP_TEST_MAIN(TestProgram)
#include "test_program.moc"
