// The login check: letter case of the login (Turkish letters included), exact stored
// password forms, the legacy form, empty passwords, quotes, profiles, and the record it fills.
#include "accessfixture.h"
#include "passwordcodec.h"

#include <QSignalSpy>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

namespace {
/** The stored text with the case of every letter turned round. */
QString swapCase(const QString &text)
{
    // Builds a stored form that differs from a real one only in letter case; the "harf" row uses
    // it to check that stored forms are compared exactly.
    QString out;
    for (const QChar c : text)
        out.append(c.isUpper() ? c.toLower() : c.toUpper());
    return out;
}
} // namespace

class TestCheckLogin : public QObject
{
    Q_OBJECT

    void addUser(
        AccessFixture &f, int id, const QString &login, const QString &stored, int profile = 0)
    {
        // Name and email are derived from the login, so checkLogin can compare the filled record
        // with the stored row.
        UserRow u;
        u.id = id;
        u.name = login + " Bey";
        u.login = login;
        u.storedPassword = stored;
        u.email = login + "@okul";
        u.profile = profile;
        f.store().insertUser(u);
    }

private Q_SLOTS:
    void checkLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        // Each row logs in with the typed login and password and expects the user id, or 0 for a
        // refusal.
        QTest::addColumn<int>("id"); // 0: refused

        QTest::newRow("as stored") << "Admin"
                                   << "Vorek" << 1;
        QTest::newRow("login in small letters") << "admin"
                                                << "Vorek" << 1;
        QTest::newRow("login in capitals") << "ADMIN"
                                           << "Vorek" << 1;
        QTest::newRow("login with dotted capital İ") << "ADMİN"
                                                     << "Vorek" << 1;
        QTest::newRow("wrong password") << "Admin"
                                        << "vorek" << 0;
        QTest::newRow("empty password") << "Admin"
                                        << "" << 0;
        QTest::newRow("unknown login") << "Ornak"
                                       << "Vorek" << 0;
        // Typed "ipek" must match the stored "İpek": dotless-free i pairs with dotted capital İ,
        // not with I.
        QTest::newRow("İ and i") << "ipek"
                                 << "kalem" << 2;
        QTest::newRow("i and İ") << "İPEK"
                                 << "kalem" << 2;
        QTest::newRow("I and ı") << "IŞIK"
                                 << "güneş" << 3;
        QTest::newRow("ı and I") << "ışık"
                                 << "güneş" << 3;
        // Only the login ignores letter case; the password must match exactly.
        QTest::newRow("password letter case matters") << "ışık"
                                                      << "GÜNEŞ" << 0;
        QTest::newRow("quote in login") << "o'brien"
                                        << "tırnak" << 4;
        // User 5 is stored with legacyEncode rather than encryptPassword, and the check still
        // accepts it.
        QTest::newRow("legacy form") << "eski"
                                     << "Jale1" << 5;
        QTest::newRow("legacy form, wrong password") << "eski"
                                                     << "jale1" << 0;
        // User 6 stored the empty password through encryptPassword and logs in. User 8 has an
        // empty stored text and is refused.
        QTest::newRow("empty password stored as the marker") << "bos"
                                                             << "" << 6;
        QTest::newRow("empty password: legacy not tried") << "bosluk"
                                                          << "" << 0;
        // A profile name never logs in, even with an empty password.
        QTest::newRow("profile never logs in") << "Yöneticiler"
                                               << "" << 0;
        QTest::newRow("stored form differs only in letter case") << "harf"
                                                                 << "abc" << 0;
        // A login with quotes and an SQL fragment is treated as a plain unknown name.
        QTest::newRow("SQL in login") << "x' OR '1'='1"
                                      << "Vorek" << 0;
    }
    void checkLogin()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(int, id);
        AccessFixture f;
        f.prepare();
        UserControl &c = f.control();
        // User 2 gets profile 7, the profile inserted below, which is the value the record check
        // expects for id 2.
        addUser(f, 2, "İpek", c.encryptPassword("kalem"), 7);
        addUser(f, 3, "Işık", c.encryptPassword("güneş"));
        addUser(f, 4, "O'Brien", c.encryptPassword("tırnak"));
        addUser(f, 5, "eski", passwordcodec::legacyEncode("Jale1"));
        addUser(f, 6, "bos", c.encryptPassword(""));
        addUser(f, 8, "bosluk", "");
        addUser(f, 9, "harf", swapCase(c.encryptPassword("abc")));
        f.store().insertProfile(7, "Yöneticiler");

        QSignalSpy succeeded(&c, &UserControl::loginSucceeded);
        QSignalSpy failed(&c, &UserControl::loginFailed);
        // A fresh fixture has nobody logged in, so a refusal leaves currentUser's id at 0, which
        // matches the expected id.
        QCOMPARE(c.checkLogin(login, password), id != 0);
        QCOMPARE(c.currentUser().id, id);
        if (id == 0) {
            QCOMPARE(failed.size(), 1);
            // The failure signal carries the login and password exactly as typed.
            QCOMPARE(failed.first().at(0).toString(), login);
            QCOMPARE(failed.first().at(1).toString(), password);
            QCOMPARE(succeeded.size(), 0);
            return;
        }
        QCOMPARE(failed.size(), 0);
        QCOMPARE(succeeded.size(), 1);
        const CurrentUser user = succeeded.first().at(0).value<CurrentUser>();
        QCOMPARE(user.id, id);
        QCOMPARE(user.password, password);
        QCOMPARE(user.login, f.store().row(id).login); // as stored, not as typed
        QCOMPARE(user.name, f.store().row(id).name);
        QCOMPARE(user.email, f.store().row(id).email);
        // Only user 1, the administrator that prepare creates, is privileged.
        QCOMPARE(user.privileged, id == 1);
        QCOMPARE(user.profile, id == 2 ? 7 : 0);
    }

    // A failed login replaces neither the current user nor the password kept for that user.
    void failedLoginKeepsTheUser()
    {
        AccessFixture f;
        f.prepare();
        QVERIFY(f.control().checkLogin("Admin", "Vorek"));
        QVERIFY(!f.control().checkLogin("Admin", "yanlış"));
        QCOMPARE(f.control().currentUser().id, 1);
        QCOMPARE(f.control().currentUser().password, QString("Vorek"));
    }
};

QTEST_MAIN(TestCheckLogin)
#include "test_checklogin.moc"
