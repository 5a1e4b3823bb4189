#pragma once

#include "mailsettings.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace belvira {

/**
 * The settings window's "E-posta" tab: whether notices are mailed, the SMTP server and the
 * sender, each notice's switch, subject and body, and a button that sends a test message
 * with what the tab shows at that moment.
 */
class MailSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit MailSettingsTab(QWidget *parent = nullptr);

    /** What the fields hold; an empty port is the usual 25. */
    MailSettings settings() const;
    void setSettings(const MailSettings &settings);

    /** The test message's subject. */
    static QString testSubject();

private:
    struct NoticeFields
    {
        QCheckBox *active = nullptr;
        QLineEdit *subject = nullptr;
        QPlainTextEdit *body = nullptr;
    };

    QWidget *createServerBox();
    QWidget *createNoticeTab(MailNotice notice);
    void sendTestMessage(); // BtnDenemePosta

    QCheckBox *m_attached = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_senderName = nullptr;
    QLineEdit *m_senderAddress = nullptr;
    QTabWidget *m_noticeTabs = nullptr;
    std::array<NoticeFields, kMailNoticeCount> m_notices {};
    QLineEdit *m_linkCaption = nullptr;
    QLineEdit *m_sentMessage = nullptr;
    QPushButton *m_testButton = nullptr;
};

} // namespace belvira
