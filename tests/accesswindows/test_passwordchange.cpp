// The password change of the logged-in user: every refusal in its order with its message
// and focus, what is stored, and a second change right after the first.
#include "accessfixture.h"
#include "passwordchangewindow.h"
#include "passwordrules.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

namespace {
void addUser(AccessFixture &f, const QString &password)
{
    UserRow u;
    u.id = 2;
    u.name = "Ayşe Kaya İnci";
    u.login = "ayse";
    u.storedPassword = f.control().encryptPassword(password);
    f.store().insertUser(u);
}

QLineEdit *edit(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QString::fromLatin1(name));
}

/** Types into the window's three boxes and presses save. */
void change(
    PasswordChangeWindow &w, const QString &current, const QString &next, const QString &confirm)
{
    edit(&w, "EditAtu")->setText(current);
    edit(&w, "EditNova")->setText(next);
    edit(&w, "EditConfirma")->setText(confirm);
    // Focus is put on the confirmation box before saving, so a refusal that does not move focus
    // leaves it there, which checks relies on when the focus column is empty.
    edit(&w, "EditConfirma")->setFocus();
    w.findChild<QPushButton *>("btGrava")->click();
}
} // namespace

class TestPasswordChange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is one save attempt by user 2 under the given settings, with the single message
    // expected, where focus ends after a refusal, and the password stored afterwards.
    void checks_data()
    {
        QTest::addColumn<QString>("own"); // the user's password
        QTest::addColumn<bool>("required");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // empty: where it was
        QTest::addColumn<QString>("stored"); // the password afterwards

        const QString wrong = "Eski şifreyi yanlış girdiniz !";
        const QString weak = "Geçersiz şifre türü !";
        // "kalem" is not the current "kalem9", so the attempt is refused with focus on the
        // current-password box and nothing stored.
        QTest::newRow("wrong current") << "kalem9" << false << 0 << "kalem"
                                       << "mavi88"
                                       << "mavi88" << wrong << "EditAtu"
                                       << "kalem9";
        // The case-changed current password is refused before the empty new password or the length
        // of 8 are looked at, so the comparison is case-sensitive and comes first.
        QTest::newRow("wrong current comes first") << "kalem9" << true << 8 << "KALEM9"
                                                   << ""
                                                   << "x" << wrong << "EditAtu"
                                                   << "kalem9";
        // A confirmation that differs by one character refuses the change and sends focus back to
        // the new-password box.
        QTest::newRow("confirmation differs")
            << "kalem9" << false << 0 << "kalem9"
            << "mavi88"
            << "mavi89"
            << "Yeni şifreyi doğrulamak için tekrar girmelisiniz !"
            << "EditNova"
            << "kalem9";
        QTest::newRow("new equals current") << "kalem9" << false << 0 << "kalem9"
                                            << "kalem9"
                                            << "kalem9"
                                            << "Eski şifre ve yeni şifre aynı olamaz !"
                                            << "EditNova"
                                            << "kalem9";
        // With no password at all, an empty new password equals the empty current one and is
        // refused by that same rule.
        QTest::newRow("none, all empty") << "" << false << 0 << ""
                                         << ""
                                         << ""
                                         << "Eski şifre ve yeni şifre aynı olamaz !"
                                         << "EditNova"
                                         << "";
        // Required with an empty new password is refused without moving focus, so it stays on the
        // confirmation box.
        QTest::newRow("required") << "kalem9" << true << 0 << "kalem9"
                                  << ""
                                  << ""
                                  << "Şifre gerekli !"
                                  << ""
                                  << "kalem9";
        // "m1k2" has 4 characters against a minimum of 6; the message carries two spaces before
        // the number.
        QTest::newRow("too short") << "kalem9" << false << 6 << "kalem9"
                                   << "m1k2"
                                   << "m1k2"
                                   << "En az şifre uzunluğu  6"
                                   << "EditNova"
                                   << "kalem9";
        QTest::newRow("keyboard row") << "kalem9" << false << 0 << "kalem9"
                                      << "QWER"
                                      << "QWER" << weak << "EditNova"
                                      << "kalem9";
        QTest::newRow("digits") << "kalem9" << false << 0 << "kalem9"
                                << "654987"
                                << "654987" << weak << "EditNova"
                                << "kalem9";
        // "AYŞE K" matches the start of "Ayşe Kaya İnci" when case is ignored, so it is refused as
        // weak.
        QTest::newRow("piece of the name") << "kalem9" << false << 0 << "kalem9"
                                           << "AYŞE K"
                                           << "AYŞE K" << weak << "EditNova"
                                           << "kalem9";
        // Typed without the Turkish letters: I for İ is the same letter in any case.
        QTest::newRow("piece of the name, dotless capital") << "kalem9" << false << 0 << "kalem9"
                                                            << "KAYA INCI"
                                                            << "KAYA INCI" << weak << "EditNova"
                                                            << "kalem9";
        // "yse" is a piece of the login "ayse" and is refused.
        QTest::newRow("piece of the login") << "kalem9" << false << 0 << "kalem9"
                                            << "yse"
                                            << "yse" << weak << "EditNova"
                                            << "kalem9";
        // Containing "qwerty" is not enough for a refusal: the password is accepted and stored.
        QTest::newRow("containing a weak piece") << "kalem9" << false << 0 << "kalem9"
                                                 << "qwerty77"
                                                 << "qwerty77"
                                                 << "Şifre değişikliği başarılı !"
                                                 << ""
                                                 << "qwerty77";
        // "mavi88" has exactly 6 characters, so a length equal to the minimum passes.
        QTest::newRow("long enough") << "kalem9" << false << 6 << "kalem9"
                                     << "mavi88"
                                     << "mavi88"
                                     << "Şifre değişikliği başarılı !"
                                     << ""
                                     << "mavi88";
        // Without the required setting, an empty new password is accepted with an information
        // message naming the login, and the stored password becomes empty.
        QTest::newRow("empty under shipped rules") << "kalem9" << false << 0 << "kalem9"
                                                   << ""
                                                   << ""
                                                   << "Giriş şifresi boş olamaz. \"ayse\""
                                                   << ""
                                                   << "";
        // The user has no password yet, so the current-password box is disabled and left empty.
        QTest::newRow("first password") << "" << false << 0 << ""
                                        << "mavi88"
                                        << "mavi88"
                                        << "Şifre değişikliği başarılı !"
                                        << ""
                                        << "mavi88";
    }

    void checks()
    {
        QFETCH(QString, own);
        QFETCH(bool, required);
        QFETCH(int, minLength);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, stored);
        AccessFixture f;
        f.prepare();
        addUser(f, own);
        // The window works on the logged-in user, so user 2 is logged in before the settings are
        // changed and the window is opened.
        QVERIFY(f.control().checkLogin("ayse", own));
        f.control().settings().passwordRequired = required;
        f.control().settings().minPasswordLength = minLength;
        f.dialogs().clear();

        PasswordChangeWindow w(f.control());
        QCOMPARE(w.objectName(), "TTrocaSenhaForm");
        QCOMPARE(edit(&w, "EditAtu")->isEnabled(), !own.isEmpty());
        w.show();
        change(w, current, next, confirm);
        QCOMPARE(f.dialogs().texts(), QStringList { message });
        // Only the success message and the empty-password message count as accepted; both use the
        // information icon and close the window.
        const bool accepted
            = message == "Şifre değişikliği başarılı !" || message.startsWith("Giriş şifresi boş");
        QCOMPARE(f.dialogs().shown().last().icon,
            accepted ? Dialogs::Icon::Information : Dialogs::Icon::Warning);
        QCOMPARE(w.isVisible(), !accepted);
        if (!accepted) {
            QCOMPARE(
                w.focusWidget()->objectName(), focus.isEmpty() ? QString("EditConfirma") : focus);
            QCOMPARE(edit(&w, "EditNova")->text(), next); // kept as typed
        }
        // Store and session must agree: a refused attempt leaves both at the user's own password,
        // an accepted one sets both to the new one.
        QCOMPARE(f.store().row(2).storedPassword, f.control().encryptPassword(stored));
        QCOMPARE(f.control().currentUser().password, stored);
    }

    void boxesRefuseLettersOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("current") << "EditAtu";
        QTest::newRow("new") << "EditNova";
        QTest::newRow("confirmation") << "EditConfirma";
    }
    void boxesRefuseLettersOutsideTheCodePage()
    {
        QFETCH(QString, box);
        AccessFixture f;
        f.prepare();
        addUser(f, "kalem9");
        QVERIFY(f.control().checkLogin("ayse", "kalem9"));
        f.dialogs().clear();
        PasswordChangeWindow w(f.control());
        QLineEdit *e = edit(&w, qPrintable(box));
        // Each of the three boxes is limited to the same MaxPasswordLength.
        QCOMPARE(e->maxLength(), MaxPasswordLength);
        // A pasted text with a letter outside the allowed set is rejected as a whole: the box
        // stays empty and one warning names the letter.
        QApplication::clipboard()->setText("Ωmega1");
        e->paste();
        QCOMPARE(e->text(), QString());
        QCOMPARE(f.dialogs().texts().size(), 1);
        QVERIFY(f.dialogs().lastText().contains("\"Ω\" karakteri şifrede kullanılamaz"));
        // Turkish letters are accepted, and the text is pasted unchanged.
        QApplication::clipboard()->setText("Işık1");
        e->paste();
        QCOMPARE(e->text(), QString("Işık1"));
    }

    void changeTwiceInARow()
    {
        AccessFixture f;
        f.prepare();
        addUser(f, "kalem9");
        // The login is accepted in capitals, so login matching here ignores case.
        QVERIFY(f.control().checkLogin("AYSE", "kalem9"));
        {
            // Each window lives in its own scope and is destroyed before the next one opens.
            PasswordChangeWindow w(f.control());
            QCOMPARE(w.windowTitle(), "Güvenlik");
            change(w, "kalem9", "mavi88", "mavi88");
        }
        {
            PasswordChangeWindow w(f.control());
            // The second window must accept "mavi88" as the current password, so the first change
            // updated the session as well as the store.
            change(w, "mavi88", "yesil77", "yesil77");
        }
        QCOMPARE(f.dialogs().texts(), QStringList(2, "Şifre değişikliği başarılı !"));
        QVERIFY(f.control().checkLogin("ayse", "yesil77"));
        QVERIFY(!f.control().checkLogin("ayse", "mavi88"));
    }
};

QTEST_MAIN(TestPasswordChange)
#include "test_passwordchange.moc"
