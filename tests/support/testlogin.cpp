/*
 * Logs a test user in by handing MainWindow::logIn a callback that checks the credentials in place
 * of the dialog.
 */
#include "testlogin.h"

#include "mainwindow.h"
#include "scripteddialogs.h"
#include "userstore.h"

namespace belvira::test {

bool logIn(MainWindow &window, const QString &login, const QString &password, Rights rights)
{
    const LoginOutcome outcome = window.logIn([&](UserControl &control) {
        if (!control.checkLogin(login, password))
            return LoginOutcome::Cancelled;
        if (rights == Rights::All)
            control.store()->replaceRights(control.currentUser().id, control.rightsNames());
        return LoginOutcome::LoggedIn;
    });
    // The record is cleared only when the installed dialogs are a ScriptedDialogs.
    if (auto scripted = dynamic_cast<ScriptedDialogs *>(&dialogs()))
        scripted->clear();
    return outcome == LoginOutcome::LoggedIn;
}

} // namespace belvira::test
