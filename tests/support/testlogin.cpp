#include "testlogin.h"

#include "mainwindow.h"
#include "scripteddialogs.h"

namespace belvira::test {

bool logIn(MainWindow &window, const QString &login, const QString &password)
{
    const LoginOutcome outcome = window.logIn([&](UserControl &control) {
        return control.checkLogin(login, password) ? LoginOutcome::LoggedIn
                                                   : LoginOutcome::Cancelled;
    });
    if (auto scripted = dynamic_cast<ScriptedDialogs *>(&dialogs()))
        scripted->clear();
    return outcome == LoginOutcome::LoggedIn;
}

} // namespace belvira::test
