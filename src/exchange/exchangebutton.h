#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace belvira {

/** One entry of an "Aktar" button: its object name, its text and the command it carries out. */
struct ExchangeEntry
{
    QString name;
    QString text;
    QAction *command = nullptr;
};

/**
 * Puts an "Aktar" drop-down button (objectName name) right after beside in its row. Each
 * entry carries out its command and is enabled exactly when the command is (rights decide);
 * the button is enabled while any entry is. Returns null when beside stands in no row.
 */
QToolButton *addExchangeButton(
    QWidget *beside, const QString &name, const QList<ExchangeEntry> &entries);

/**
 * Adds the entries, after a separator, to a list's context menu: each carries out its
 * command and is enabled exactly when the command is.
 */
void addExchangeEntries(QMenu *menu, const QList<ExchangeEntry> &entries);

} // namespace belvira
