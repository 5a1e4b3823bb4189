/*
 * Mails the access control's notices through the stored SMTP settings, using the component's own
 * time-out.
 */
#include "mailusercontrol.h"

#include "dialogs.h"
#include "mailerror.h"

namespace belvira {

using namespace Qt::StringLiterals;

MailUserControl::MailUserControl(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"MailUserControl1"_s);
}

QString MailUserControl::send(MailNotice notice, const MailNoticeValues &values) const
{
    SmtpServer server = m_settings.smtpServer();
    // Works on a copy of the server settings, so the time-out never changes the stored ones.
    server.timeout = m_timeout;
    return sendMailWaiting(server, m_settings.message(notice, values));
}

void MailUserControl::sendForgottenPassword(QWidget *parent, const MailNoticeValues &values) const
{
    // Only std::exception and its kinds are caught. The sent message appears only after a send
    // that returned.
    try {
        send(MailNotice::ForgottenPassword, values);
        if (!m_settings.sentMessage.isEmpty())
            dialogs().information(parent, m_settings.sentMessage);
    } catch (const std::exception &) {
        // Whoever asked learns nothing from the login dialog, not even that the send failed.
    }
}

} // namespace belvira
