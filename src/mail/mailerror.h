#pragma once

#include <QString>
#include <stdexcept>

namespace belvira {

/** A message that could not be handed to the mail server; says why in Turkish. */
class MailError : public std::runtime_error
{
public:
    explicit MailError(const QString &message, const QString &serverReply = {})
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_serverReply(serverReply)
    {
    }
    /** The whole explanation, the server's last answer included when there was one. */
    QString message() const { return m_message; }
    /** The server's last answer ("550 5.1.1 ..."); empty when it never answered. */
    QString serverReply() const { return m_serverReply; }

private:
    QString m_message;
    QString m_serverReply;
};

} // namespace belvira
