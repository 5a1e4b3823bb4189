/*
 * Builds "Aktar" drop-down tool buttons and context-menu entries from lists of ExchangeEntry. Both
 * paths go through addEntries, which adds one menu action per entry and binds it to the entry's
 * command. A button's enabled state follows its commands and is checked again whenever any of them
 * emits changed.
 */
#include "exchangebutton.h"

#include "commandbinding.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
void addEntries(QMenu *menu, const QList<ExchangeEntry> &entries)
{
    for (const ExchangeEntry &e : entries) {
        QAction *entry = menu->addAction(e.text);
        entry->setObjectName(e.name);
        bindEntry(entry, e.command, true);
    }
}
} // namespace

QToolButton *addExchangeButton(
    QWidget *beside, const QString &name, const QList<ExchangeEntry> &entries)
{
    // The button goes into the same box layout as beside; without a parent widget that has a
    // QBoxLayout, nothing is created and null is returned.
    QWidget *row = beside ? beside->parentWidget() : nullptr;
    auto layout = row ? qobject_cast<QBoxLayout *>(row->layout()) : nullptr;
    if (!layout)
        return nullptr;
    auto button = new QToolButton(row);
    button->setObjectName(name);
    button->setText(u"Aktar"_s);
    button->setToolTip(u"Listeyi CSV dosyası olarak kaydet ya da CSV dosyasından al"_s);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto menu = new QMenu(button);
    menu->setObjectName(name + u"Menu"_s);
    QList<QAction *> commands;
    for (const ExchangeEntry &e : entries)
        commands.append(e.command);
    addEntries(menu, entries);
    button->setMenu(menu);
    // The lambda captures the command list by value; null commands count as disabled, so an empty
    // list or one with only null commands leaves the button disabled.
    const auto follow = [button, commands] {
        button->setEnabled(std::any_of(
            commands.cbegin(), commands.cend(), [](QAction *c) { return c && c->isEnabled(); }));
    };
    for (QAction *c : std::as_const(commands)) {
        if (c)
            QObject::connect(c, &QAction::changed, button, follow);
    }
    // This call sets the initial state, because changed fires only on later changes.
    follow();
    // The button is inserted directly after beside in the layout.
    layout->insertWidget(layout->indexOf(beside) + 1, button);
    return button;
}

void addExchangeEntries(QMenu *menu, const QList<ExchangeEntry> &entries)
{
    if (!menu)
        return;
    // A separator keeps these entries apart from the menu's existing actions; a null menu is
    // ignored.
    menu->addSeparator();
    addEntries(menu, entries);
}

} // namespace belvira
