// The main window's side of the login: the login at start, the greeting and its last-login
// lookup, the log lines, the change of user and unhandled errors in the event log.
#include "appfixture.h"
#include "connection.h"
#include "dataset.h"
#include "errorguard.h"
#include "librarydata.h"
#include "logindialog.h"
#include "logindriver.h"
#include "mainmenu.h"
#include "page.h"
#include "program.h"
#include "testdata.h"
#include "testlogin.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QSqlQuery>

using namespace belvira;
using namespace belvira::test;
using namespace Qt::StringLiterals;

namespace {
// The first-start message names the first administrator's login and password, which later steps
// type to log in.
const QString kFirstStart
    = "Yeni Giriş:\n\nKullanıcı Adı : Admin\nŞifre : Vorek\n\nKullanıcı yetkilerini ayarlayın";
const QString kVerified = "Kullanıcı adı ve şifresi doğrulandı. Giriş başarılı.";

QString userDat(const QString &folder)
{
    return QDir(folder).filePath("User.dat");
}

/** The log's lines as "id|level|message", oldest first. */
QStringList logLines(MainWindow &window)
{
    // Ordering by the dialect's row id name gives insertion order, so the last line is the latest
    // entry.
    Connection &users = window.userControl().store()->connection();
    QSqlQuery q = users.query(
        "SELECT IdUser, Nivel, MSG FROM UCLog ORDER BY " + users.dialect().rowIdName());
    QStringList lines;
    while (q.next())
        lines.append(
            q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString());
    return lines;
}

/** Switches the event log on, as a host may. */
void logOn(MainWindow &window)
{
    // The switch and the log viewer's entry are both set, and the entry is taken from the window's
    // own menu.
    AccessSettings &s = window.userControl().settings();
    s.logActive = true;
    s.logViewerEntry = window.mainMenu()->entry("LogViewer1");
}

LoginOutcome logInDirectly(MainWindow &window, const QString &login, const QString &password)
{
    // This skips the login dialog; a failed check is returned as Cancelled, so one call makes
    // exactly one attempt.
    return window.logIn([&](UserControl &c) {
        return c.checkLogin(login, password) ? LoginOutcome::LoggedIn : LoginOutcome::Cancelled;
    });
}
} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startAsksForTheLogin()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        whenLoginDialogShown([](LoginDialog &d) {
            typeLogin(d, "Admin", "yanlış");
            // The capital dotted İ in "ADMİN" still finds the stored "Admin", so matching ignores
            // case with Turkish letters too.
            typeLogin(d, "ADMİN", "Vorek");
        });
        int exitCode = -1;
        auto window = Program::start(dir.path(), &exitCode);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->userControl().currentUser().login, u"Admin"_s);
        QCOMPARE(dialogs.texts(),
            QStringList({ kFirstStart, "Geçeriz kullanıcı şifresi !", kVerified }));
        QCOMPARE(dialogs.beeps(), 0); // no log table: no earlier login, and no error
        QVERIFY(QFile::exists(userDat(dir.path())));
        // The first administrator may only manage users until someone grants more.
        QVERIFY(!window->command("KayitEkle")->isEnabled());
        QVERIFY(window->mainMenu()->entry("Cadastrodeusuarios1")->isEnabled());
    }

    void cancelEndsTheStart_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("İptal") << false;
    }
    void cancelEndsTheStart()
    {
        QFETCH(bool, escape);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        whenLoginDialogShown([&](LoginDialog &d) {
            QVERIFY(!d.close()); // nobody in yet: the close box does nothing
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.findChild<QWidget *>("BtCancela"), Qt::LeftButton);
        });
        const int windowsBefore = QApplication::topLevelWidgets().size();
        int exitCode = -1;
        QVERIFY(!Program::start(dir.path(), &exitCode));
        // A cancelled start is not a failure: the exit code is 0, and no top-level widget is left
        // behind.
        QCOMPARE(exitCode, 0);
        QCOMPARE(dialogs.texts(), QStringList { kFirstStart });
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    }

    void failedUpgradeEndsTheStart()
    {
        QTemporaryDir dir;
        {
            Connection c;
            c.openSqlite(userDat(dir.path()), {});
            c.exec("CREATE TABLE eski (IdUser INTEGER, Nome TEXT)");
            // Making UCCadUser a view means adding the missing column to it fails, since SQLite
            // cannot alter a view. That failure must end the start with exit code 1 and one
            // message.
            c.exec("CREATE VIEW UCCadUser AS SELECT IdUser, Nome FROM eski");
        }
        ScriptedDialogs dialogs;
        int exitCode = -1;
        QVERIFY(!Program::start(dir.path(), &exitCode));
        QCOMPARE(exitCode, 1);
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(dialogs.lastText().startsWith("Não foi possível criar campo Tipo char(1)"));
    }

    void greeting_data()
    {
        QTest::addColumn<bool>("log");
        QTest::addColumn<QStringList>("earlier"); // lines "id|stamp|message" already in the log
        QTest::addColumn<QString>("greeting");
        // This is the log line written on a successful login, with the user's login and name.
        const QString admin = "Giriş yapan Kullanıcı: \"Admin\" İsim: \"Ornak\"";
        QTest::newRow("no log table") << false << QStringList() << kVerified;
        QTest::newRow("log on, first login") << true << QStringList() << kVerified;
        // In this row the log holds id 1's logins of 2005 and 2006, a failed login in 2007, and a
        // 2008 line under id 2 and another name. Only id 1's successful logins count; the latest,
        // 20061208093005, becomes 08/12/2006 09:30 with the seconds dropped.
        QTest::newRow("log on, earlier logins")
            << true
            << QStringList { "1|20051231235959|" + admin, "1|20061208093005|" + admin,
                   "1|20070101000000|Hatalı kullanıcı girişi: \"Admin\"   şifre: \"******\"",
                   "2|20080101000000|Giriş yapan Kullanıcı: \"Admin\" İsim: \"Başka\"" }
            << "Sizin son girişiniz 08/12/2006 09:30";
    }
    void greeting()
    {
        QFETCH(bool, log);
        QFETCH(QStringList, earlier);
        QFETCH(QString, greeting);
        AppFixture f(false);
        MainWindow &w = f.window();
        if (log) {
            logOn(w);
            // The first login creates UCLog; its line is then deleted so that only the scripted
            // lines remain.
            QCOMPARE(logInDirectly(w, "Admin", "Vorek"), LoginOutcome::LoggedIn); // creates UCLog
            w.userControl().store()->connection().exec("DELETE FROM UCLog");
            for (const QString &line : earlier) {
                const QStringList p = line.split('|');
                // Here appendLog is given the id, message, stamp and level 0, in that order.
                w.userControl().store()->appendLog(p[0].toInt(), p[2], p[1], 0);
            }
        }
        f.dialogs().clear();
        // Logging in as lower-case "admin" reaches the same user.
        QCOMPARE(logInDirectly(w, "admin", "Vorek"), LoginOutcome::LoggedIn);
        QCOMPARE(f.dialogs().texts(), QStringList { greeting });
        QCOMPARE(f.dialogs().shown().first().icon, Dialogs::Icon::Information);
        QCOMPARE(f.dialogs().beeps(), 0);
        if (log) {
            // The log has one line more, at level 0, carrying the stored user's name.
            QCOMPARE(logLines(w).size(), earlier.size() + 1);
            QCOMPARE(logLines(w).last(), "1|0|Giriş yapan Kullanıcı: \"Admin\" İsim: \"Ornak\"");
        } else {
            QVERIFY(!w.userControl().store()->hasLogTable());
        }
    }

    void failedLoginLineHidesThePassword()
    {
        AppFixture f(false);
        logOn(f.window());
        // An apostrophe in the login must reach the log as typed, while the password is replaced
        // by asterisks.
        QCOMPARE(logInDirectly(f.window(), "O'Brien", "gizli1"), LoginOutcome::Cancelled);
        QCOMPARE(logLines(f.window()).last(),
            "1|0|Hatalı kullanıcı girişi: \"O'Brien\"   şifre: \"******\"");
        QVERIFY(!logLines(f.window()).join('\n').contains("gizli1"));
    }

    void changeOfUserKeepsThePageAndItsData()
    {
        AppFixture f;
        for (int i = 1; i <= 3; ++i)
            insertBook(f.window().data().connection(), "Liste", fullBook(i));
        f.start();
        f.click(f.find<QWidget>("BtnMenu1"));
        Dataset &books = f.window().data().query1();
        QCOMPARE(books.recordCount(), 3);
        // Record 2 of 3 on the book list page is what the change of user must keep.
        books.setRecNo(2);
        Page *page = f.window().visiblePage();
        QVERIFY(page);
        UserStore &store = *f.window().userControl().store();
        UserRow ayse;
        ayse.id = store.nextId();
        ayse.name = "Ayşe";
        ayse.login = "ayşe";
        // The password is stored in the form the window's own user control produces, which is what
        // checkLogin compares against.
        ayse.storedPassword = f.window().userControl().encryptPassword("kitap");
        store.insertUser(ayse);
        store.replaceRights(ayse.id, { "Segurana1", "Logoff1" });
        QAction *logoff = f.window().mainMenu()->entry("Logoff1");
        QSignalSpy ending(&f.window(), &MainWindow::programEnding);

        // The close box keeps the user; so does a wrong password.
        whenLoginDialogShown([](LoginDialog &d) {
            typeLogin(d, "ayşe", "yanlış");
            QVERIFY(d.close());
        });
        // Disabled by hand, so that its re-enabling below shows that closing the dialog applied
        // user 1's rights again.
        f.window().command("KayitSil")->setEnabled(false);
        logoff->trigger();
        QCOMPARE(f.window().userControl().currentUser().id, 1);
        QVERIFY(f.window().command("KayitSil")->isEnabled()); // the rights were applied again

        // The upper-case AYŞE with Ş matches the stored "ayşe".
        whenLoginDialogShown([](LoginDialog &d) { typeLogin(d, "AYŞE", "kitap"); });
        logoff->trigger();
        QCOMPARE(f.window().userControl().currentUser().name, u"Ayşe"_s);
        // Only the wrong password's message and the success message appear; closing the dialog
        // with the close box showed nothing.
        QCOMPARE(f.dialogs().texts(), QStringList({ "Geçeriz kullanıcı şifresi !", kVerified }));
        QCOMPARE(f.window().visiblePage(), page);
        QVERIFY(books.isActive());
        QCOMPARE(books.recordCount(), 3);
        QCOMPARE(books.recNo(), 2);
        // programEnding was not emitted, so a completed change of user does not end the program.
        QCOMPARE(ending.size(), 0);

        // Cancel ends the program, also on a change of user.
        whenLoginDialogShown([](LoginDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
        logoff->trigger();
        QCOMPARE(ending.size(), 1);
        // After the program ends this way, Belvira.ini is in the folder.
        QVERIFY(QFile::exists(QDir(f.folder()).filePath("Belvira.ini")));
    }

    void logSwitchInSettingsTurnsTheLogOnAtStart()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        {
            QFile ini(QDir(dir.path()).filePath("Settings.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // The file is written as raw bytes with CR LF line ends; Etkin=1 in this section must
            // switch the log on at start.
            ini.write("[K\xFCt\xFCk]\r\nEtkin=1\r\n");
        }
        MainWindow w(dir.path());
        // Rights::Stored applies the rights kept in the store, where LogViewer1 must have been
        // granted to user 1.
        QVERIFY(logIn(w, "Admin", "Vorek", Rights::Stored));
        QVERIFY(w.userControl().store()->hasLogTable());
        QVERIFY(w.userControl().store()->rights(1).contains("LogViewer1"));
        QCOMPARE(
            logLines(w), QStringList { "1|0|Giriş yapan Kullanıcı: \"Admin\" İsim: \"Ornak\"" });
    }

    void logStaysOffByDefault()
    {
        AppFixture f(false);
        // An unhandled error while the log is off must not create the log table.
        handleUnhandledError("hata");
        QVERIFY(!f.window().userControl().settings().logActive);
        QVERIFY(!f.window().userControl().store()->hasLogTable());
    }

    void changeOfUserAndErrorsAreLogged()
    {
        AppFixture f(false);
        logOn(f.window());
        QVERIFY(logIn(f.window())); // creates the log table
        f.window().userControl().store()->connection().exec("DELETE FROM UCLog");
        // Closing the dialog keeps the user, yet a logoff line is still written at level 0.
        whenLoginDialogShown([](LoginDialog &d) { QVERIFY(d.close()); });
        f.window().mainMenu()->entry("Logoff1")->trigger();
        handleUnhandledError("disk dolu");
        QCOMPARE(
            logLines(f.window()), QStringList({ "1|0|Çıkış Yapan Kullanıcı", "1|3|disk dolu" }));
        // The one beep comes from the unhandled error.
        QCOMPARE(f.dialogs().beeps(), 1);
    }
};

BELVIRA_APP_TEST_MAIN(TestLogin)
#include "test_login.moc"
