#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QAction;

namespace belvira {

/**
 * The command list "ActionList2": the sixteen commands that rights are granted on. Each is
 * a QAction child named after the command, with its category in the dynamic property
 * "category". Buttons and menu entries tied to a command run it through trigger(), which
 * does nothing while the command is disabled, so rights decide even where a handler has
 * enabled the control itself.
 */
class CommandList : public QObject
{
    Q_OBJECT

public:
    explicit CommandList(QObject *parent = nullptr);

    /** The command of that name, or null. */
    QAction *command(const QString &name) const;
    /** The commands in their stored order. */
    QList<QAction *> commands() const { return m_commands; }

    /** Runs command when it is enabled; returns whether it ran. */
    static bool run(QAction *command);
    /** The button runs command when clicked and is enabled exactly when the command is. */
    static void bindButton(QAbstractButton *button, QAction *command);
    /**
     * The menu entry runs command when chosen; with followEnabled it is also enabled exactly
     * when the command is (entries whose state the idle pass decides pass false).
     */
    static void bindEntry(QAction *entry, QAction *command, bool followEnabled);

private:
    QList<QAction *> m_commands;
};

} // namespace belvira
