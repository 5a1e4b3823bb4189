#pragma once

#include "trayiconbackend.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;
class QWidget;

namespace belvira {

/**
 * "DCMinTray1": puts the program into the desktop's notification area. When its owner (the
 * main window) is minimised, the window leaves the task bar and an icon takes its place; a
 * click or double click on the icon brings the window back, a right click opens the popup
 * menu. The icon can also stay all the time. On a desktop without a notification area the
 * window is never hidden, so minimising works as in any other program.
 */
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    /** Which left-button action restores the window ("rmClick", "rmDblClick"). */
    enum class RestoreMode { Click, DoubleClick };
    /** The icon only while minimised, or always ("tmOnMinimize", "tmAlways"). */
    enum class TrayMode { OnMinimize, Always };
    Q_ENUM(RestoreMode)
    Q_ENUM(TrayMode)

    /**
     * Watches owner, a top-level window, and is its child. backend null: the desktop's own
     * notification area.
     */
    explicit TrayIcon(QWidget *owner, TrayIconBackend *backend = nullptr);
    ~TrayIcon() override;

    /** Hide the window (and so its task-bar entry) while minimised. Default true. */
    bool hideWhenMinimized() const { return m_hideWhenMinimized; }
    void setHideWhenMinimized(bool hide);
    /** The icon's tooltip; empty: the application's name. At most 63 characters are shown. */
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    /** The right-click menu (not owned); forgotten when the menu is destroyed. */
    QMenu *popupMenu() const;
    void setPopupMenu(QMenu *menu);
    RestoreMode restoreMode() const { return m_restoreMode; }
    void setRestoreMode(RestoreMode mode);
    TrayMode trayMode() const { return m_trayMode; }
    void setTrayMode(TrayMode mode);
    /** The icon shown; null: the application's icon. */
    QIcon trayIcon() const { return m_trayIcon; }
    void setTrayIcon(const QIcon &icon);

    /** The owner was minimised and has not been restored since. */
    bool isMinimized() const { return m_minimized; }
    /** The icon stands in the notification area. */
    bool isIconShown() const { return m_iconShown; }
    /** The tooltip the icon shows. */
    QString toolTip() const;

    /**
     * The owner's exit flow, as the tray menu starts it: closes the owner as its close box
     * would. Qt ends the program only when a visible window closes, so when the owner sat
     * hidden in the tray and agreed to close, this ends the program itself. Returns whether
     * the owner closed.
     */
    bool closeOwner();
    /** What ends the program after closeOwner() (default QCoreApplication::quit). */
    void setQuitFunction(std::function<void()> quit) { m_quit = std::move(quit); }

public Q_SLOTS:
    /** Brings the owner back from the tray: shown, not minimised, active. */
    void RestoreFromTray();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onOwnerStateChanged();
    void onClicked(TrayIconBackend::Click click);
    void addIcon();
    void removeIcon();
    /** Only where a tray icon can bring the window back. */
    bool mayHideOwner() const;
    void hideOwnerLater();
    QIcon iconToShow() const;

    QPointer<QWidget> m_owner;
    TrayIconBackend *m_backend = nullptr;
    bool m_hideWhenMinimized = true;
    QString m_hint;
    QPointer<QMenu> m_popupMenu;
    RestoreMode m_restoreMode = RestoreMode::DoubleClick;
    TrayMode m_trayMode = TrayMode::OnMinimize;
    QIcon m_trayIcon;
    bool m_minimized = false;
    bool m_iconShown = false;
    std::function<void()> m_quit;
};

} // namespace belvira
