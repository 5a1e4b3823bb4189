/*
 * Builds the login window from three picture strips around a fixed 340 × 121 panel. The panel
 * holds the login and password boxes, the hidden forgotten-password link and OK / Cancel, each at
 * a fixed pixel position. applyTexts() sets the words and pictures, then FormShow() sizes the
 * window to fit the pictures and centres it; showEvent() repeats that sizing. OK and the link
 * reach the caller as signals. Cancel ends exec() with Cancelled, and the close box ends it with
 * Closed only when the callback from setCloseAllowed() agrees.
 */
#include "logindialog.h"

#include "editguard.h"
#include "passwordrules.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
constexpr int kLoginPanelWidth = 340;
constexpr int kLoginPanelHeight = 121;
/** What the window adds to the pictures' height: its caption. */
constexpr int kCaptionHeight = 28;

QWidget *panel(const QString &name, QWidget *parent)
{
    auto w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QLabel *picture(const QString &name, QWidget *panel)
{
    auto label = new QLabel(panel);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    auto layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return label;
}

// Logical size of the label's picture, so a high-density pixmap counts by its device-independent
// pixels. No picture counts as 0 × 0, which collapses its strip.
QSize pictureSize(const QLabel *label)
{
    const QPixmap p = label->pixmap();
    return p.isNull() ? QSize(0, 0) : p.deviceIndependentSize().toSize();
}
} // namespace

LoginDialog::LoginDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"TLoginForm"_s);
    setWindowTitle(u"Login"_s);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_top = panel(u"PTop"_s, this);
    m_left = panel(u"PLeft"_s, this);
    m_bottom = panel(u"PBottom"_s, this);
    auto rest = panel(u"Panel1"_s, this);
    m_topImage = picture(u"ImgTop"_s, m_top);
    m_leftImage = picture(u"imgLeft"_s, m_left);
    m_bottomImage = picture(u"ImgBottom"_s, m_bottom);

    m_loginPanel = panel(u"PLogin"_s, rest);
    m_loginPanel->setFixedSize(kLoginPanelWidth, kLoginPanelHeight);
    auto restLayout = new QVBoxLayout(rest);
    restLayout->setContentsMargins(0, 0, 0, 0);
    restLayout->addWidget(m_loginPanel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    buildLoginPanel();

    auto middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_left);
    middle->addWidget(rest, 1);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_top);
    layout->addLayout(middle, 1);
    layout->addWidget(m_bottom);
    // Without this the layout would impose its own minimum size against the fixed size FormShow()
    // sets.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Sizing here makes the window fit even if applyTexts() is never called.
    FormShow();
}

void LoginDialog::buildLoginPanel()
{
    // Labels span x 4–120 and boxes x 124–324 inside the panel, with rows 28 pixels apart.
    const auto label = [this](const QString &name, const QString &text, int y) {
        auto l = new QLabel(text, m_loginPanel);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(4, y, 116, 22);
        return l;
    };
    const auto edit = [this](const QString &name, int maxLength, int y) {
        auto e = new QLineEdit(m_loginPanel);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        e->setGeometry(124, y, 200, 22);
        return e;
    };
    m_userLabel = label(u"LbUsuario"_s, u"Usuário :"_s, 12);
    m_user = edit(u"EditUsuario"_s, 15, 12);
    m_passwordLabel = label(u"LbSenha"_s, u"Senha :"_s, 40);
    m_password = edit(u"EditSenha"_s, MaxPasswordLength, 40);
    m_password->setEchoMode(QLineEdit::Password);
    // Each edit goes through refuseUnstorablePasswordText(), which refuses text holding a
    // character outside code page 1254.
    guardEditText(m_password, refuseUnstorablePasswordText);
    // Every typed character shows as an asterisk, whatever the style's own mask.
    m_password->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);

    m_forgotten = new QLabel(u"Esqueci a senha"_s, m_loginPanel);
    m_forgotten->setObjectName(u"lbEsqueci"_s);
    m_forgotten->setStyleSheet(u"color: blue; text-decoration: underline;"_s);
    m_forgotten->setCursor(Qt::PointingHandCursor);
    m_forgotten->setGeometry(124, 64, 200, 16);
    // Stays hidden and disabled until setForgottenLink() shows it and EditUsuarioChange() sees a
    // login typed.
    m_forgotten->setEnabled(false);
    m_forgotten->hide();
    // A QLabel has no click signal, so eventFilter() turns its left-button releases into
    // forgottenClicked().
    m_forgotten->installEventFilter(this);

    m_ok = new QPushButton(u"OK"_s, m_loginPanel);
    m_ok->setObjectName(u"btOK"_s);
    m_ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_ok->setDefault(true);
    m_ok->setGeometry(124, 86, 97, 27);
    m_cancel = new QPushButton(u"Cancelar"_s, m_loginPanel);
    m_cancel->setObjectName(u"BtCancela"_s);
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Only OK is the default button, so Enter in either box submits the login rather than
    // cancelling.
    m_cancel->setAutoDefault(false);
    m_cancel->setGeometry(227, 86, 97, 27);

    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &LoginDialog::BtCancelaClick);
    connect(m_user, &QLineEdit::textChanged, this, &LoginDialog::EditUsuarioChange);
}

void LoginDialog::applyTexts(const AccessTexts::Login &texts)
{
    setWindowTitle(texts.windowCaption);
    m_userLabel->setText(texts.labelUser);
    m_passwordLabel->setText(texts.labelPassword);
    m_ok->setText(texts.okButton);
    m_cancel->setText(texts.cancelButton);
    // A null image leaves the label's current picture in place rather than clearing it.
    const auto assign = [](QLabel *label, const QImage &image) {
        if (!image.isNull())
            label->setPixmap(QPixmap::fromImage(image));
    };
    assign(m_leftImage, texts.leftImage);
    assign(m_bottomImage, texts.bottomImage);
    assign(m_topImage, texts.topImage);
    // Re-sizes because new pictures change the strips' sizes.
    FormShow();
}

void LoginDialog::setForgottenLink(bool visible, const QString &caption)
{
    m_forgotten->setText(caption);
    // Under the password box; a caption longer than the box reaches further left, so that
    // it is never cut, and only its own text answers a click.
    constexpr int boxLeft = 124;
    constexpr int boxRight = 324;
    constexpr int panelMargin = 12;
    const int width = std::min(m_forgotten->sizeHint().width(), boxRight - panelMargin);
    // For example, a caption 150 wide stays at 124–274. One 260 wide moves left to 64 so it still
    // ends at 324. One 400 wide is cut to 312 and starts at 12, the panel margin.
    const int left = std::min(boxLeft, boxRight - width);
    m_forgotten->setGeometry(left, 64, width, 16);
    m_forgotten->setVisible(visible);
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Fires on release, not press, and only while the pointer is still over the label, so pressing
    // and dragging off drops the click; the event is then consumed.
    if (watched == m_forgotten && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_forgotten->isEnabled()
        && m_forgotten->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        Q_EMIT forgottenClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::setCloseAllowed(std::function<bool()> allowed)
{
    m_closeAllowed = std::move(allowed);
}

QString LoginDialog::login() const
{
    return m_user->text();
}

QString LoginDialog::password() const
{
    return m_password->text();
}

void LoginDialog::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // Not QDialog's own: that would treat the close box as Cancel, which ends the program.
    if (m_closeAllowed && m_closeAllowed()) {
        event->accept();
        // Ends with Closed, not Cancelled, so the caller can tell the close box from Cancel.
        done(Closed);
    } else {
        event->ignore();
    }
}

void LoginDialog::BtCancelaClick()
{
    done(Cancelled);
}

void LoginDialog::EditUsuarioChange(const QString &text)
{
    // An empty login disables the link, so it cannot be followed without a name to act on.
    m_forgotten->setEnabled(!text.isEmpty());
}

void LoginDialog::FormShow()
{
    const QSize top = pictureSize(m_topImage);
    const QSize left = pictureSize(m_leftImage);
    const QSize bottom = pictureSize(m_bottomImage);
    // For example, with only a 50 × 24 left picture the width is max(0, 50 + 340, 0) = 390 and the
    // height is max(24, 121) = 121. The window is then fixed at 390 × 149 with the caption.
    const int width = std::max({ top.width(), left.width() + kLoginPanelWidth, bottom.width() });
    const int height = std::max(left.height() + top.height() + bottom.height(),
        top.height() + kLoginPanelHeight + bottom.height());
    m_top->setFixedHeight(top.height());
    m_left->setFixedWidth(left.width());
    m_bottom->setFixedHeight(bottom.height());
    setFixedSize(width, height + kCaptionHeight);
    if (const QScreen *s = screen()) {
        // Centres on the whole screen geometry, using the size just fixed.
        const QRect area = s->geometry();
        move(area.x() + area.width() / 2 - this->width() / 2,
            area.y() + area.height() / 2 - this->height() / 2);
    }
}

} // namespace belvira
