// The mail notices of the access control, sent to a real mail server: a user added or
// changed, a password reset by a supervisor or changed by its owner, and a forgotten password
// asked for from the login dialog; failures go to the event log and the action goes on.
#include "accessfixture.h"
#include "logindialog.h"
#include "logindriver.h"
#include "mailusercontrol.h"
#include "modalwindow.h"
#include "passwordchangewindow.h"
#include "smtptestserver.h"
#include "userlistwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace belvira;
using namespace belvira::test;
using namespace std::chrono_literals;

namespace {
// Splitting at '|' gives one template line per placeholder, so each expected body below shows
// position by position how every placeholder was filled. Every expected row keeps :NOME as it
// stands, which pins that only the exact lower-case spelling is replaced.
const QString kTemplate = ":nome|:NOME|:login|:senha|:email|:perfil";

// Writes the row straight into the store, past the windows. The password "eski" goes in through
// the control's own encryption, so checkLogin(login, "eski") succeeds and "eski" comes back in the
// :senha slot of the change and forgotten notices.
void addUser(AccessFixture &f, int id, const QString &name, const QString &login,
    const QString &email, int profile = 0)
{
    UserRow u;
    u.id = id;
    u.name = name;
    u.login = login;
    u.storedPassword = f.control().encryptPassword("eski");
    u.email = email;
    u.profile = profile;
    f.store().insertUser(u);
}

// Looks for the login in column 1 of the grid and selects the first matching row; returns false
// when no row matches, which callers turn into a failed QVERIFY. The window must have a grid named
// DBGrid1, since the findChild result is used directly.
bool selectRow(QDialog &list, const QString &login)
{
    auto grid = list.findChild<QTableWidget *>("DBGrid1");
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 1)->text() == login) {
            grid->selectRow(r);
            return true;
        }
    }
    return false;
}

/** The event log's lines at level 2. */
QStringList warnings(AccessFixture &f)
{
    // Only level 2 lines are read, and they come back sorted by their Data stamp.
    // failedSendIsLoggedAndTheActionGoesOn compares the result with a one-element list, so a
    // second level 2 line would fail it just as a missing one would.
    QSqlQuery q = f.connection().query("SELECT MSG FROM UCLog WHERE Nivel = 2 ORDER BY Data");
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    return lines;
}

// Each value is one path through the windows that can send a notice; run() turns it into the
// clicks and typed text a user would give.
enum class Action { Add, Change, Reset, OwnChange, Forgotten };
} // namespace

// Needed so Action can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Action)

class TestMailNotices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The SMTP test server is started once for all test functions; init() only empties its
    // received messages.
    void initTestCase() { QVERIFY(m_server.start()); }
    void init();
    void cleanup();
    void eachNoticeFillsItsTemplate_data();
    void eachNoticeFillsItsTemplate();
    void inactiveOrDetachedSendsNothing_data();
    void inactiveOrDetachedSendsNothing();
    void failedSendIsLoggedAndTheActionGoesOn_data();
    void failedSendIsLoggedAndTheActionGoesOn();
    void forgottenPasswordLink();
    void forgottenPasswordForUnknownLoginDoesNothing();
    void forgottenPasswordFailsSilently();

private:
    /** Runs action as the user would; the server has the notice afterwards. */
    void run(Action action);
    /** Opens the login dialog, runs action on it, then closes it (keeping the user). */
    void onLoginDialog(const std::function<void(LoginDialog &)> &action);

    ::test::SmtpTestServer m_server;
    std::unique_ptr<AccessFixture> f;
    // Owned here and passed to the control as a raw pointer, so it must outlive every use the
    // control makes of it; cleanup() keeps that order.
    std::unique_ptr<MailUserControl> m_mail;
    // Kept between calls so a test can change one field and apply it again with setSettings
    // without rebuilding the rest.
    MailSettings m_settings;
};

void TestMailNotices::init()
{
    m_server.clear();
    f = std::make_unique<AccessFixture>();
    // Must be set before prepare(): the log table is only created while the log is on, and the
    // failure tests read their warnings from it.
    f->control().settings().logActive = true;
    f->prepare();
    // Profile 5 is the profile "ayse" gets below, so the added and changed notices have a profile
    // name for :perfil.
    f->store().insertProfile(5, "Öğrenci");
    addUser(*f, 6, "Ayşe Işık", "ayse", "ayse@okul.tr", 5);
    // Admin stays logged in for the whole test, which is why closing the login dialog later gives
    // KeptPrevious. The texts are cleared afterwards so later checks of the dialogs see only what
    // the test itself caused.
    QVERIFY(f->control().checkLogin("Admin", "Vorek"));
    f->dialogs().clear();

    // Reset on every test because several tests change the port, the texts or the active flags.
    m_settings = MailSettings();
    m_settings.attached = true;
    m_settings.server = "127.0.0.1";
    m_settings.port = m_server.port();
    m_settings.senderName = "Sınıf Kütüphanesi";
    m_settings.senderAddress = "kutuphane@okul.tr";
    // Every notice gets the same subject and body, so the data rows tell the notices apart only by
    // recipient and by the values filled in.
    for (MailNoticeText &n : m_settings.notices) {
        n.subject = "Konu :nome";
        n.body = kTemplate.split('|');
    }
    m_mail = std::make_unique<MailUserControl>();
    m_mail->setSettings(m_settings);
    // Keeps the server-down and closed-port cases to a bounded wait.
    m_mail->setTimeout(3s);
    f->control().setMailUserControl(m_mail.get());
}

void TestMailNotices::cleanup()
{
    // The fixture, and with it the control holding the raw m_mail pointer, goes first, so the
    // control never outlives the mail control it points to.
    f.reset();
    m_mail.reset();
}

void TestMailNotices::onLoginDialog(const std::function<void(LoginDialog &)> &action)
{
    bool ran = false;
    // The handler has to be registered before showLoginDialog, because that call does not return
    // until the dialog closes; the handler runs the action and then closes the dialog itself.
    whenLoginDialogShown([&](LoginDialog &d) {
        action(d);
        ran = true;
        d.close(); // someone is logged in: the close box keeps that user
    });
    // With Admin still logged in, closing the dialog keeps that session, so the outcome is
    // KeptPrevious and not a new login.
    QCOMPARE(f->control().showLoginDialog(nullptr), LoginOutcome::KeptPrevious);
    // Fails the test if the dialog never appeared and the action never ran.
    QVERIFY(ran);
}

void TestMailNotices::run(Action action)
{
    // The row handler is left empty; the tests drive the window only through its buttons.
    UserListWindow list(f->control(), [](const UserRow &) {});
    switch (action) {
    case Action::Add:
        // Queued before the click because the add path asks for the password through the fixture's
        // input dialog; "gizli1" then shows up in the :senha slot of the "user added" row.
        f->dialogs().answerInput("gizli1");
        // Registered before the click that opens the editor as a modal window; the handler fills
        // the fields and saves, which closes it.
        whenModal("TIncUserForm", [](QWidget *editor) {
            child<QLineEdit>(editor, "EditNome")->setText("Çağrı Öz");
            child<QLineEdit>(editor, "EditLogin")->setText("cagri");
            child<QLineEdit>(editor, "EditEmail")->setText("cagri@okul.tr");
            // The profile inserted in init(), so the added notice carries "Öğrenci" in :perfil.
            child<QComboBox>(editor, "ComboPerfil")->setCurrentText("Öğrenci");
            child<QPushButton>(editor, "btGravar")->click();
        });
        child<QPushButton>(&list, "btAdic")->click();
        break;
    case Action::Change:
        // Only the name is edited, so the changed notice shows the new name while :senha still
        // carries the stored password "eski".
        QVERIFY(selectRow(list, "ayse"));
        whenModal("TIncUserForm", [](QWidget *editor) {
            child<QLineEdit>(editor, "EditNome")->setText("Ayşe Nur Işık");
            child<QPushButton>(editor, "btGravar")->click();
        });
        child<QPushButton>(&list, "BtAlt")->click();
        break;
    case Action::Reset:
        QVERIFY(selectRow(list, "ayse"));
        // The new password for the reset is answered through the same input queue as in Add.
        f->dialogs().answerInput("yeni1");
        child<QPushButton>(&list, "BtPass")->click();
        break;
    case Action::OwnChange: {
        // Logging in as ayse makes the change window work on her account, so the notice goes to
        // her and not to Admin.
        QVERIFY(f->control().checkLogin("ayse", "eski"));
        PasswordChangeWindow w(f->control());
        w.findChild<QLineEdit *>("EditAtu")->setText("eski");
        w.findChild<QLineEdit *>("EditNova")->setText("Kalem42");
        w.findChild<QLineEdit *>("EditConfirma")->setText("Kalem42");
        w.findChild<QPushButton *>("btGrava")->click();
        break;
    }
    case Action::Forgotten:
        onLoginDialog([](LoginDialog &d) {
            // Typed in upper case while the stored login is "ayse"; the expected recipient shows
            // that the login is looked up without regard to letter case.
            QTest::keyClicks(child<QLineEdit>(&d, "EditUsuario"), "AYSE");
            QTest::mouseClick(child<QLabel>(&d, "lbEsqueci"), Qt::LeftButton);
        });
        break;
    }
}

void TestMailNotices::eachNoticeFillsItsTemplate_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("body");
    QTest::newRow("user added") << Action::Add << "Çağrı Öz <cagri@okul.tr>"
                                << "Çağrı Öz|:NOME|cagri|gizli1|cagri@okul.tr|Öğrenci";
    QTest::newRow("user changed") << Action::Change << "Ayşe Nur Işık <ayse@okul.tr>"
                                  << "Ayşe Nur Işık|:NOME|ayse|eski|ayse@okul.tr|Öğrenci";
    QTest::newRow("password reset") << Action::Reset << "Ayşe Işık <ayse@okul.tr>"
                                    << "Ayşe Işık|:NOME|ayse|yeni1|ayse@okul.tr|";
    QTest::newRow("own password changed") << Action::OwnChange << "Ayşe Işık <ayse@okul.tr>"
                                          << "Ayşe Işık|:NOME|ayse|Kalem42|ayse@okul.tr|";
    QTest::newRow("forgotten password") << Action::Forgotten << "Ayşe Işık <ayse@okul.tr>"
                                        << "Ayşe Işık|:NOME|ayse|eski|ayse@okul.tr|";
}

void TestMailNotices::eachNoticeFillsItsTemplate()
{
    QFETCH(Action, action);
    QFETCH(QString, to);
    QFETCH(QString, body);
    run(action);
    // The count is compared separately, so a second notice for one action fails the test as well.
    const QList<QJsonObject> got = m_server.messages(1);
    QCOMPARE(got.size(), 1);
    const QJsonObject m = got.first();
    QCOMPARE(m["from"].toString(), "Sınıf Kütüphanesi <kutuphane@okul.tr>");
    QCOMPARE(m["to"].toString(), to);
    QCOMPARE(m["subject"].toString(), "Konu :nome"); // the subject is sent as it stands
    // The received body's CRLF line ends are turned into LF and the lines joined with '|', giving
    // the same form as the data column.
    QCOMPARE(m["body"].toString().replace("\r\n", "\n").split('\n').join('|'), body);
    // A successful send leaves no level 2 line in the event log.
    QVERIFY(warnings(*f).isEmpty());
    // The action itself was carried out.
    if (action == Action::Reset || action == Action::OwnChange) {
        // The notice was sent, and the new password also works for logging in.
        const QString password = action == Action::Reset ? "yeni1" : "Kalem42";
        QVERIFY(f->control().checkLogin("ayse", password));
    }
}

void TestMailNotices::inactiveOrDetachedSendsNothing_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("detached");
    // Forgotten is not in this list; with its notice off or no mail control attached its link is
    // hidden (see forgottenPasswordLink), so there would be nothing to click.
    const Action actions[] = { Action::Add, Action::Change, Action::Reset, Action::OwnChange };
    const char *names[] = { "add", "change", "reset", "own change" };
    for (int i = 0; i < 4; ++i) {
        // Two rows per action: every notice switched off, or no mail control attached at all.
        QTest::addRow("%s, notice off", names[i]) << actions[i] << false;
        QTest::addRow("%s, no mail attached", names[i]) << actions[i] << true;
    }
}

void TestMailNotices::inactiveOrDetachedSendsNothing()
{
    QFETCH(Action, action);
    QFETCH(bool, detached);
    if (detached) {
        // Detached: the control holds no mail control, while the settings keep every notice
        // active.
        f->control().setMailUserControl(nullptr);
    } else {
        // Every notice is switched off and setSettings is called again so the mail control uses
        // the changed settings.
        for (MailNoticeText &n : m_settings.notices)
            n.active = false;
        m_mail->setSettings(m_settings);
    }
    run(action);
    // A message would reach the server within this.
    QVERIFY(m_server.messages(1, 300).isEmpty());
    // Neither case counts as a failure, so nothing is logged.
    QVERIFY(warnings(*f).isEmpty());
}

void TestMailNotices::failedSendIsLoggedAndTheActionGoesOn_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("email"); // ayse's address
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("logged");
    QTest::newRow("change, user without address")
        << Action::Change << "" << false << "Alıcının e-posta adresi boş.";
    // The expected line carries the server's 550 reply, so the test server rejects this address
    // and the reply text is appended after the local message.
    QTest::newRow("reset, recipient refused")
        << Action::Reset << "refuse@okul.tr" << false
        << "Posta sunucusu iletiyi almadı.\nSunucunun yanıtı: 550 5.1.1 No such user here";
    QTest::newRow("own change, server down")
        << Action::OwnChange << "ayse@okul.tr" << true << "Posta sunucusuna bağlanılamadı.";
}

void TestMailNotices::failedSendIsLoggedAndTheActionGoesOn()
{
    QFETCH(Action, action);
    QFETCH(QString, email);
    QFETCH(bool, serverDown);
    QFETCH(QString, logged);
    // The address is changed with a bound parameter before the action; the empty string of the
    // first row is stored as it is.
    f->exec("UPDATE UCCadUser SET Email = :email WHERE Login = 'ayse'", { { "email", email } });
    if (serverDown) {
        // A port nothing listens on, so the connection itself fails.
        m_settings.port = ::test::closedLocalPort();
        m_mail->setSettings(m_settings);
    }
    // Also told to the system's log, for a log that is off.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged) + "$"));
    // The expected warning is registered before run(), and QTest fails the test if an ignored
    // message never arrives, so the failure must also reach Qt's message output.
    run(action);
    // Exactly one level 2 line, holding the whole message including the server's reply.
    QCOMPARE(warnings(*f), QStringList { logged });
    // Called without a wait: the server must have stored nothing.
    QVERIFY(m_server.messages().isEmpty());
    // Nothing the user did was lost, and the window did not complain.
    switch (action) {
    case Action::Change:
        QCOMPARE(
            f->connection().scalar("SELECT Nome FROM UCCadUser WHERE Login = 'ayse'").toString(),
            "Ayşe Nur Işık");
        // The change is saved and no dialog text is shown to the user.
        QVERIFY(f->dialogs().texts().isEmpty());
        break;
    case Action::Reset:
        QVERIFY(f->control().checkLogin("ayse", "yeni1"));
        break;
    case Action::OwnChange:
        // The window still shows its success text after the mail failure.
        QCOMPARE(f->dialogs().lastText(), "Şifre değişikliği başarılı !");
        QVERIFY(f->control().checkLogin("ayse", "Kalem42"));
        break;
    default:
        break;
    }
}

void TestMailNotices::forgottenPasswordLink()
{
    // Without mail, or with the notice off, there is no link.
    for (bool attached : { false, true }) {
        if (attached) {
            m_settings.notice(MailNotice::ForgottenPassword).active = false;
            m_mail->setSettings(m_settings);
        }
        f->control().setMailUserControl(attached ? m_mail.get() : nullptr);
        onLoginDialog([](LoginDialog &d) { QVERIFY(child<QLabel>(&d, "lbEsqueci")->isHidden()); });
    }

    m_settings.notice(MailNotice::ForgottenPassword).active = true;
    // The link's caption and the text shown after sending both come from the mail settings.
    m_settings.forgottenLinkCaption = "Şifremi unuttum, gönder";
    m_settings.sentMessage = "Şifreniz e-posta adresinize gönderildi.";
    m_mail->setSettings(m_settings);
    onLoginDialog([&](LoginDialog &d) {
        QLabel *link = child<QLabel>(&d, "lbEsqueci");
        QLineEdit *login = child<QLineEdit>(&d, "EditUsuario");
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), "Şifremi unuttum, gönder");
        // The link stays disabled while the login field is empty; typing one character enables it
        // and clearing the field disables it again.
        QVERIFY(!link->isEnabled());
        QTest::mouseClick(link, Qt::LeftButton); // nothing typed: nothing happens
        QTest::keyClicks(login, "a");
        QVERIFY(link->isEnabled());
        login->clear();
        QVERIFY(!link->isEnabled());
        // Mixed case, like "AYSE" in run(), to show the lookup ignores case here too.
        QTest::keyClicks(login, "Ayse");
        QTest::mouseClick(link, Qt::LeftButton);
        // After sending, the dialog stays open and keeps the typed login, so the user can go on
        // and log in.
        QCOMPARE(f->dialogs().lastText(), "Şifreniz e-posta adresinize gönderildi.");
        QVERIFY(d.isVisible());
        QCOMPARE(login->text(), "Ayse");
    });
    // Checked once the dialog has closed: exactly one notice reached the server.
    QCOMPARE(m_server.messages(1).size(), 1);

    // A long caption is shown whole inside the login panel.
    m_settings.forgottenLinkCaption = "Şifremi unuttum, e-postama gönderin";
    m_mail->setSettings(m_settings);
    onLoginDialog([&](LoginDialog &d) {
        QLabel *link = child<QLabel>(&d, "lbEsqueci");
        const QRect panel = child<QWidget>(&d, "PLogin")->rect();
        // The longer caption is laid out inside the PLogin panel at its full size-hint width, so
        // no part of the text is cut.
        QVERIFY(panel.contains(link->geometry()));
        QCOMPARE(link->width(), link->sizeHint().width());
    });
}

void TestMailNotices::forgottenPasswordForUnknownLoginDoesNothing()
{
    m_settings.sentMessage = "Gönderildi.";
    m_mail->setSettings(m_settings);
    onLoginDialog([&](LoginDialog &d) {
        // Typed text is a value, never SQL.
        QTest::keyClicks(child<QLineEdit>(&d, "EditUsuario"), "x' OR '1'='1");
        QTest::mouseClick(child<QLabel>(&d, "lbEsqueci"), Qt::LeftButton);
        QVERIFY(d.isVisible());
    });
    // An unknown login sends nothing, shows no text (not even the sent message) and leaves the
    // dialog open.
    QVERIFY(m_server.messages(1, 300).isEmpty());
    QVERIFY(f->dialogs().texts().isEmpty());
}

// A failing send from the login dialog differs from the other failures: no dialog text and no
// level 2 line.
void TestMailNotices::forgottenPasswordFailsSilently()
{
    m_settings.port = ::test::closedLocalPort();
    m_settings.sentMessage = "Gönderildi.";
    m_mail->setSettings(m_settings);
    onLoginDialog([&](LoginDialog &d) {
        QTest::keyClicks(child<QLineEdit>(&d, "EditUsuario"), "ayse");
        QTest::mouseClick(child<QLabel>(&d, "lbEsqueci"), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(child<QLineEdit>(&d, "EditUsuario")->text(), "ayse");
    });
    QVERIFY(f->dialogs().texts().isEmpty());
    QVERIFY(warnings(*f).isEmpty());
}

// QTEST_MAIN and not the GUI-less form, because the tests open real widgets.
QTEST_MAIN(TestMailNotices)
#include "test_mailnotices.moc"
