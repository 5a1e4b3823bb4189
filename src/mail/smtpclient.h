#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <chrono>

namespace belvira {

/** Who sends or receives a message. */
struct MailAddress
{
    QString name; ///< shown by mail programs; may be empty
    QString address;

    /** "name <address>", or "<address>" alone without a name. */
    QString text() const;
};

/** One plain-text message to one recipient. */
struct MailMessage
{
    MailAddress from;
    MailAddress to;
    QString subject;
    QString body; ///< lines separated by "\n"
};

/** Where and how to deliver. */
struct SmtpServer
{
    QString host;
    int port = 25; ///< 465 means SMTPS (TLS from the first byte)
    QString user;
    /** Empty: no authentication; otherwise AUTH LOGIN with user and password. */
    QString password;
    /** How long a whole delivery may take, connecting included. */
    std::chrono::milliseconds timeout { 20000 };
};

/**
 * Hands one message to an SMTP server: TLS on port 465, STARTTLS elsewhere whenever the
 * server offers it, AUTH LOGIN when a password is set. The message goes as UTF-8 plain text;
 * names and subject are MIME-encoded where they are not plain ASCII.
 */
class SmtpClient
{
public:
    explicit SmtpClient(SmtpServer server);

    /**
     * Delivers message, blocking until the server has taken it or the time-out has passed.
     * Returns the server's last answer ("250 ..."); throws MailError on any failure.
     * Safe to call from any thread.
     */
    QString send(const MailMessage &message) const;

    /** The message as it goes over the wire (header and base64 body, CR LF lines). */
    static QByteArray compose(const MailMessage &message, const QDateTime &date);

private:
    SmtpServer m_server;
};

/**
 * send() on a worker thread while the calling thread's event loop keeps the windows painted
 * (user input waits) under a busy cursor. Returns or throws as send() does.
 */
QString sendMailWaiting(const SmtpServer &server, const MailMessage &message);

} // namespace belvira
