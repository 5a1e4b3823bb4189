#pragma once

#include <QList>
#include <QMenuBar>

namespace belvira {

/**
 * The main menu "MainMenu1". Every menu, entry and separator carries its stored name as its
 * objectName, since the permission rows are keyed by it. The menu only builds the entries;
 * the main window decides what they run.
 */
class MainMenu : public QMenuBar
{
    Q_OBJECT

public:
    explicit MainMenu(QWidget *parent = nullptr);

    /** The entry (or separator) of that name, or null. */
    QAction *entry(const QString &name) const;
    /** The menu of that name ("D1", "Men1", "Hakknda1", "Segurana1"), or null. */
    QMenu *menu(const QString &name) const;

    /**
     * The entries that open once the program is started: the two database entries of
     * "Dosya" and the six of "Menü".
     */
    QList<QAction *> startedEntries() const;

private:
    QMenu *addNamedMenu(const QString &name, const QString &title);
    QAction *addEntry(QMenu *menu, const QString &name, const QString &text);
    QAction *addNamedSeparator(QMenu *menu, const QString &name);
};

} // namespace belvira
