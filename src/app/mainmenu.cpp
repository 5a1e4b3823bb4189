/*
 * Builds the menu bar's four menus in a fixed order, and names each menu, entry and separator
 * through three small helpers right after it is created. Lookups by name then go through
 * findChild: entry() searches the whole tree, and menu() searches only the bar's direct children.
 * startedEntries() collects its entries from a fixed list of names, so it depends on those names
 * matching the ones given here.
 */
#include "mainmenu.h"

#include <QAction>
#include <QMenu>

namespace belvira {

using namespace Qt::StringLiterals;

MainMenu::MainMenu(QWidget *parent)
    : QMenuBar(parent)
{
    setObjectName(u"MainMenu1"_s);

    QMenu *file = addNamedMenu(u"D1"_s, u"Dosya"_s);
    // addEntry returns the new action, so a shortcut can be set in the same statement.
    addEntry(file, u"ProgramiBaslat1"_s, u"Programı Başlat"_s)->setShortcut(Qt::Key_F9);
    addNamedSeparator(file, u"N6"_s);
    addEntry(file, u"VeritabaniniOnar1"_s, u"Veritabanını Onar ..."_s);
    addEntry(file, u"VeritabaniniYedekle1"_s, u"Veritabanını Yedekle ..."_s);
    addNamedSeparator(file, u"N5"_s);
    addEntry(file, u"ProgramiKapat1"_s, u"Programı Kapat"_s);

    QMenu *pages = addNamedMenu(u"Men1"_s, u"Menü"_s);
    addEntry(pages, u"KitapAlVer1"_s, u"Kitap Ver/Al"_s);
    addEntry(pages, u"KitapListesi1"_s, u"Kitap Listesi"_s);
    addEntry(pages, u"Uyeler1"_s, u"Üyeler"_s);
    addEntry(pages, u"UyelerdekiKitaplar2"_s, u"Üyelerdeki Kitaplar"_s);
    addEntry(pages, u"Arsiv1"_s, u"Arşiv"_s);
    addNamedSeparator(pages, u"N8"_s);
    addEntry(pages, u"Istatistikler1"_s, u"İstatistikler"_s);

    QMenu *about = addNamedMenu(u"Hakknda1"_s, u"Hakkında"_s);
    addEntry(about, u"Hakknda2"_s, u"Hakkında ..."_s);
    addNamedSeparator(about, u"N7"_s);
    addEntry(about, u"Yardm1"_s, u"Yardım ..."_s)->setShortcut(Qt::Key_F1);

    QMenu *users = addNamedMenu(u"Segurana1"_s, u"KULLANICI YETKİLERİ"_s);
    addEntry(users, u"Cadastrodeusuarios1"_s, u"Kullanıcı Ayarları ..."_s);
    addEntry(users, u"Userprofiler1"_s, u"Kullanıcı Profilleri ..."_s);
    addNamedSeparator(users, u"N9"_s);
    addEntry(users, u"LogViewer1"_s, u"Kütük ..."_s);
    addNamedSeparator(users, u"N10"_s);
    addEntry(users, u"rocarsenha1"_s, u"Şifre Değiştir ..."_s);
    addEntry(users, u"Logoff1"_s, u"Kullanıcı Değiştir ..."_s);
}

QAction *MainMenu::entry(const QString &name) const
{
    // Actions belong to their QMenu rather than to the bar, so the search has to be recursive;
    // separators are found the same way, and an unknown name gives null.
    return findChild<QAction *>(name);
}

QMenu *MainMenu::menu(const QString &name) const
{
    // The menus made by QMenuBar::addMenu are children of the bar itself, so the search does not
    // descend into them.
    return findChild<QMenu *>(name, Qt::FindDirectChildrenOnly);
}

QList<QAction *> MainMenu::startedEntries() const
{
    QList<QAction *> result;
    // The result keeps this order, two file entries first and then the six page entries; a name
    // that matches nothing adds a null.
    for (const QString &name :
        { u"VeritabaniniOnar1"_s, u"VeritabaniniYedekle1"_s, u"KitapAlVer1"_s, u"KitapListesi1"_s,
            u"Uyeler1"_s, u"UyelerdekiKitaplar2"_s, u"Arsiv1"_s, u"Istatistikler1"_s })
        result.append(entry(name));
    return result;
}

QMenu *MainMenu::addNamedMenu(const QString &name, const QString &title)
{
    // The object name is set right after creation, so any later lookup by name finds the menu.
    QMenu *menu = addMenu(title);
    menu->setObjectName(name);
    return menu;
}

QAction *MainMenu::addEntry(QMenu *menu, const QString &name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

QAction *MainMenu::addNamedSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

} // namespace belvira
