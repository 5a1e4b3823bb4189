/*
 * Builds the tool bar from tool buttons added as widgets, plus named separators. addButton()
 * records the QAction that the bar wraps around each button, keyed by the button, because the bar
 * hides widgets only through those actions. The info, settings and database buttons, together with
 * the separators TBAra1 to TBAra3, form the started group. The constructor hides that group, so
 * only the start and exit buttons, TBAra4 and exitSeparator stay visible. setStartedItemsVisible()
 * toggles the group, and isItemVisible() accepts either a button or an action through actionFor().
 */
#include "maintoolbar.h"

#include "commandbinding.h"
#include "commandlist.h"
#include "hint.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace belvira {

using namespace Qt::StringLiterals;

MainToolBar::MainToolBar(CommandList &commands, QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(u"ToolBar2"_s);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // The blanks around the caption make this button wider than its text alone.
    m_start = addButton(u"BtnStart"_s, u"      Başlat      "_s,
        u"Programı Başlat (F9)|Program menülerini aç"_s, QStyle::SP_MediaPlay);
    m_startedSeparators.append(addNamedSeparator(u"TBAra1"_s));

    m_info = addButton(u"BtnBilgi"_s, u"Sabit Bilgi"_s,
        u"Sabit Bilgiler...|Kurumla ilgili sabit bilgi girişi"_s, QStyle::SP_FileDialogInfoView);
    // The button is bound to the SabitBilgi command taken from the shared command list.
    bindButton(m_info, commands.command(u"SabitBilgi"_s));
    m_startedSeparators.append(addNamedSeparator(u"TBAra2"_s));

    QAction *settingsCommand = commands.command(u"Ayarlar"_s);
    // The caption is copied from the command, and the connection below keeps it in step whenever
    // the command changes; with m_settings as its context, the connection ends when the button is
    // destroyed.
    m_settings = addButton(u"BtnAyar"_s, settingsCommand->text(),
        u"Program Ayarları|Programla ilgili genel ayarlar"_s, QStyle::SP_FileDialogDetailedView);
    bindButton(m_settings, settingsCommand);
    connect(settingsCommand, &QAction::changed, m_settings,
        [this, settingsCommand] { m_settings->setText(settingsCommand->text()); });
    m_startedSeparators.append(addNamedSeparator(u"TBAra3"_s));

    m_database = addButton(u"BtnVT"_s, u"VT. İşlemleri"_s,
        u"Veritabanı İşlemleri|Veritabanı yedekleme, bakım ve onarım işlemleri"_s,
        QStyle::SP_DriveHDIcon);
    // The menu's parent is the button, so the menu is destroyed with it.
    auto databaseMenu = new QMenu(m_database);
    databaseMenu->setObjectName(u"databaseMenu"_s);
    QAction *repair = databaseMenu->addAction(u"Veritabanını Onar..."_s);
    repair->setObjectName(u"repairDatabaseEntry"_s);
    bindEntry(repair, commands.command(u"VTOnar"_s), true);
    QAction *backup = databaseMenu->addAction(u"Veritabanını Yedekle..."_s);
    backup->setObjectName(u"backupDatabaseEntry"_s);
    bindEntry(backup, commands.command(u"VTYedekle"_s), true);
    m_database->setMenu(databaseMenu);
    // InstantPopup opens the menu on any press, so the button itself runs nothing.
    m_database->setPopupMode(QToolButton::InstantPopup);

    // TBAra4 is not in the started group, so it stays visible and keeps the database button apart
    // from the exit button.
    addNamedSeparator(u"TBAra4"_s);
    m_exit
        = addButton(u"BtnCikis"_s, u"Çıkış"_s, u"Programı Kapat"_s, QStyle::SP_DialogCloseButton);
    addSeparator()->setObjectName(u"exitSeparator"_s);
    // The program has no web page of its own: the bar shows no link rather than a dead one.

    setStartedItemsVisible(false);
}

void MainToolBar::setStartedItemsVisible(bool visible)
{
    // The start and exit buttons are never in this loop and never hide.
    for (QToolButton *button : { m_info, m_settings, m_database }) {
        // The tool bar's own action re-enables its button when shown; the button's state
        // belongs to its command (the user's rights).
        const bool enabled = button->isEnabled();
        actionFor(button)->setVisible(visible);
        // For example, a button disabled before it was hidden is still disabled once it is shown
        // again.
        button->setEnabled(enabled);
    }
    // std::as_const stops the member list from detaching during the loop.
    for (QAction *separator : std::as_const(m_startedSeparators))
        separator->setVisible(visible);
}

bool MainToolBar::isItemVisible(const QObject *item) const
{
    const QAction *action = actionFor(item);
    // An item that is not on the bar has no action and counts as not visible.
    return action && action->isVisible();
}

QToolButton *MainToolBar::addButton(
    const QString &name, const QString &text, const QString &hint, QStyle::StandardPixmap icon)
{
    auto button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumHeight(36);
    // Clicking a button leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    setHint(button, hint);
    // The action returned by addWidget is stored, since visibility on a tool bar has to go through
    // it.
    m_widgetActions.insert(button, addWidget(button));
    return button;
}

QAction *MainToolBar::addNamedSeparator(const QString &name)
{
    QAction *separator = addSeparator();
    separator->setObjectName(name);
    return separator;
}

QAction *MainToolBar::actionFor(const QObject *item) const
{
    // A separator is already its own action; const_cast yields the non-const pointer the return
    // type needs.
    if (auto action = qobject_cast<const QAction *>(item))
        return const_cast<QAction *>(action);
    // An object never added through addButton gives null.
    return m_widgetActions.value(item);
}

} // namespace belvira
