#pragma once

#include "usercontrol.h"

#include <QString>
#include <QVector>

namespace belvira {

/**
 * The login of a start whose library is still being read through: the login dialog over
 * User.dat alone, before the main window (which opens the library for writing) is made.
 * User.dat is only read here. What happened in the dialog is then played back to the
 * window's own access control (replay()), so that the event log, the greeting and the rights
 * follow as after any login.
 */
class EarlyLogin
{
public:
    /**
     * True when the users of dataFolder can log in without the preparation the window's
     * access control gives User.dat first: the users table (with its kind and profile
     * columns) and the rights table are there. Otherwise the login waits for the window.
     */
    static bool isPossible(const QString &dataFolder);

    explicit EarlyLogin(const QString &dataFolder);

    /** Shows the login dialog until someone is in or it is given up. */
    LoginOutcome run();
    /** Whether run() saw wrong logins: the event log is to hear of them. */
    bool hadFailedAttempts() const { return !m_failed.isEmpty(); }
    /**
     * The window's login: the failed attempts of run() told again, then the login run()
     * accepted (the dialog again should it no longer be accepted), or run()'s end.
     */
    UserControl::LoginPrompt replay() const;

private:
    struct Attempt
    {
        QString login;
        QString password;
    };

    QString m_dataFolder;
    LoginOutcome m_outcome = LoginOutcome::Cancelled;
    QVector<Attempt> m_failed;
    Attempt m_accepted;
};

} // namespace belvira
