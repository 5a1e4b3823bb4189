/*
 * Opens each access window on demand as a stack-local modal dialog that is destroyed when exec
 * returns. Each dialog is parented to the active modal window, so nested windows stack.
 * connectEntries wires the settings' menu actions to these openers through guarded, and the user
 * and profile lists get callbacks that open the rights editor. After a rights editor closes, the
 * access control's rights are applied again when the edited user or profile is the logged-in one.
 */
#include "accesswindows.h"

#include "errorguard.h"
#include "logviewer.h"
#include "passwordchangewindow.h"
#include "permissioneditor.h"
#include "profilelistwindow.h"
#include "usercontrol.h"
#include "userlistwindow.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

namespace belvira {

AccessWindows::AccessWindows(UserControl &control, QWidget *host, const QMenuBar *menu,
    QList<QAction *> commands, QObject *parent)
    : QObject(parent)
    , m_control(control)
    , m_host(host)
    , m_menu(menu)
    , m_commands(std::move(commands))
{
}

void AccessWindows::connectEntries()
{
    const AccessSettings &s = m_control.settings();
    if (s.userManagerEntry) {
        connect(
            s.userManagerEntry, &QAction::triggered, this, guarded([this] { openUserManager(); }));
    }
    if (s.profileManagerEntry) {
        connect(s.profileManagerEntry, &QAction::triggered, this,
            guarded([this] { openProfileManager(); }));
    }
    if (s.passwordChangeEntry) {
        connect(s.passwordChangeEntry, &QAction::triggered, this,
            guarded([this] { openPasswordChange(); }));
    }
    // The log entry and the switch may be set after this: both are looked at when a menu
    // entry is chosen.
    if (m_menu) {
        // QMenuBar::triggered fires for actions anywhere in its menus, so the log entry is matched
        // here against the settings as they stand at that moment.
        connect(m_menu, &QMenuBar::triggered, this, guarded([this](QAction *entry) {
            const AccessSettings &settings = m_control.settings();
            if (settings.logActive && entry && entry == settings.logViewerEntry)
                openLogViewer();
        }));
    }
}

QWidget *AccessWindows::parentWindow() const
{
    // A window opened from inside another one, such as the rights editor opened from the user
    // list, sits over that modal window instead of the host.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_host;
}

void AccessWindows::openUserManager()
{
    UserListWindow window(
        m_control, [this](const UserRow &user) { openUserRights(user); }, parentWindow());
    window.exec();
}

void AccessWindows::openProfileManager()
{
    ProfileListWindow window(
        m_control, [this](const UserRow &profile) { openProfileRights(profile); }, parentWindow());
    window.exec();
}

void AccessWindows::openUserRights(const UserRow &user)
{
    PermissionEditor editor(m_control, m_menu, m_commands, parentWindow());
    editor.openFor(user);
    editor.exec();
    // Rights given to or taken from the logged-in user count at once, not at the next login.
    if (user.id == m_control.currentUser().id)
        m_control.applyRights();
}

void AccessWindows::openProfileRights(const UserRow &profile)
{
    PermissionEditor editor(m_control, m_menu, m_commands, parentWindow());
    editor.openFor(profile);
    editor.exec();
    // The check on 0 stops a user whose profile field is 0 from matching a profile row whose id is
    // 0.
    if (profile.id != 0 && profile.id == m_control.currentUser().profile)
        m_control.applyRights();
}

void AccessWindows::openPasswordChange()
{
    PasswordChangeWindow window(m_control, parentWindow());
    window.exec();
}

void AccessWindows::openLogViewer()
{
    LogViewer viewer(m_control, parentWindow());
    viewer.exec();
}

} // namespace belvira
