#pragma once

#include "userstore.h"

#include <QList>
#include <QString>

class QAction;
class QMenuBar;

namespace belvira {

/** The key of the stored passwords; it must never change while a User.dat lives. */
constexpr quint16 kEncryptKey = 47269;

/** The access control's settings that are not texts. */
struct AccessSettings
{
    UserStore::Names names;
    quint16 encryptKey = kEncryptKey;
    /** A fixed login tried before the dialog; off in this program. */
    struct AutoLogon
    {
        bool active = false;
        QString user;
        QString password; ///< plain
        bool messageOnError = true; ///< warn when it fails, before the dialog
    } autoLogon;
    /** Failed logins after which the program ends; 0 or less: unlimited. */
    int maxAttempts = 0;
    /** Minimum length of a new password, and whether an empty one is refused. */
    int minPasswordLength = 0;
    bool passwordRequired = false;
    /** The event log; off in this program. */
    bool logActive = false;
    /** The first administrator's contact address. */
    QString administratorEmail = QStringLiteral("belvira@localhost");

    /** The menu entries that open the user list, the profiles and the password change. */
    QAction *userManagerEntry = nullptr;
    QAction *profileManagerEntry = nullptr;
    QAction *passwordChangeEntry = nullptr;
    /** The entry that opens the log viewer; required while the log is on. */
    QAction *logViewerEntry = nullptr;

    /** What rights are granted on: every item of this menu bar, and these commands. */
    QMenuBar *mainMenu = nullptr;
    QList<QAction *> commands;
    /**
     * Commands added since the first stores were made: the administrator (id 1) is given
     * each once, by the first start that knows it, in a new User.dat or an older one. One
     * taken away afterwards stays away.
     */
    QStringList newCommands;
    /** Whether a denied menu item or command stays visible (disabled) or is hidden. */
    bool deniedMenuItemsVisible = true;
    bool deniedCommandsVisible = true;
};

} // namespace belvira
