/*
 * Tests the functions that move MailSettings in and out of an IniFile: writeMailSettings,
 * readMailSettings, hasMailSettings and sameMailSettings. Settings live in a [Posta] section plus
 * one [Posta.<key>] section per notice, and each body is stored as a Satirlar line count followed
 * by numbered Mensagem keys. A test writes through one IniFile and calls save, then opens a new
 * IniFile on the same path to read the values back. The tests check the raw bytes for code page
 * text, CRLF ends and quoting, that a rewrite drops stale body lines, and that absent or bad
 * values fall back to defaults or to a MailSettings passed in.
 */
#include "inifile.h"
#include "mailsettingsfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array instead of failing the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Checks that every byte was written, because later checks depend on the exact file contents.
    QCOMPARE(file.write(bytes), bytes.size());
}

/** Every field away from its default, Turkish letters wherever text goes. */
MailSettings turkishSettings()
{
    MailSettings s;
    s.attached = true;
    s.server = u"posta.şehitöğretmen.k12.tr"_s;
    s.port = 587;
    s.user = u"kütüphane"_s;
    s.password = u" Gizli=Şifre;1 "_s; // blanks around it are part of it
    s.senderName = u"Çağlayan İlkokulu Kütüphanesi"_s;
    s.senderAddress = u"kutuphane@caglayan.k12.tr"_s;
    // Odd-indexed notices are active and even ones inactive, so both states of the flag pass
    // through the file. Each body holds an empty line, a line that starts with a semicolon, and a
    // line with brackets, quotes and an equals sign, all characters that INI syntax gives meaning
    // to.
    for (int i = 0; i < kMailNoticeCount; ++i) {
        MailNoticeText &n = s.notices[size_t(i)];
        n.active = i % 2 == 1;
        n.subject = u"Konu %1: ığüşöç İĞÜŞÖÇ"_s.arg(i);
        n.body = QStringList { u"Sayın :nome,"_s, QString(), u"Giriş adınız = :login"_s,
            u"; noktalı virgülle başlayan satır"_s, u"[köşeli] \"tırnaklı\" € satır %1"_s.arg(i) };
    }
    // With the body cleared, this notice is written with Satirlar=0, which the byte checks expect
    // at the very end of the file.
    s.notice(MailNotice::PasswordChanged).body.clear(); // an empty body
    s.forgottenLinkCaption = u"Şifremi unuttum, gönderin"_s;
    s.sentMessage = u"Şifreniz e-posta adresinize gönderildi."_s;
    return s;
}

} // namespace

class TestMailSettingsFile : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves every test, so init gives each test its own file name instead.
    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The counter persists across calls, giving Settings1.ini, Settings2.ini and so on, so no
        // test reads a file an earlier test wrote.
        static int serial = 0;
        m_path = m_dir.filePath(u"Settings%1.ini"_s.arg(++serial));
    }

    void everyFieldSurvivesTheFileInTheCodePage()
    {
        const MailSettings written = turkishSettings();
        {
            IniFile ini(m_path);
            writeMailSettings(ini, written);
            QVERIFY(ini.save());
        }
        const IniFile ini(m_path);
        QVERIFY(hasMailSettings(ini));
        const MailSettings read = readMailSettings(ini);
        // Equality is checked as a whole, then on a few fields so that a failure names the value
        // that differs. The last check proves that not every pair of settings compares equal.
        QVERIFY(sameMailSettings(read, written));
        QCOMPARE(read.server, written.server);
        QCOMPARE(read.password, written.password);
        QCOMPARE(
            read.notice(MailNotice::UserAdded).body, written.notice(MailNotice::UserAdded).body);
        QVERIFY(read.notice(MailNotice::PasswordChanged).body.isEmpty());
        QVERIFY(!sameMailSettings(read, MailSettings()));

        const QByteArray bytes = readBytes(m_path);
        // [Posta] comes first with its keys in this order. The password has blanks at both ends,
        // so it is wrapped in double quotes; its equals sign and semicolon are left as they are.
        QVERIFY(bytes.startsWith("[Posta]\r\nEtkin=1\r\nServidorSMTP=posta.\xFE"
                                 "ehit\xF6\xF0retmen.k12.tr\r\nPorta=587\r\n"
                                 "Usuario=k\xFCt\xFCphane\r\nSenha=\" Gizli=\xDEifre;1 \"\r\n"
                                 "NomeRemetente=\xC7"
                                 "a\xF0layan \xDDlkokulu K\xFCt\xFCphanesi\r\n"
                                 "EmailRemetente=kutuphane@caglayan.k12.tr\r\n"));
        // Notice 0 is inactive. Its empty second body line is still written, as an empty Mensagem2
        // key.
        QVERIFY(
            bytes.contains("\r\n[Posta.AdicionaUsuario]\r\nAtivo=0\r\n"
                           "Titulo=Konu 0: \xFD\xF0\xFC\xFE\xF6\xE7 \xDD\xD0\xDC\xDE\xD6\xC7\r\n"
                           "Satirlar=5\r\nMensagem1=Say\xFDn :nome,\r\nMensagem2=\r\n"
                           "Mensagem3=Giri\xFE ad\xFDn\xFDz = :login\r\n"));
        QVERIFY(bytes.contains("\r\n[Posta.EsqueceuSenha]\r\n"));
        QVERIFY(bytes.contains("\r\nLabelLoginForm=\xDEifremi unuttum, g\xF6nderin\r\n"));
        QVERIFY(bytes.contains("\r\nMensagemEmailEnviado=\xDEifreniz e-posta adresinize "
                               "g\xF6nderildi.\r\n"));
        QVERIFY(bytes.contains("\r\n[Posta.SenhaTrocada]\r\nAtivo=0\r\n"));
        // All five notice sections are present; the section name is passed as the failure message.
        for (const char *section :
            { "AdicionaUsuario", "AlteraUsuario", "EsqueceuSenha", "SenhaForcada", "SenhaTrocada" })
            QVERIFY2(
                bytes.contains(QByteArray("[Posta." + QByteArray(section) + "]\r\n")), section);
        // SenhaTrocada holds notice index 4, which is inactive, and its emptied body makes
        // Satirlar=0 the file's final line.
        QVERIFY(bytes.contains("[Posta.SenhaTrocada]\r\nAtivo=0\r\nTitulo=Konu 4: "));
        QVERIFY(bytes.endsWith("Satirlar=0\r\n"));
    }

    void aShorterBodyTakesOutTheLinesLeftFromTheLongerOne()
    {
        // The SenhaForcada body starts with a count of 2, three numbered lines, a stray Mensagem17
        // and a hand-added MensagemX.
        writeBytes(m_path,
            "[Posta]\r\nEtkin=1\r\n[Posta.SenhaForcada]\r\nSatirlar=2\r\nMensagem1=a\r\n"
            "Mensagem2=b\r\nMensagem3=eski\r\nMensagem17=daha eski\r\nMensagemX=el ile\r\n");
        MailSettings s;
        s.attached = true;
        s.notice(MailNotice::PasswordForced).body = { u"tek satır"_s };
        IniFile ini(m_path);
        writeMailSettings(ini, s);
        QVERIFY(ini.save());
        const IniFile again(m_path);
        const QString section = u"Posta.SenhaForcada"_s;
        // Writing a one-line body removes Mensagem2, Mensagem3 and Mensagem17 but keeps MensagemX.
        // Existing keys keep their places, and the new Ativo and Titulo keys are added after them.
        QCOMPARE(again.keys(section),
            QStringList(
                { u"Satirlar"_s, u"Mensagem1"_s, u"MensagemX"_s, u"Ativo"_s, u"Titulo"_s }));
        // The count drops from 2 to 1.
        QCOMPARE(again.readString(section, u"Satirlar"_s, {}), u"1"_s);
        QCOMPARE(readMailSettings(again).notice(MailNotice::PasswordForced).body,
            QStringList { u"tek satır"_s });
    }

    void textsKeepTheirBlanksAndQuotes()
    {
        const QStringList body { u"   girintili satır"_s, u"sonunda boşluk  "_s,
            u"\"tırnak içinde\""_s, u"\""_s, u"\"\""_s, u"ortada \"tırnak\" var"_s, QString() };
        MailSettings s;
        s.notice(MailNotice::UserChanged).body = body;
        IniFile ini(m_path);
        writeMailSettings(ini, s);
        QVERIFY(ini.save());
        const QByteArray bytes = readBytes(m_path);
        // Leading blanks make the line get quotes. A line that already starts and ends with a
        // quote gets a second pair. A lone quote character and quotes inside a line are written
        // unchanged.
        QVERIFY(bytes.contains("Mensagem1=\"   girintili sat\xFDr\"\r\n"));
        QVERIFY(bytes.contains("Mensagem3=\"\"t\xFDrnak i\xE7inde\"\"\r\n"));
        QVERIFY(bytes.contains("Mensagem4=\"\r\n"));
        QVERIFY(bytes.contains("Mensagem6=ortada \"t\xFDrnak\" var\r\n"));
        // Reading the file back gives every line exactly, including trailing blanks and the empty
        // last line.
        QCOMPARE(readMailSettings(IniFile(m_path)).notice(MailNotice::UserChanged).body, body);
        // A line quoted by hand reads without its quotes.
        writeBytes(
            m_path, "[Posta]\r\n[Posta.AlteraUsuario]\r\nSatirlar=1\r\nMensagem1=\"  madde\"\r\n");
        QCOMPARE(readMailSettings(IniFile(m_path)).notice(MailNotice::UserChanged).body,
            QStringList { u"  madde"_s });
    }

    void missingValuesGiveTheDefaults_data()
    {
        // Each row gives a file, then the expected attached flag, the body of the password-change
        // notice, and the port. Port 25 is the default.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QStringList>("body"); // of the password-change notice
        QTest::addColumn<int>("port");
        const QStringList defaultBody
            = MailSettings::defaultNotice(MailNotice::PasswordChanged).body;
        QTest::newRow("no file") << QByteArray() << false << defaultBody << 25;
        QTest::newRow("mail switched on only")
            << QByteArray("[Posta]\r\nEtkin=1\r\n") << true << defaultBody << 25;
        // Without a [Posta] section the notice sections are not read, so even Satirlar=0 leaves
        // the default body.
        QTest::newRow("notices without [Posta] are not mail set up")
            << QByteArray("[Posta.SenhaTrocada]\r\nSatirlar=0\r\n") << false << defaultBody << 25;
        // Body lines without a Satirlar count are ignored. A [Posta] section without Etkin leaves
        // attached false.
        QTest::newRow("lines without a count")
            << QByteArray("[Posta]\r\n[Posta.SenhaTrocada]\r\nMensagem1=tek\r\n") << false
            << defaultBody << 25;
        // A count of 0 gives an empty body, even though a Mensagem1 key remains.
        QTest::newRow("a count of nothing")
            << QByteArray("[Posta]\r\nEtkin=1\r\n[Posta.SenhaTrocada]\r\nSatirlar=0\r\n"
                          "Mensagem1=eski\r\n")
            << true << QStringList() << 25;
        // Satirlar=3 reads three lines, and the absent Mensagem2 becomes an empty string. The
        // third value is code page bytes, read back into a QString.
        QTest::newRow("a missing line is empty")
            << QByteArray("[Posta]\r\nPorta=2525\r\n[Posta.SenhaTrocada]\r\nSatirlar=3\r\n"
                          "Mensagem1=bir\r\nMensagem3=\xFC\xE7\r\n")
            << false << QStringList { u"bir"_s, QString(), u"üç"_s } << 2525;
        // A non-numeric Porta falls back to port 25, and a non-numeric Satirlar falls back to the
        // default body.
        QTest::newRow("a port that is no number")
            << QByteArray("[Posta]\r\nPorta=yirmi be\xFE\r\n[Posta.SenhaTrocada]\r\n"
                          "Satirlar=bir\r\n")
            << false << defaultBody << 25;
    }
    void missingValuesGiveTheDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, attached);
        QFETCH(QStringList, body);
        QFETCH(int, port);
        // An empty row writes no file, so the reader is given a path that does not exist.
        if (!file.isEmpty())
            writeBytes(m_path, file);
        const MailSettings s = readMailSettings(IniFile(m_path));
        QCOMPARE(s.attached, attached);
        QCOMPARE(s.port, port);
        QCOMPARE(s.notice(MailNotice::PasswordChanged).body, body);
        // Everything the file does not hold is as it is by default.
        const MailSettings defaults;
        QCOMPARE(s.server, QString());
        QCOMPARE(s.senderAddress, QString());
        // The forgotten-link caption defaults to a fixed text; server, sender address and sent
        // message default to empty.
        QCOMPARE(s.forgottenLinkCaption, u"Şifreyi unuttum"_s);
        QCOMPARE(s.sentMessage, QString());
        // In every row, the four notices other than PasswordChanged keep their default activity,
        // subject and body.
        for (MailNotice n : { MailNotice::UserAdded, MailNotice::UserChanged,
                 MailNotice::ForgottenPassword, MailNotice::PasswordForced }) {
            QCOMPARE(s.notice(n).active, true);
            QCOMPARE(s.notice(n).subject, defaults.notice(n).subject);
            QCOMPARE(s.notice(n).body, defaults.notice(n).body);
        }
    }

    void aMissingKeyKeepsTheValueGivenToFallBackOn()
    {
        writeBytes(m_path, "[Posta]\r\nServidorSMTP=yeni.sunucu\r\n");
        MailSettings shown = turkishSettings();
        // With a second argument, readMailSettings falls back on that MailSettings instead of the
        // built-in defaults, so only the server, the one key the file holds, changes.
        const MailSettings s = readMailSettings(IniFile(m_path), shown);
        shown.server = u"yeni.sunucu"_s;
        QVERIFY(sameMailSettings(s, shown));
    }
};

QTEST_GUILESS_MAIN(TestMailSettingsFile)
#include "test_mailsettingsfile.moc"
