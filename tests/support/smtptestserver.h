#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

namespace test {

/**
 * A real SMTP server for the tests (tests/support/smtpserver.py on Debian's aiosmtpd), started
 * on a free local port. Each message it takes arrives as a JSON object with the keys "auth"
 * ([mechanism, login, password] or null), "mail_from", "rcpt_tos", "from", "to", "subject",
 * "content_type", "charset" and "body" (all decoded). Recipients starting with "refuse" are
 * refused; AUTH LOGIN succeeds with the password "dogru" alone.
 */
class SmtpTestServer
{
public:
    SmtpTestServer();
    ~SmtpTestServer();

    /**
     * Starts the server; false (and a warning) when it does not come up. With startTls it
     * offers STARTTLS with a self-signed certificate and takes no mail without it.
     */
    bool start(bool startTls = false);
    int port() const { return m_port; }
    /** The messages taken so far, waiting up to timeoutMs for at least count of them. */
    QList<QJsonObject> messages(int count = 0, int timeoutMs = 5000);
    void clear() { m_messages.clear(); }

private:
    void readLines();

    QProcess m_process;
    QByteArray m_buffer;
    int m_port = 0;
    QList<QJsonObject> m_messages;
};

/** A local port on which nothing listens (connections are refused). */
int closedLocalPort();

} // namespace test
