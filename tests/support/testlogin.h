#pragma once

#include <QString>

namespace belvira {
class MainWindow;
}

namespace belvira::test {

/**
 * Logs a user in on window without the login dialog: the access control runs its whole
 * loading sequence (store prepared, first administrator created on an empty folder), the
 * typed login is checked as the dialog's OK checks it, the main window greets and the
 * rights are applied. With Rights::All the user is first granted every menu entry and
 * command (rows in UCCadPerm), so that the test can use the whole window; a test about
 * rights asks for Rights::Stored. The boxes shown on the way are then forgotten by the
 * installed ScriptedDialogs, so a test starts from a clean record. Returns false when the
 * login was refused.
 */
enum class Rights { All, Stored };
bool logIn(MainWindow &window, const QString &login = QStringLiteral("Admin"),
    const QString &password = QStringLiteral("Vorek"), Rights rights = Rights::All);

} // namespace belvira::test
