// The login dialog "TLoginForm" driven through its real widgets by the access control:
// texts and layout, Enter and Esc, the close box, attempts, length limits.
#include "accessfixture.h"
#include "logindialog.h"
#include "logindriver.h"
#include "passwordrules.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

namespace {
// Finds a dialog child by object name. A missing child is reported by name with qWarning, and null
// is returned.
template<typename T>
T *child(LoginDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}
} // namespace

class TestLoginDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsLayoutAndLimits()
    {
        AccessFixture f;
        f.prepare();
        bool checked = false;
        // The checks run in the callback given to whenLoginDialogShown, which receives the dialog
        // opened by the showLoginDialog call below. checked proves the callback ran.
        whenLoginDialogShown([&](LoginDialog &d) {
            QCOMPARE(d.objectName(), QString("TLoginForm"));
            QCOMPARE(d.windowTitle(), QString("Giriş"));
            QCOMPARE(child<QLabel>(d, "LbUsuario")->text(), QString("Kullanıcı Adı : "));
            QCOMPARE(child<QLabel>(d, "LbSenha")->text(), QString("Şifre :"));
            QCOMPARE(child<QPushButton>(d, "btOK")->text(), QString("TAMAM"));
            QVERIFY(child<QPushButton>(d, "btOK")->isDefault());
            QCOMPARE(child<QPushButton>(d, "BtCancela")->text(), QString("İptal"));
            // Sized from the pictures: a 50 × 24 picture on the left of the 340 × 121 panel.
            QCOMPARE(d.size(), QSize(390, 149));
            QCOMPARE(child<QLabel>(d, "imgLeft")->pixmap().size(), QSize(50, 24));
            QCOMPARE(child<QWidget>(d, "PLeft")->width(), 50);
            QCOMPARE(child<QWidget>(d, "PTop")->height(), 0);
            QCOMPARE(child<QWidget>(d, "PBottom")->height(), 0);
            QCOMPARE(child<QWidget>(d, "PLogin")->size(), QSize(340, 121));
            // Without a mail service the forgotten-password link stays hidden.
            QLabel *link = child<QLabel>(d, "lbEsqueci");
            QVERIFY(link->isHidden());
            QVERIFY(!link->isEnabled());

            QLineEdit *user = child<QLineEdit>(d, "EditUsuario");
            QLineEdit *password = child<QLineEdit>(d, "EditSenha");
            // Twenty letters are typed and fifteen are kept, so the login box holds at most 15
            // characters.
            QTest::keyClicks(user, "abcdefghijklmnopqrst");
            QCOMPARE(user->text(), QString("abcdefghijklmno"));
            // The forgotten-password link is enabled only while the login box has text.
            QVERIFY(link->isEnabled());
            user->clear();
            QVERIFY(!link->isEnabled());
            // Thirteen characters are typed and ten are kept, and the echo shows one asterisk per
            // kept character.
            QTest::keyClicks(password, "0123456789abc");
            QCOMPARE(password->text(), QString("0123456789"));
            QCOMPARE(password->displayText(), QString(10, '*'));
            checked = true;
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        // Esc cancels the dialog, so the outcome is Cancelled and nobody is logged in.
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::Cancelled);
        QVERIFY(checked);
        QCOMPARE(f.control().currentUser().id, 0);
    }

    void passwordRefusesLettersOutsideTheCodePage()
    {
        AccessFixture f;
        f.prepare();
        QString kept;
        QStringList told;
        whenLoginDialogShown([&](LoginDialog &d) {
            QLineEdit *password = child<QLineEdit>(d, "EditSenha");
            QCOMPARE(password->maxLength(), MaxPasswordLength);
            // A paste holding a character outside the allowed set is refused as a whole, which
            // leaves the box empty, and exactly one message names that character.
            QApplication::clipboard()->setText("Ωmega1");
            password->setFocus();
            password->paste();
            kept = password->text();
            // The texts are captured before the second paste, so the count of one belongs to the
            // refused paste alone.
            told = f.dialogs().texts();
            // A Turkish letter is stored as it is and passes.
            QApplication::clipboard()->setText("Çiğdem1");
            password->paste();
            QCOMPARE(password->text(), QString("Çiğdem1"));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::Cancelled);
        QCOMPARE(kept, QString());
        QCOMPARE(told.size(), 1);
        QVERIFY2(
            told[0].contains("\"Ω\" karakteri şifrede kullanılamaz"), qPrintable(told.join("|")));
    }

    void textsComeFromTheTreeEachTime()
    {
        AccessFixture f;
        f.prepare();
        // Changing the tree after prepare still shows up in the dialog, because the dialog reads
        // its texts and pictures when it is built.
        f.control().texts().login.okButton = "Gir";
        f.control().texts().login.leftImage = QImage();
        whenLoginDialogShown([&](LoginDialog &d) {
            QCOMPARE(child<QPushButton>(d, "btOK")->text(), QString("Gir"));
            // Without the left picture the width falls to the 340 of the panel alone.
            QCOMPARE(d.size(), QSize(340, 149)); // no pictures, no strips
            child<QPushButton>(d, "BtCancela")->click();
        });
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::Cancelled);
    }

    void automaticLogin_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("messageOnError");
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<QStringList>("messages");
        // The settings try an automatic login. A right password logs in without the dialog. A
        // wrong one shows this message when messageOnError is set, then opens the dialog.
        const QString failed = "Otomatik giriş hatası !\nKullanıcı adı ve şifresi belli değil.";
        QTest::newRow("right: no dialog") << "Vorek" << true << false << QStringList();
        QTest::newRow("wrong: warned, then the dialog")
            << "yanlis" << true << true << QStringList { failed };
        QTest::newRow("wrong, silently: the dialog") << "yanlis" << false << true << QStringList();
    }

    void automaticLogin()
    {
        QFETCH(QString, password);
        QFETCH(bool, messageOnError);
        QFETCH(bool, dialogShown);
        QFETCH(QStringList, messages);
        AccessFixture f;
        f.control().settings().autoLogon = { true, "admin", password, messageOnError };
        f.prepare(); // the first start, so that the administrator exists
        QStringList failedLogins;
        // The lambda takes only the login argument; a wrong automatic attempt should add one
        // "admin" entry.
        connect(&f.control(), &UserControl::loginFailed, this,
            [&](const QString &login) { failedLogins << login; });
        bool shown = false;
        if (dialogShown) {
            whenLoginDialogShown([&](LoginDialog &d) {
                shown = true;
                // The dialog is answered with the right password, so load ends LoggedIn in every
                // row.
                typeLogin(d, "admin", "Vorek");
            });
        }
        QCOMPARE(f.control().load(nullptr), LoginOutcome::LoggedIn);
        QCOMPARE(shown, dialogShown);
        QCOMPARE(f.control().currentUser().id, 1);
        QCOMPARE(failedLogins, dialogShown ? QStringList { "admin" } : QStringList());
        QCOMPARE(f.dialogs().texts(), messages);
    }

    void closeBoxOnlyOnceSomeoneIsIn()
    {
        AccessFixture f;
        f.prepare();
        whenLoginDialogShown([&](LoginDialog &d) {
            // While nobody is logged in the close box is refused and the dialog stays open.
            QVERIFY(!d.close());
            QVERIFY(d.isVisible());
            typeLogin(d, "admin", "Vorek");
        });
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::LoggedIn);
        QCOMPARE(f.control().currentUser().id, 1);
        // A successful login shows no message box.
        QVERIFY(f.dialogs().shown().isEmpty());

        // Shown again to change the user: the close box keeps the one logged in.
        whenLoginDialogShown([&](LoginDialog &d) {
            QTest::keyClicks(d.findChild<QLineEdit *>("EditUsuario"), "baska");
            QVERIFY(d.close());
        });
        // The typed "baska" is dropped, and the stored login "Admin" stays current even though
        // "admin" was typed.
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::KeptPrevious);
        QCOMPARE(f.control().currentUser().login, QString("Admin"));
    }

    void wrongPasswordKeepsTheBoxes()
    {
        AccessFixture f;
        f.prepare();
        int tries = 0;
        whenLoginDialogShown([&](LoginDialog &d) {
            // Four wrong passwords each keep the dialog open and keep both boxes' text for another
            // try.
            for (tries = 1; tries <= 4; ++tries) {
                typeLogin(d, "Admin", "yanlis");
                QVERIFY(d.isVisible()); // unlimited attempts
                QCOMPARE(d.login(), QString("Admin"));
                QCOMPARE(d.password(), QString("yanlis"));
            }
            typeLogin(d, "Admin", "Vorek");
        });
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::LoggedIn);
        QCOMPARE(f.dialogs().texts(), QStringList(4, "Geçeriz kullanıcı şifresi !"));
        // Each refusal is shown as a warning with the stored text.
        QCOMPARE(f.dialogs().shown().first().icon, Dialogs::Icon::Warning);
    }

    void aDamagedStoreIsToldAsDamagedNotAsAFailedSave()
    {
        AccessFixture f;
        // This test writes into the database file itself, which a server connection does not have.
        if (f.connection().isServer())
            QSKIP("damages the pages of a database file");
        f.prepare();
        {
            // Enough rows for the users table to need pages of its own beyond its root.
            Transaction tx(f.connection());
            // About four hundred rows are inserted so the users table needs pages beyond its root
            // page.
            for (int n = 2; n < 400; ++n) {
                UserRow u;
                u.id = n;
                u.name = QString("Kullanıcı %1").arg(n);
                u.login = QString("kullanici%1").arg(n);
                f.store().insertUser(u);
            }
            tx.commit();
        }
        const int root = f.connection()
                             .scalar("SELECT rootpage FROM sqlite_master WHERE name = 'UCCadUser'")
                             .toInt();
        const int pageSize = f.connection().scalar("PRAGMA page_size").toInt();
        QVERIFY(root > 1);
        f.connection().close();
        {
            QFile file(f.path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Page numbers start at 1, so root page n begins at (n − 1) × page size. The first 100
            // bytes of that page are overwritten with a fill byte.
            QVERIFY(file.seek(qint64(root - 1) * pageSize));
            file.write(QByteArray(100, char(0xA5)));
        }
        f.reopen();
        whenLoginDialogShown([&](LoginDialog &d) {
            typeLogin(d, "Admin", "Vorek");
            // A failed read does not close the dialog, and the user can still cancel.
            QVERIFY(d.isVisible());
            child<QPushButton>(d, "BtCancela")->click();
        });
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::Cancelled);
        // The damaged read produces exactly one message box.
        QCOMPARE(f.dialogs().shown().size(), 1);
        const QString text = f.dialogs().lastText();
        // Nothing was being saved: the box names the damaged file as the cause.
        QVERIFY2(!text.contains("kaydedilemedi"), qPrintable(text));
        QVERIFY2(text.contains("bozuk"), qPrintable(text));
        QVERIFY2(text.contains("okunamadı"), qPrintable(text));
    }

    void attemptsAreCountedPerDialog()
    {
        AccessFixture f;
        f.prepare();
        // With a limit of 3, the third wrong password ends the dialog with TooManyAttempts after
        // three warnings and one critical message.
        f.control().settings().maxAttempts = 3;
        whenLoginDialogShown([&](LoginDialog &d) {
            typeLogin(d, "Admin", "1");
            typeLogin(d, "Admin", "2");
            // After two failures the dialog is still open.
            QVERIFY(d.isVisible());
            typeLogin(d, "Admin", "3");
        });
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::TooManyAttempts);
        QCOMPARE(f.dialogs().texts(),
            QStringList({ "Geçeriz kullanıcı şifresi !", "Geçeriz kullanıcı şifresi !",
                "Geçeriz kullanıcı şifresi !", "3 geçersiz giriş denemeleri !" }));
        QCOMPARE(f.dialogs().shown().last().icon, Dialogs::Icon::Critical);

        // A new dialog starts counting again.
        f.dialogs().clear();
        whenLoginDialogShown([&](LoginDialog &d) {
            typeLogin(d, "Admin", "1");
            typeLogin(d, "Admin", "2");
            typeLogin(d, "Admin", "Vorek");
        });
        // Two failures stay under the limit of 3 in the new dialog, so the right password then
        // logs in.
        QCOMPARE(f.control().showLoginDialog(nullptr), LoginOutcome::LoggedIn);
    }
};

QTEST_MAIN(TestLoginDialog)
#include "test_logindialog.moc"
