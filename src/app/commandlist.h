#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;

namespace belvira {

/**
 * The command list "ActionList2": the commands that rights are granted on (the sixteen the
 * program started with, then those added since). Each is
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
    /**
     * The commands added after the first stores were made, which the administrator is
     * given once (an older User.dat knows nothing of them).
     */
    static QStringList newCommandNames();
    /** The commands in their stored order. */
    QList<QAction *> commands() const { return m_commands; }

private:
    QList<QAction *> m_commands;
};

} // namespace belvira
