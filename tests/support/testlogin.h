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
 * rights are applied. The boxes shown on the way are then forgotten by the installed
 * ScriptedDialogs, so a test starts from a clean record. Returns false when the login was
 * refused.
 */
bool logIn(MainWindow &window, const QString &login = QStringLiteral("Admin"),
    const QString &password = QStringLiteral("Vorek"));

} // namespace belvira::test
