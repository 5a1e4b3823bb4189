#pragma once

#include "mailsettings.h"

#include <QObject>
#include <chrono>

class QWidget;

namespace belvira {

/**
 * The mail component "MailUserControl1": mails the access control's notices (a user added
 * or changed, a password set by a supervisor or changed by its owner, a forgotten password)
 * through the configured SMTP server. Sending runs off the window thread; the windows keep
 * painting under a busy cursor until the server has answered or the time-out has passed.
 */
class MailUserControl : public QObject
{
    Q_OBJECT

public:
    explicit MailUserControl(QObject *parent = nullptr);

    void setSettings(const MailSettings &settings) { m_settings = settings; }
    const MailSettings &settings() const { return m_settings; }
    bool isActive(MailNotice notice) const { return m_settings.notice(notice).active; }

    /** How long one delivery may take. */
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    /**
     * Mails notice to the user in values (placeholders filled), active or not; returns the
     * server's answer. Throws MailError.
     */
    QString send(MailNotice notice, const MailNoticeValues &values) const;
    /**
     * Mails the forgotten-password notice, then shows the "sent" message over parent when
     * there is one. Never fails visibly: any error leaves everything as it was.
     */
    void sendForgottenPassword(QWidget *parent, const MailNoticeValues &values) const;

private:
    MailSettings m_settings;
    std::chrono::milliseconds m_timeout { 20000 };
};

} // namespace belvira
