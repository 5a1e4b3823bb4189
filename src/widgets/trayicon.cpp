#include "trayicon.h"

#include "systemtraybackend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

namespace belvira {

namespace {
// The longest tooltip the classic notification area takes; kept so that the text is the
// same on every desktop.
constexpr int MaxToolTipChars = 63;
} // namespace

TrayIcon::TrayIcon(QWidget *owner, TrayIconBackend *backend)
    : QObject(owner)
    , m_owner(owner)
    , m_backend(backend ? backend : new SystemTrayBackend)
    , m_quit([] { QCoreApplication::quit(); })
{
    Q_ASSERT(owner);
    setObjectName(QStringLiteral("DCMinTray1"));
    m_backend->setParent(this);
    connect(m_backend, &TrayIconBackend::clicked, this, &TrayIcon::onClicked);
    owner->installEventFilter(this);
}

TrayIcon::~TrayIcon()
{
    removeIcon();
}

void TrayIcon::setHideWhenMinimized(bool hide)
{
    if (hide == m_hideWhenMinimized)
        return;
    m_hideWhenMinimized = hide;
    if (!m_minimized || !m_owner)
        return;
    if (hide)
        hideOwnerLater();
    else if (m_owner->isHidden())
        m_owner->showMinimized();
}

void TrayIcon::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    if (m_iconShown)
        m_backend->setToolTip(toolTip());
}

QMenu *TrayIcon::popupMenu() const
{
    return m_popupMenu;
}

void TrayIcon::setPopupMenu(QMenu *menu)
{
    if (m_popupMenu)
        disconnect(m_popupMenu, &QObject::destroyed, this, nullptr);
    m_popupMenu = menu;
    m_backend->setMenu(menu);
    if (menu) {
        connect(menu, &QObject::destroyed, this, [this] {
            m_popupMenu = nullptr;
            m_backend->setMenu(nullptr);
        });
    }
}

void TrayIcon::setRestoreMode(RestoreMode mode)
{
    m_restoreMode = mode;
}

void TrayIcon::setTrayMode(TrayMode mode)
{
    if (mode == m_trayMode)
        return;
    m_trayMode = mode;
    if (mode == TrayMode::Always)
        addIcon();
    else if (!m_minimized)
        removeIcon();
}

void TrayIcon::setTrayIcon(const QIcon &icon)
{
    m_trayIcon = icon;
    if (m_iconShown)
        m_backend->setIcon(iconToShow());
}

QString TrayIcon::toolTip() const
{
    const QString text = m_hint.isEmpty() ? QGuiApplication::applicationDisplayName() : m_hint;
    return text.left(MaxToolTipChars);
}

bool TrayIcon::closeOwner()
{
    if (!m_owner)
        return false;
    const bool hidden = m_owner->isHidden();
    if (!m_owner->close())
        return false;
    removeIcon();
    if (hidden && m_quit)
        m_quit();
    return true;
}

void TrayIcon::RestoreFromTray()
{
    if (!m_owner)
        return;
    // First, so that the state change below is not taken for a restore from elsewhere.
    m_minimized = false;
    m_owner->setWindowState((m_owner->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (m_owner->isHidden())
        m_owner->show();
    m_owner->raise();
    m_owner->activateWindow();
    if (m_trayMode == TrayMode::OnMinimize)
        removeIcon();
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::WindowStateChange)
        onOwnerStateChanged();
    return QObject::eventFilter(watched, event);
}

void TrayIcon::onOwnerStateChanged()
{
    const bool minimized = m_owner->isMinimized();
    if (minimized && !m_minimized) {
        m_minimized = true;
        if (m_trayMode == TrayMode::OnMinimize)
            addIcon();
        if (m_hideWhenMinimized)
            hideOwnerLater();
    } else if (!minimized && m_minimized && !m_owner->isHidden()) {
        // Restored by other means (the task bar, the window manager). A hidden window cannot
        // be: that is the platform's late echo of an earlier state, and taking it for a
        // restore would leave the window hidden with no icon to bring it back.
        m_minimized = false;
        if (m_trayMode == TrayMode::OnMinimize)
            removeIcon();
    }
}

void TrayIcon::onClicked(TrayIconBackend::Click click)
{
    // A right click needs nothing here: the backend shows the popup menu itself.
    if ((click == TrayIconBackend::Click::Left && m_restoreMode == RestoreMode::Click)
        || (click == TrayIconBackend::Click::Double && m_restoreMode == RestoreMode::DoubleClick))
        RestoreFromTray();
}

void TrayIcon::addIcon()
{
    m_backend->setIcon(iconToShow());
    m_backend->setToolTip(toolTip());
    m_backend->setMenu(m_popupMenu);
    m_backend->show();
    m_iconShown = true;
}

void TrayIcon::removeIcon()
{
    if (!m_iconShown)
        return;
    m_backend->hide();
    m_iconShown = false;
}

bool TrayIcon::mayHideOwner() const
{
    return m_backend->isAvailable();
}

void TrayIcon::hideOwnerLater()
{
    if (!mayHideOwner())
        return;
    // After the state change has been handled everywhere; hiding inside it confuses some
    // window managers.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_owner && m_minimized && m_hideWhenMinimized && m_owner->isMinimized())
                m_owner->hide();
        },
        Qt::QueuedConnection);
}

QIcon TrayIcon::iconToShow() const
{
    if (!m_trayIcon.isNull())
        return m_trayIcon;
    const QIcon program = QGuiApplication::windowIcon();
    if (!program.isNull() || !m_owner)
        return program;
    return m_owner->windowIcon();
}

} // namespace belvira
