/*
 * Runs the login dialog against User.dat opened read-only and records, through the control's
 * signals, each failed login in order and the last accepted one. replay() packs those records and
 * the dialog's outcome into a prompt that plays the same sequence on another UserControl.
 * isPossible() only inspects the file's tables and columns and turns any database error into
 * false. Before any run(), replay() simply yields Cancelled, the default outcome.
 */
#include "earlylogin.h"

#include "connection.h"
#include "mailusercontrol.h"
#include "settingswindow.h"
#include "userstore.h"

#include <QDir>
#include <QFileInfo>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
QString userStorePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(u"User.dat"_s);
}
} // namespace

bool EarlyLogin::isPossible(const QString &dataFolder)
{
    const QString path = userStorePath(dataFolder);
    if (!QFileInfo::exists(path))
        return false; // a first start of the users: the window makes the administrator
    try {
        Connection connection;
        connection.openSqlite(path, {}, Connection::OpenMode::ReadOnly);
        // Default store names are used for this check, while run() takes the names from the
        // control's settings.
        const UserStore store(connection, UserStore::Names());
        if (!store.hasUsersTable() || !store.hasRightsTable())
            return false;
        // Column names are compared case-insensitively, so "tipo" passes as well as "Tipo".
        const QStringList columns = connection.columnNames(store.names().users);
        return columns.contains(u"Tipo"_s, Qt::CaseInsensitive)
            && columns.contains(u"Perfil"_s, Qt::CaseInsensitive);
    } catch (const DbError &) {
        return false; // the window's opening says what is wrong
    }
}

EarlyLogin::EarlyLogin(const QString &dataFolder)
    : m_dataFolder(dataFolder)
{
}

LoginOutcome EarlyLogin::run()
{
    Connection connection;
    connection.openSqlite(userStorePath(m_dataFolder), {}, Connection::OpenMode::ReadOnly);
    UserControl control;
    UserStore store(connection, control.settings().names);
    control.setStore(&store);
    // The forgotten-password link as the window offers it.
    MailUserControl mail;
    const MailSettings mailSettings = SettingsWindow::mailSettings(m_dataFolder);
    mail.setSettings(mailSettings);
    if (mailSettings.attached)
        control.setMailUserControl(&mail);
    // control is the connection's context, so both connections end when control is destroyed at
    // the end of run().
    QObject::connect(&control, &UserControl::loginFailed, &control,
        [this](const QString &login, const QString &password) -> void {
            // Every failed attempt is kept in order, repeats included, so that replay() reports
            // each one.
            m_failed.append({ login, password });
        });
    QObject::connect(&control, &UserControl::loginSucceeded, &control,
        [this](const CurrentUser &user) -> void { m_accepted = { user.login, user.password }; });
    m_outcome = control.showLoginDialog(nullptr);
    return m_outcome;
}

UserControl::LoginPrompt EarlyLogin::replay() const
{
    // The captures copy the recorded state, so the prompt stays usable after this EarlyLogin is
    // gone.
    return [failed = m_failed, accepted = m_accepted, outcome = m_outcome](
               UserControl &control) -> LoginOutcome {
        // Told, not tried again: a password changed meanwhile must not let a wrong one in.
        for (const Attempt &attempt : failed)
            Q_EMIT control.loginFailed(attempt.login, attempt.password);
        if (outcome != LoginOutcome::LoggedIn)
            return outcome;
        // The accepted pair is checked against the window's own store. On a mismatch the dialog is
        // shown again and its outcome becomes the result.
        if (control.checkLogin(accepted.login, accepted.password))
            return LoginOutcome::LoggedIn;
        return control.showLoginDialog(nullptr);
    };
}

} // namespace belvira
