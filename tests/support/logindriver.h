#pragma once

#include <QString>
#include <functional>

namespace belvira {
class LoginDialog;
}

namespace belvira::test {

/**
 * Answers the next login dialog through its real widgets: once the dialog is the active
 * modal window, action runs on it (call before the code that runs the dialog modally).
 * The dialog must end within the action or a later one.
 */
void whenLoginDialogShown(std::function<void(LoginDialog &dialog)> action);

/** Types login and password into the dialog's boxes (after clearing them) and presses Enter. */
void typeLogin(LoginDialog &dialog, const QString &login, const QString &password);

} // namespace belvira::test
