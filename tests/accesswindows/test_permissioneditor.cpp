// The permission editor over a menu and a command list: the trees it builds, the rights it
// marks (the profile's greyed and fixed), allow / deny all on the page shown, and saving.
#include "accessfixture.h"
#include "permissioneditor.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace belvira;
using namespace belvira::test;

namespace {
// Lists the column-0 texts of the top-level items, or of the children of parent when one is given.
QStringList texts(const QTreeWidget *tree, const QTreeWidgetItem *parent = nullptr)
{
    QStringList out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out << (parent ? parent->child(i) : tree->topLevelItem(i))->text(0);
    return out;
}

// Searches breadth-first across the whole tree for the first item whose NameRole equals name;
// returns null when none matches.
QTreeWidgetItem *node(const QTreeWidget *tree, const QString &name)
{
    QList<QTreeWidgetItem *> stack;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        stack << tree->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem *n = stack.takeFirst();
        if (n->data(0, PermissionEditor::NameRole).toString() == name)
            return n;
        for (int i = 0; i < n->childCount(); ++i)
            stack << n->child(i);
    }
    return nullptr;
}

// Returns -1 for a missing item; the tests read 0 as not granted, 1 as the user's own right and 2
// as a right that comes from the profile.
int state(const QTreeWidget *tree, const QString &name)
{
    QTreeWidgetItem *n = node(tree, name);
    return n ? n->data(0, PermissionEditor::StateRole).toInt() : -1;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList storedRights(AccessFixture &f, int id)
{
    QStringList r = f.store().rights(id);
    r.sort();
    return r;
}

/** A menu bar with accelerators, separators at both levels and a sub-menu. */
void addToolsMenu(QMenuBar &bar)
{
    bar.addSeparator()->setObjectName("N1");
    QMenu *tools = bar.addMenu("&Araçlar");
    tools->setObjectName("Araclar1");
    tools->addAction("&Kopyala")->setObjectName("Kopyala1");
    tools->addSeparator()->setObjectName("N2");
    QMenu *more = tools->addMenu("Diğer");
    more->setObjectName("Diger1");
    more->addAction("Yapıştır")->setObjectName("Yapistir1");
}

// Four actions parented to owner, each with a "category" property; "Serbest" has an empty category
// and "Kayıt &Sil" carries an accelerator.
QList<QAction *> commands(QObject *owner)
{
    QList<QAction *> list;
    for (auto [name, category, caption] :
        { std::tuple { "KayitSil", "Demirbaş Kitaplar", "Kayıt &Sil" },
            { "KayitEkle", "Demirbaş Kitaplar", "Yeni Kayıt Ekle" },
            { "Ayarlar", "Genel Ayarlar", "Program Ayarları" }, { "Serbest", "", "Serbest" } }) {
        auto a = new QAction(caption, owner);
        a->setObjectName(name);
        a->setProperty("category", QString(category));
        list << a;
    }
    return list;
}

void click(QTreeWidget *tree, QTreeWidgetItem *n)
{
    // Scrolling first makes sure the item's rectangle is on screen before the click lands on its
    // centre.
    tree->scrollToItem(n);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(n).center());
}
} // namespace

class TestPermissionEditor : public QObject
{
    Q_OBJECT

    void addUser(AccessFixture &f, int id, const QString &login, int profile)
    {
        UserRow u;
        u.id = id;
        u.name = login;
        u.login = login;
        u.profile = profile;
        f.store().insertUser(u);
    }

private Q_SLOTS:
    void treesFollowMenuAndCommands()
    {
        AccessFixture f;
        f.prepare();
        addToolsMenu(f.menuBar());
        QObject owner;
        PermissionEditor editor(f.control(), &f.menuBar(), commands(&owner));
        QCOMPARE(editor.objectName(), "TPermisForm");
        QCOMPARE(editor.windowTitle(), "Güvenlik");
        QCOMPARE(editor.findChild<QPushButton *>("BtLibera")->text(), "Tümü");
        QCOMPARE(editor.findChild<QPushButton *>("BtBloqueia")->text(), "Hiçbiri");
        QCOMPARE(editor.findChild<QTabWidget *>("PC")->tabText(1), "Kullanım Yetkileri");
        QTreeWidget *menu = editor.menuTree();
        // The menus already on the fixture's bar come first, then the separator and the added
        // menu.
        QCOMPARE(texts(menu), (QStringList { "Dosya", "KULLANICI YETKİLERİ", "-", "Araçlar" }));
        QTreeWidgetItem *tools = menu->topLevelItem(3);
        QCOMPARE(tools->data(0, PermissionEditor::NameRole).toString(), "Araclar1");
        QCOMPARE(texts(menu, tools), (QStringList { "Kopyala", "Diğer" }));
        QCOMPARE(texts(menu, tools->child(1)), QStringList { "Yapıştır" });
        QCOMPARE(node(menu, "N1")->text(0), "-");
        QVERIFY(!node(menu, "N2"));

        // By category (the empty one first), then by name; accelerators dropped.
        QTreeWidget *actions = editor.actionTree();
        QCOMPARE(texts(actions), (QStringList { "", "Demirbaş Kitaplar", "Genel Ayarlar" }));
        // Inside a category the order follows the object names: KayitEkle sorts before KayitSil,
        // so "Yeni Kayıt Ekle" comes first.
        QCOMPARE(texts(actions, actions->topLevelItem(1)),
            (QStringList { "Yeni Kayıt Ekle", "Kayıt Sil" }));
        // Category nodes carry "Grupo" as their name rather than the name of any action.
        QCOMPARE(actions->topLevelItem(1)->data(0, PermissionEditor::NameRole).toString(), "Grupo");

        // No command list: only the menu page.
        PermissionEditor menuOnly(f.control(), &f.menuBar(), {});
        QVERIFY(!menuOnly.findChild<QTabWidget *>("PC")->isTabVisible(1));
    }

    void profileRightsAreGreyedAndNotSaved()
    {
        AccessFixture f;
        f.prepare();
        QObject owner;
        f.store().insertProfile(2, "Öğretmenler");
        addUser(f, 3, "ayse", 2);
        // Profile 2 grants Userprofiler1 and KayitSil; user 3 belongs to it and holds
        // Cadastrodeusuarios1 on its own.
        f.store().replaceRights(2, { "Userprofiler1", "KayitSil" });
        f.store().replaceRights(3, { "Cadastrodeusuarios1" });

        PermissionEditor editor(f.control(), &f.menuBar(), commands(&owner));
        editor.openFor(f.store().row(3));
        QCOMPARE(editor.findChild<QLabel *>("LbDescricao")->text(), "Kullanıcı Yetki Ayarları : ");
        QCOMPARE(editor.findChild<QLabel *>("lbUser")->text(), "ayse");
        editor.show();
        QTreeWidget *menu = editor.menuTree();
        QCOMPARE(state(menu, "Cadastrodeusuarios1"), 1);
        QCOMPARE(state(menu, "Userprofiler1"), 2);
        QCOMPARE(state(menu, "rocarsenha1"), 0);
        QCOMPARE(state(editor.actionTree(), "KayitSil"), 2);

        // Clicking a profile right leaves it at 2, while the other two clicks grant rocarsenha1 (0
        // to 1) and withdraw Cadastrodeusuarios1 (1 to 0).
        click(menu, node(menu, "Userprofiler1")); // fixed
        click(menu, node(menu, "rocarsenha1")); // granted
        click(menu, node(menu, "Cadastrodeusuarios1")); // withdrawn
        QCOMPARE(state(menu, "Userprofiler1"), 2);
        // The menu tab is shown, so allow-all sets every menu item except the profile's and leaves
        // the command tree as it was.
        editor.BtLiberaClick(); // the menu page: everything but the profile's
        QCOMPARE(state(menu, "Userprofiler1"), 2);
        QCOMPARE(state(editor.actionTree(), "KayitEkle"), 0);
        // Clicking Segurana1 after allow-all withdraws it again, so it is missing from the saved
        // rights.
        click(menu, node(menu, "Segurana1"));
        editor.findChild<QPushButton *>("BtGrava")->click();
        // Only the user's own granted rights are saved: the profile's Userprofiler1 and KayitSil
        // stay with profile 2 unchanged.
        QCOMPARE(storedRights(f, 3),
            sorted({ "Cadastrodeusuarios1", "D1", "Logoff1", "LogViewer1", "ProgramiKapat1",
                "rocarsenha1" }));
        QCOMPARE(storedRights(f, 2), (QStringList { "KayitSil", "Userprofiler1" }));

        // The profile's own editor shows them as its own, changeable.
        PermissionEditor forProfile(f.control(), &f.menuBar(), commands(&owner));
        forProfile.openFor(f.store().row(2));
        QCOMPARE(forProfile.findChild<QLabel *>("LbDescricao")->text(), "Profil Yetkileri : ");
        QCOMPARE(forProfile.findChild<QLabel *>("lbUser")->text(), "Öğretmenler");
        // Opened for the profile itself, the same right shows as an own, changeable right (1).
        QCOMPARE(state(forProfile.menuTree(), "Userprofiler1"), 1);
    }

    void allowAllOnCommandsSkipsCategoriesAndDenyAllLeavesNothing()
    {
        AccessFixture f;
        f.prepare();
        QObject owner;
        PermissionEditor editor(f.control(), &f.menuBar(), commands(&owner));
        editor.openFor(f.store().row(1));
        editor.findChild<QTabWidget *>("PC")->setCurrentIndex(1);
        // With the command tab shown, allow-all grants every command but leaves the category nodes
        // at 0 and the menu tree untouched.
        editor.BtLiberaClick();
        QTreeWidget *actions = editor.actionTree();
        for (int i = 0; i < actions->topLevelItemCount(); ++i)
            QCOMPARE(actions->topLevelItem(i)->data(0, PermissionEditor::StateRole).toInt(), 0);
        QCOMPARE(state(editor.menuTree(), "D1"), 0); // the menu page is not shown
        editor.findChild<QPushButton *>("BtGrava")->click();
        // The menu names in this list were not changed here, so they are rights user 1 already
        // held; no category node is saved.
        QCOMPARE(storedRights(f, 1),
            sorted({ "Ayarlar", "Cadastrodeusuarios1", "KayitEkle", "KayitSil", "rocarsenha1",
                "Segurana1", "Serbest", "Userprofiler1" }));

        PermissionEditor again(f.control(), &f.menuBar(), commands(&owner));
        again.openFor(f.store().row(1));
        // Deny-all acts only on the tab shown, so it is called once on the menu tab and once more
        // after switching to the command tab.
        again.BtBloqueiaClick();
        again.findChild<QTabWidget *>("PC")->setCurrentIndex(1);
        again.BtBloqueiaClick();
        again.findChild<QPushButton *>("BtGrava")->click();
        QVERIFY(storedRights(f, 1).isEmpty());
        // The permission table is empty, so no rights are left for any id in this fixture.
        QCOMPARE(f.connection().scalar("SELECT COUNT(*) FROM UCCadPerm").toInt(), 0);
    }
};

QTEST_MAIN(TestPermissionEditor)
#include "test_permissioneditor.moc"
