#pragma once

class QAbstractButton;
class QAction;

namespace belvira {

/**
 * Ties controls to a command (a QAction of the main window's command list, on which rights
 * are granted). A tied control runs the command through runCommand(), which does nothing while
 * the command is disabled, so rights decide even where a handler enabled the control itself.
 */
bool runCommand(QAction *command);
/** The button runs command when clicked and is enabled exactly when the command is. */
void bindButton(QAbstractButton *button, QAction *command);
/**
 * The menu entry runs command when chosen; with followEnabled it is also enabled exactly when
 * the command is.
 */
void bindEntry(QAction *entry, QAction *command, bool followEnabled);

} // namespace belvira
