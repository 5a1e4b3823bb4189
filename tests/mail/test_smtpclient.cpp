/*
 * Runs SmtpClient against a local SmtpTestServer that records each message it receives as a JSON
 * object. It checks delivery of Turkish plain text, line breaks in header texts, AUTH LOGIN,
 * failures thrown as MailError with a Turkish message and the server's reply, a timeout, STARTTLS,
 * and input refused before any connection. m_server is started once in initTestCase and cleared by
 * init before each test, so messages() sees only the current test's mail. Every test builds its
 * settings with server(), which points at that server's port with a 5 s timeout.
 */
#include "mailerror.h"
#include "smtpclient.h"
#include "smtptestserver.h"

#include <QTcpServer>
#include <QTimer>
#include <QtTest>

using namespace belvira;
using namespace std::chrono_literals;

namespace {
// Non-ASCII text in every header and in the body, a subject too long for one header line, and a
// body line that starts with a dot; the body must still arrive unchanged.
MailMessage turkishMessage(const QString &to = "ogrenci@okul.tr")
{
    MailMessage m;
    m.from = { "Sınıf Kütüphanesi", "kutuphane@okul.tr" };
    m.to = { "Çağrı Işıkoğlu", to };
    m.subject = "Belvira: şifreniz yenilendi — ĞÜŞİÖÇ ğüşıöç, uzun bir konu satırı da olsa bölünür";
    m.body = "Merhaba Çağrı,\n\nYeni şifreniz: ığüşöç\n.tek noktayla başlayan satır\n";
    return m;
}
} // namespace

class TestSmtpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { m_server.clear(); }
    void deliversTurkishPlainText();
    void headerTextsCannotAddHeaders_data();
    void headerTextsCannotAddHeaders();
    void authentication_data();
    void authentication();
    void failures_data();
    void failures();
    void silentServerTimesOut();
    void startTlsWhenOffered();
    void refusedBeforeConnecting_data();
    void refusedBeforeConnecting();

private:
    // An empty password means no authentication is attempted, as authentication_data expects.
    SmtpServer server(const QString &password = {}) const
    {
        SmtpServer s;
        s.host = "127.0.0.1";
        s.port = m_server.port();
        s.user = "kutuphane";
        s.password = password;
        s.timeout = 5s;
        return s;
    }

    test::SmtpTestServer m_server;
};

void TestSmtpClient::initTestCase()
{
    QVERIFY(m_server.start());
}

void TestSmtpClient::deliversTurkishPlainText()
{
    const MailMessage message = turkishMessage();
    // The returned text is the server's last reply; "250" means the message was accepted.
    const QString reply = sendMailWaiting(server(), message);
    QVERIFY2(reply.startsWith("250"), qPrintable(reply));

    const QList<QJsonObject> got = m_server.messages(1);
    QCOMPARE(got.size(), 1);
    const QJsonObject m = got.first();
    QCOMPARE(m["mail_from"].toString(), "kutuphane@okul.tr");
    QCOMPARE(m["rcpt_tos"].toArray().size(), 1);
    QCOMPARE(m["rcpt_tos"].toArray().first().toString(), "ogrenci@okul.tr");
    QCOMPARE(m["from"].toString(), "Sınıf Kütüphanesi <kutuphane@okul.tr>");
    QCOMPARE(m["to"].toString(), "Çağrı Işıkoğlu <ogrenci@okul.tr>");
    QCOMPARE(m["subject"].toString(), message.subject);
    QCOMPARE(m["content_type"].toString(), "text/plain");
    QCOMPARE(m["charset"].toString(), "utf-8");
    // The body comes back with CRLF line ends, which are turned into '\n' before comparing.
    QCOMPARE(m["body"].toString().replace("\r\n", "\n"), message.body);
    // server() was given no password, so no AUTH was recorded.
    QVERIFY(m["auth"].isNull());
}

void TestSmtpClient::headerTextsCannotAddHeaders_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("name");
    // Sent raw, the CRLF would end the header and start a Bcc line.
    const QString injected = "Konu\r\nBcc: gizli@okul.tr";
    QTest::newRow("subject") << injected << "Ali";
    QTest::newRow("name") << "Konu"
                          << "Ali\r\nBcc: gizli@okul.tr";
    // 300 characters with no break: however the subject is carried, the recorded value must equal
    // the text that was sent.
    QTest::newRow("long plain subject") << QString(300, 'x') << "Ali";
}

void TestSmtpClient::headerTextsCannotAddHeaders()
{
    QFETCH(QString, subject);
    QFETCH(QString, name);
    MailMessage message = turkishMessage();
    message.subject = subject;
    message.to.name = name;
    // A MailError fails the test: texts with line breaks are sent, not refused.
    try {
        sendMailWaiting(server(), message);
    } catch (const MailError &e) {
        QFAIL(qPrintable(e.message()));
    }
    const QList<QJsonObject> got = m_server.messages(1);
    QCOMPARE(got.size(), 1);
    const QJsonObject m = got.first();
    // No Bcc header and only one recipient, so the injected line became neither.
    QVERIFY(m["bcc"].isNull());
    QCOMPARE(m["rcpt_tos"].toArray().size(), 1);
    // The texts arrive whole in their own header, line breaks as blanks.
    QCOMPARE(m["subject"].toString(), QString(subject).replace('\r', ' ').replace('\n', ' '));
    const QString to = m["to"].toString();
    QVERIFY2(to.contains(QString(name).replace('\r', ' ').replace('\n', ' '))
            && to.endsWith(" <ogrenci@okul.tr>"),
        qPrintable(to));
}

void TestSmtpClient::authentication_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QJsonValue>("auth");
    // A default QJsonValue is null, which matches the record when no AUTH took place.
    QTest::newRow("no password: no authentication") << QString() << QJsonValue();
    // The record holds the mechanism followed by the user and password as the server decoded them.
    QTest::newRow("password: AUTH LOGIN")
        << "dogru" << QJsonValue(QJsonArray { "LOGIN", "kutuphane", "dogru" });
}

void TestSmtpClient::authentication()
{
    QFETCH(QString, password);
    QFETCH(QJsonValue, auth);
    sendMailWaiting(server(password), turkishMessage());
    const QList<QJsonObject> got = m_server.messages(1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first()["auth"], auth);
}

void TestSmtpClient::failures_data()
{
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reply");
    QTest::newRow("recipient refused") << false << QString() << "refuse@okul.tr"
                                       << "Posta sunucusu iletiyi almadı"
                                       << "550 5.1.1";
    QTest::newRow("wrong password") << false << "yanlis"
                                    << "ali@okul.tr"
                                    << "Posta sunucusu kullanıcı adını ya da şifreyi kabul etmedi."
                                    << "535";
    // No reply is expected, and an empty prefix matches any serverReply.
    QTest::newRow("nobody listening") << true << QString() << "ali@okul.tr"
                                      << "Posta sunucusuna bağlanılamadı." << QString();
}

void TestSmtpClient::failures()
{
    QFETCH(bool, closedPort);
    QFETCH(QString, password);
    QFETCH(QString, recipient);
    QFETCH(QString, message);
    QFETCH(QString, reply);
    SmtpServer s = server(password);
    // A local port that nothing listens on, so the connection itself fails.
    if (closedPort)
        s.port = test::closedLocalPort();
    try {
        sendMailWaiting(s, turkishMessage(recipient));
        QFAIL("the send did not fail");
    } catch (const MailError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        QVERIFY2(e.serverReply().startsWith(reply), qPrintable(e.serverReply()));
        // When a server answered, its reply is repeated inside the message shown to the user.
        if (!reply.isEmpty())
            QVERIFY(e.message().contains(e.serverReply()));
    }
    // No failure case leaves a message on the server.
    QVERIFY(m_server.messages().isEmpty());
}

void TestSmtpClient::silentServerTimesOut()
{
    // Takes the connection and never says a word.
    QTcpServer silent;
    // Port 0 lets the system choose a free port.
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    SmtpServer s = server();
    s.port = silent.serverPort();
    // 700 ms against the 5 s default: finishing in under 5000 ms shows this setting was used.
    s.timeout = 700ms;
    // The caller's event loop goes on meanwhile.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    // At 50 ms a tick, five or more ticks during a wait of about 700 ms show the event loop kept
    // running.
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    try {
        sendMailWaiting(s, turkishMessage());
        QFAIL("the send did not fail");
    } catch (const MailError &e) {
        QCOMPARE(e.message(), "Posta sunucusu zamanında yanıt vermedi.");
    }
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void TestSmtpClient::startTlsWhenOffered()
{
    // The server takes no mail before STARTTLS: a client that skipped it would hear "530".
    // Its certificate is signed by nobody the client trusts, so the secure channel fails.
    ::test::SmtpTestServer tlsServer;
    // This server requires STARTTLS before it accepts mail.
    QVERIFY(tlsServer.start(true));
    SmtpServer s = server();
    s.port = tlsServer.port();
    try {
        sendMailWaiting(s, turkishMessage());
        QFAIL("the send did not fail");
    } catch (const MailError &e) {
        QCOMPARE(e.message(), "Posta sunucusuyla güvenli bağlantı kurulamadı.");
    }
    // The failed handshake left no message behind.
    QVERIFY(tlsServer.messages().isEmpty());
}

void TestSmtpClient::refusedBeforeConnecting_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("message");
    // A host of a single blank counts as not given.
    QTest::newRow("no server") << " " << 25 << "ali@okul.tr"
                               << "Posta sunucusu girilmemiş.";
    // 70000 is above the largest TCP port, 65535.
    QTest::newRow("bad port") << "127.0.0.1" << 70000 << "ali@okul.tr"
                              << "Posta sunucusunun kapı numarası geçersiz: 70000";
    // -1 keeps the port from server().
    QTest::newRow("no recipient address") << "127.0.0.1" << -1 << ""
                                          << "Alıcının e-posta adresi boş.";
    // The CRLF and RCPT TO in the address would add a command of its own if sent.
    QTest::newRow("header injection") << "127.0.0.1" << -1 << "a@b.tr>\r\nRCPT TO:<x@y.tr"
                                      << "Alıcının e-posta adresi geçersiz";
}

void TestSmtpClient::refusedBeforeConnecting()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, recipient);
    QFETCH(QString, message);
    SmtpServer s = server();
    s.host = host;
    if (port >= 0)
        s.port = port;
    try {
        // Called directly without sendMailWaiting: each case must fail before any connection is
        // made.
        SmtpClient(s).send(turkishMessage(recipient));
        QFAIL("the send did not fail");
    } catch (const MailError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    QVERIFY(m_server.messages().isEmpty());
}

QTEST_GUILESS_MAIN(TestSmtpClient)
#include "test_smtpclient.moc"
