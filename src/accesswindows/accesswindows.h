#pragma once

#include "userstore.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;
class QWidget;

namespace belvira {

class UserControl;

/**
 * Opens the access windows: each is made when asked for, shown modally over the host and
 * discarded. Connects the access control's menu entries to them.
 */
class AccessWindows : public QObject
{
    Q_OBJECT

public:
    /**
     * menu and commands are what rights are granted on (the main menu and the command
     * list); host is the window the access windows open over.
     */
    AccessWindows(UserControl &control, QWidget *host, const QMenuBar *menu,
        QList<QAction *> commands, QObject *parent = nullptr);

    /**
     * Connects the entries of the settings: user list, profiles, password change, and the
     * log viewer's entry, which opens it while the log is on.
     */
    void connectEntries();

    void openUserManager();
    void openProfileManager();
    void openUserRights(const UserRow &user);
    void openProfileRights(const UserRow &profile);
    void openPasswordChange();
    void openLogViewer();

private:
    /** The window a new access window opens over: the topmost modal one, else the host. */
    QWidget *parentWindow() const;

    UserControl &m_control;
    QPointer<QWidget> m_host;
    QPointer<const QMenuBar> m_menu;
    QList<QAction *> m_commands;
};

} // namespace belvira
