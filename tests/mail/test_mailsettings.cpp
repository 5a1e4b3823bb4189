/*
 * Checks the mail notice templates: how fillMailPlaceholders replaces the five colon placeholders
 * with fields of a MailNoticeValues, how MailSettings::message builds sender, recipient, subject
 * and body for one notice, and what a default MailSettings holds. The placeholder rows all run
 * against one fixed set of values, so each expected text can be traced by hand.
 */
#include "mailsettings.h"

#include <QtTest>

using namespace belvira;

class TestMailSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholders_data();
    void placeholders();
    void noticeMessage();
    void defaults();
};

void TestMailSettings::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // In order, the five placeholders take name, login, password, email and profile, as the joined
    // expected text shows.
    QTest::newRow("each") << ":nome|:login|:senha|:email|:perfil"
                          << "Ayşe Işık|ayse|s3:cr|ayse@okul.tr|Öğrenci";
    // Only the lower-case spelling is replaced; ":NOME" and ":Nome" stay as written.
    QTest::newRow("capitals stay") << ":NOME :Nome :nome"
                                   << ":NOME :Nome Ayşe Işık";
    // A placeholder needs no space after it: ":login:login." becomes "ayse" + "ayse" + ".".
    QTest::newRow("twice and glued") << ":login:login."
                                     << "ayseayse.";
    // The password holds a colon itself; the text put in is not searched for placeholders again.
    QTest::newRow("a value is not read again") << ":senha"
                                               << "s3:cr";
    QTest::newRow("plain colons") << "Saat: 10:30 :"
                                  << "Saat: 10:30 :";
    // Letters after a placeholder do not stop it: ":nomes" gives the name followed by "s".
    QTest::newRow("longer word") << ":nomes :emails"
                                 << "Ayşe Işıks ayse@okul.trs";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMailSettings::placeholders()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    MailNoticeValues values;
    values.name = "Ayşe Işık";
    values.login = "ayse";
    values.password = "s3:cr";
    values.email = "ayse@okul.tr";
    values.profile = "Öğrenci";
    QCOMPARE(fillMailPlaceholders(text, values), expected);
}

void TestMailSettings::noticeMessage()
{
    MailSettings settings;
    settings.senderName = "Sınıf Kütüphanesi";
    settings.senderAddress = "kutuphane@okul.tr";
    MailNoticeText &notice = settings.notice(MailNotice::PasswordForced);
    notice.subject = "Şifre :senha";
    // The lines are joined with '\n', so the empty middle line becomes the blank line in the
    // expected body.
    notice.body = QStringList { "Merhaba :nome", "", "Şifre: :senha" };
    MailNoticeValues values;
    values.name = "Ali";
    values.email = "ali@okul.tr";
    values.password = "gizli";
    // login and profile stay empty here; the notice uses neither.
    const MailMessage m = settings.message(MailNotice::PasswordForced, values);
    QCOMPARE(m.from.text(), "Sınıf Kütüphanesi <kutuphane@okul.tr>");
    QCOMPARE(m.to.text(), "Ali <ali@okul.tr>");
    QCOMPARE(m.subject, "Şifre :senha"); // the subject is sent as it stands
    QCOMPARE(m.body, "Merhaba Ali\n\nŞifre: gizli");
}

void TestMailSettings::defaults()
{
    const MailSettings settings;
    QVERIFY(!settings.attached);
    QCOMPARE(settings.port, 25);
    QCOMPARE(settings.forgottenLinkCaption, "Şifreyi unuttum");
    QVERIFY(settings.sentMessage.isEmpty());
    QStringList keys;
    // Each notice is reached by casting its index to MailNotice, so the key list follows the order
    // of that enum.
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const MailNoticeText &n = settings.notices[size_t(i)];
        QVERIFY(n.active);
        QVERIFY(!n.subject.isEmpty());
        QVERIFY(n.body.join('\n').contains(":nome"));
        keys << MailSettings::noticeKey(MailNotice(i));
    }
    QCOMPARE(keys,
        QStringList({ "AdicionaUsuario", "AlteraUsuario", "EsqueceuSenha", "SenhaForcada",
            "SenhaTrocada" }));
    // A notice that hands out a password says it.
    for (MailNotice n :
        { MailNotice::UserAdded, MailNotice::ForgottenPassword, MailNotice::PasswordForced })
        QVERIFY(settings.notice(n).body.join('\n').contains(":senha"));
}

QTEST_GUILESS_MAIN(TestMailSettings)
#include "test_mailsettings.moc"
