/*
 * Builds the mail tab of the settings window: an on/off box, the SMTP server and sender fields,
 * one sub-tab for each notice with its subject and body, and a button that sends a test message.
 * setSettings() fills every field from a MailSettings, and settings() builds one back from them.
 * The fields are members filled while the constructor builds the widgets, so both calls need the
 * constructor to have run to its end. Line fields come from createCp1254Edit(), and each body box
 * gets a Cp1254TextGuard.
 */
#include "mailsettingstab.h"

#include "cp1254textguard.h"
#include "cp1254validator.h"
#include "dialogs.h"
#include "errorguard.h"
#include "mailerror.h"
#include "portedit.h"
#include "smtpclient.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

/** A body template's box: a few lines high, scrolling beyond, one line a body line. */
class BodyBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    QSize sizeHint() const override
    {
        // Wide enough for the default bodies' lines, which a reader wants to see whole.
        int widest = 0;
        for (int i = 0; i < kMailNoticeCount; ++i) {
            for (const QString &line : MailSettings::defaultNotice(MailNotice(i)).body)
                widest = std::max(widest, fontMetrics().horizontalAdvance(line));
        }
        const int chrome = 2 * frameWidth() + 2 * int(document()->documentMargin()) + 4;
        return { std::min(widest, 640) + chrome + verticalScrollBar()->sizeHint().width(),
            fontMetrics().lineSpacing() * 6 + 2 * frameWidth() + 8 };
    }
    // Keeps the base width but lets the box shrink to three lines, 16 × 3 + 2 + 8 = 58 pixels in
    // the example above.
    QSize minimumSizeHint() const override
    {
        const QSize hint = QPlainTextEdit::minimumSizeHint();
        return { hint.width(), fontMetrics().lineSpacing() * 3 + 2 * frameWidth() + 8 };
    }
};

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    // The label takes the buddy's parent, so it is owned by the same box or page as its field.
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

} // namespace

MailSettingsTab::MailSettingsTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"TabSheetPosta"_s);

    m_attached = new QCheckBox(u"E-posta bildirimleri gönderilsin"_s, this);
    m_attached->setObjectName(u"ChkPosta"_s);

    m_noticeTabs = new QTabWidget(this);
    m_noticeTabs->setObjectName(u"PostaBildirimleri"_s);
    // Every notice's tab in sight: the window is wide enough, and a hidden one is missed.
    m_noticeTabs->setUsesScrollButtons(false);
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const MailNotice notice = MailNotice(i);
        // createNoticeTab() fills m_notices at each notice's index. This loop must cover every
        // MailNotice before settings() or setSettings() reads those fields.
        m_noticeTabs->addTab(createNoticeTab(notice), MailSettings::noticeTitle(notice));
    }

    auto *placeholders = new QLabel(this);
    placeholders->setObjectName(u"placeholderHelp"_s);
    placeholders->setWordWrap(true);
    placeholders->setText(
        u"<b>:nome  :login  :senha  :email  :perfil</b> — iletide bu sözcükler "
        u"kullanıcının adı, giriş adı, şifresi, e-posta adresi ve profiliyle "
        u"değiştirilir (küçük harfle yazılmalıdır). Konu olduğu gibi gönderilir."_s);
    QFont small = placeholders->font();
    // The help text is set at nine tenths of the tab's font size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    placeholders->setFont(small);

    m_testButton = new QPushButton(u"Deneme postası gönder"_s, this);
    m_testButton->setObjectName(u"BtnDenemePosta"_s);
    m_testButton->setAutoDefault(false);
    connect(
        m_testButton, &QPushButton::clicked, this, guarded([this](bool) { sendTestMessage(); }));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_testButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_attached);
    layout->addWidget(createServerBox());
    layout->addWidget(m_noticeTabs, 1);
    layout->addWidget(placeholders);
    layout->addLayout(buttonRow);

    // Comes last, after every field exists, because setSettings() writes into all of them,
    // m_linkCaption and m_sentMessage included.
    setSettings(MailSettings());
}

QWidget *MailSettingsTab::createServerBox()
{
    auto *box = new QWidget(this);
    m_server = createCp1254Edit(u"ServidorSMTP"_s, box);
    m_port = createPortEdit(u"Porta"_s, 25, box);
    m_user = createCp1254Edit(u"Usuario"_s, box);
    m_password = createCp1254Edit(u"Senha"_s, box);
    // The password is hidden while typed. The tooltip tells the user that an empty one connects
    // without authentication.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(u"Boş bırakılırsa sunucuya kimlik doğrulamasız bağlanılır."_s);
    m_senderName = createCp1254Edit(u"NomeRemetente"_s, box);
    m_senderAddress = createCp1254Edit(u"EmailRemetente"_s, box);

    // Two fields a row keep the tab low enough for a small screen.
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(buddyLabel(u"SMTP sunucusu :"_s, m_server), 0, 0);
    grid->addWidget(m_server, 0, 1);
    grid->addWidget(buddyLabel(u"Kapı (port) :"_s, m_port), 0, 2);
    grid->addWidget(m_port, 0, 3, Qt::AlignLeft);
    grid->addWidget(buddyLabel(u"Kullanıcı adı :"_s, m_user), 1, 0);
    grid->addWidget(m_user, 1, 1);
    grid->addWidget(buddyLabel(u"Şifre :"_s, m_password), 1, 2);
    grid->addWidget(m_password, 1, 3);
    grid->addWidget(buddyLabel(u"Gönderen adı :"_s, m_senderName), 2, 0);
    grid->addWidget(m_senderName, 2, 1);
    grid->addWidget(buddyLabel(u"Gönderen adresi :"_s, m_senderAddress), 2, 2);
    grid->addWidget(m_senderAddress, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget *MailSettingsTab::createNoticeTab(MailNotice notice)
{
    const QString key = MailSettings::noticeKey(notice);
    // The page has no parent yet; addTab() in the constructor takes it into m_noticeTabs.
    auto *page = new QWidget;
    page->setObjectName(key);
    // The fields are kept at the notice's index. Their object names join the notice key with the
    // INI key each one stands for.
    NoticeFields &fields = m_notices[size_t(notice)];
    fields.active = new QCheckBox(u"Bu bildirim gönderilsin"_s, page);
    fields.active->setObjectName(key + u"Ativo"_s);
    fields.subject = createCp1254Edit(key + u"Titulo"_s, page);
    auto *body = new BodyBox(page);
    body->setObjectName(key + u"Mensagem"_s);
    // A line of the box is a line of the message: no wrapping that would look like one, and
    // Tab moves on instead of typing a character the file cannot keep.
    body->setLineWrapMode(QPlainTextEdit::NoWrap);
    body->setTabChangesFocus(true);
    Cp1254TextGuard::install(body);
    fields.body = body;

    auto *form = new QFormLayout;
    form->addRow(fields.active);
    form->addRow(u"Konu :"_s, fields.subject);
    form->addRow(u"İleti :"_s, body);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    if (notice == MailNotice::ForgottenPassword) {
        // A form of their own: their long labels would narrow the body box above.
        m_linkCaption = createCp1254Edit(u"LabelLoginForm"_s, page);
        m_sentMessage = createCp1254Edit(u"MensagemEmailEnviado"_s, page);
        auto *loginForm = new QFormLayout;
        loginForm->addRow(u"Giriş penceresindeki bağlantı :"_s, m_linkCaption);
        loginForm->addRow(u"Gönderildikten sonra gösterilecek ileti :"_s, m_sentMessage);
        layout->addLayout(loginForm);
    }
    return page;
}

MailSettings MailSettingsTab::settings() const
{
    MailSettings s;
    s.attached = m_attached->isChecked();
    s.server = m_server->text();
    bool ok = false;
    // A port that is empty or not a number reads as 25.
    const int port = m_port->text().trimmed().toInt(&ok);
    s.port = ok ? port : 25;
    s.user = m_user->text();
    s.password = m_password->text();
    s.senderName = m_senderName->text();
    s.senderAddress = m_senderAddress->text();
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const NoticeFields &fields = m_notices[size_t(i)];
        MailNoticeText &notice = s.notices[size_t(i)];
        notice.active = fields.active->isChecked();
        notice.subject = fields.subject->text();
        const QString body = fields.body->toPlainText();
        // One text line gives one body line. Example: "a", a line break and "b" give two lines,
        // and a trailing line break adds an empty last line. An empty box gives no lines rather
        // than one empty line. setSettings() joins the lines with the same break, so a round trip
        // keeps them.
        notice.body = body.isEmpty() ? QStringList() : body.split(u'\n');
    }
    s.forgottenLinkCaption = m_linkCaption->text();
    s.sentMessage = m_sentMessage->text();
    return s;
}

void MailSettingsTab::setSettings(const MailSettings &s)
{
    m_attached->setChecked(s.attached);
    m_server->setText(s.server);
    // The port is shown as a decimal number, and settings() falls back to 25 if it no longer
    // parses.
    m_port->setText(QString::number(s.port));
    m_user->setText(s.user);
    m_password->setText(s.password);
    m_senderName->setText(s.senderName);
    m_senderAddress->setText(s.senderAddress);
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const NoticeFields &fields = m_notices[size_t(i)];
        const MailNoticeText &notice = s.notices[size_t(i)];
        fields.active->setChecked(notice.active);
        fields.subject->setText(notice.subject);
        fields.body->setPlainText(notice.body.join(u'\n'));
    }
    m_linkCaption->setText(s.forgottenLinkCaption);
    m_sentMessage->setText(s.sentMessage);
}

// The subject of every test message sent from this tab.
QString MailSettingsTab::testSubject()
{
    return u"Belvira: deneme postası"_s;
}

void MailSettingsTab::sendTestMessage()
{
    // Uses the values on screen, so unsaved changes are the ones being tested.
    const MailSettings s = settings();
    QString recipient = s.senderAddress;
    // The dialog starts with the sender's address filled in; cancelling sends nothing.
    if (!dialogs().inputText(window(), u"Deneme postası"_s,
            u"Deneme postası hangi adrese gönderilsin?"_s, &recipient))
        return;

    MailMessage message;
    message.from = { s.senderName, s.senderAddress };
    // The recipient has no display name, and blanks around the typed address are dropped.
    message.to = { QString(), recipient.trimmed() };
    message.subject = testSubject();
    message.body = u"Bu ileti, Belvira'nın e-posta ayarlarını denemek için gönderildi.\n\n"
                   u"Posta sunucusu: %1, kapı %2\n\n"
                   u"İleti size ulaştıysa ayarlar doğrudur."_s.arg(
                       s.server.trimmed(), QString::number(s.port));
    try {
        // On success, the server's reply text is shown to the user. A MailError from the send
        // shows its message in an error dialog instead.
        const QString reply = sendMailWaiting(s.smtpServer(), message);
        dialogs().information(window(),
            u"Deneme postası posta sunucusuna teslim edildi.\nSunucunun yanıtı: %1"_s.arg(reply));
    } catch (const MailError &e) {
        dialogs().error(window(), u"Deneme postası gönderilemedi.\n%1"_s.arg(e.message()));
    }
}

} // namespace belvira
