// The text tree of the access windows: the texts whose odd spellings and blanks are easy
// to "fix" by mistake, and how the %s / %d texts are filled in.
#include "accesstexts.h"

#include <QTest>

using namespace belvira;

class TestAccessTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a text from the Turkish tree, filled in where it has a placeholder, with the
    // exact string expected. Doubled blanks, blanks before ? and !, and the spelling are all
    // pinned as stored.
    void textsAsStored_data()
    {
        const AccessTexts t = AccessTexts::turkish();
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The stored text keeps two blanks before the number, and filling in replaces only the
        // placeholder.
        QTest::newRow("password too short: two blanks, filled in")
            << fillIn(t.messages.passwordChange.tooShort, 6) << "En az şifre uzunluğu  6";
        QTest::newRow("delete user: two blanks before ?") << fillIn(
            t.userList.confirmDelete, QString("Ali")) << "\"Ali\" adlı kullanıcı silinsin mi  ?";
        // This one is used without fillIn and compared exactly as stored.
        QTest::newRow("wrong login as stored")
            << t.messages.loginInvalid << "Geçeriz kullanıcı şifresi !";
        QTest::newRow("too many attempts")
            << fillIn(t.messages.tooManyAttempts, 3) << "3 geçersiz giriş denemeleri !";
        QTest::newRow("empty password") << fillIn(t.messages.passwordEmpty, QString("ayse"))
                                        << "Giriş şifresi boş olamaz. \"ayse\"";
        QTest::newRow("delete profile") << fillIn(t.profileList.confirmDelete, QString("P1"))
                                        << "Oluşturulan profil \"P1\". Silmeyi onaylıyor musunuz ?";
        QTest::newRow("set password caption") << fillIn(t.setPassword.windowCaption,
            QString("ayse")) << "\"ayse\" adlı kullanıcı için yeni şifre belirle";
        // Both labels keep the blank after their colon, and the dialog test relies on that text.
        QTest::newRow("log level label") << t.log.labelLevel << "Min. Durum : ";
        QTest::newRow("login label") << t.login.labelUser << "Kullanıcı Adı : ";
        // A multi-line message built with \n that names the default administrator login.
        QTest::newRow("first start") << t.messages.firstStart
                                     << "Yeni Giriş:\n\nKullanıcı Adı : Admin\nŞifre : "
                                        "Vorek\n\nKullanıcı yetkilerini ayarlayın";
    }
    // A plain exact comparison, so one changed blank or letter fails the named row.
    void textsAsStored()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The login dialog test derives the dialog's size from this 50 × 24 picture and from the
    // absence of top and bottom pictures.
    void loginPictureIs50By24()
    {
        QCOMPARE(AccessTexts::turkish().login.leftImage.size(), QSize(50, 24));
        QVERIFY(AccessTexts::turkish().login.topImage.isNull());
        QVERIFY(AccessTexts::turkish().login.bottomImage.isNull());
    }
};

QTEST_MAIN(TestAccessTexts)
#include "test_accesstexts.moc"
