#pragma once

#include <QList>
#include <QObject>

class QAction;

namespace belvira {

/**
 * The command list "ActionList2": the sixteen commands that rights are granted on. Each is
 * a QAction child named after the command, with its category in the dynamic property
 * "category". Controls are tied to a command with bindButton() / bindEntry()
 * (commandbinding.h).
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

private:
    QList<QAction *> m_commands;
};

} // namespace belvira
