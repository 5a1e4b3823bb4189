// Rights on the main menu and the commands, read from UCCadPerm at every login: the user's
// rows, the profile's rows, other applications' rows, names that are gone, hidden items.
#include "appfixture.h"
#include "commandlist.h"
#include "connection.h"
#include "mainmenu.h"
#include "rightstargets.h"
#include "testlogin.h"
#include "userstore.h"

#include <QAction>
#include <QToolButton>

using namespace belvira;
using namespace belvira::test;

namespace {
/** Every controlled item's state as "name" (enabled), "-name" (disabled) or "~name" (hidden). */
QStringList states(MainWindow &w)
{
    QStringList out;
    const QList<RightsTarget> targets
        = menuTargets(w.mainMenu()) + commandTargets(w.commands().commands());
    for (const RightsTarget &t : targets)
        out.append((!t.action->isVisible() ? "~" : t.action->isEnabled() ? "" : "-") + t.name);
    return out;
}

/** states() with exactly the given names enabled and the others disabled (or hidden). */
QStringList expected(MainWindow &w, const QStringList &enabled, bool menusHidden)
{
    QStringList out;
    const QList<RightsTarget> menus = menuTargets(w.mainMenu());
    for (const RightsTarget &t : menus)
        out.append((enabled.contains(t.name) ? "" : menusHidden ? "~" : "-") + t.name);
    for (const RightsTarget &t : commandTargets(w.commands().commands()))
        out.append((enabled.contains(t.name) ? "" : "-") + t.name);
    return out;
}
} // namespace

class TestRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rights_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("userRows"); // "Modulo:ObjName", Modulo empty = ours
        QTest::addColumn<QStringList>("profileRows");
        QTest::addColumn<bool>("menusHidden");
        QTest::addColumn<QStringList>("enabled");

        const QStringList none;
        QTest::newRow("first administrator")
            << "Admin" << none << none << false
            << QStringList { "Segurana1", "Cadastrodeusuarios1", "Userprofiler1", "rocarsenha1",
                   "KitapEtiketleri", "UyeKartlari", "GecikmeMektuplari", "KitapIceAktar",
                   "UyeIceAktar", "KitapDisaAktar", "UyeDisaAktar", "OduncDisaAktar",
                   "ArsivDisaAktar", "Ayirtmalar" };
        QTest::newRow("user rows only")
            << "ayse" << QStringList { ":Men1", ":KitapListesi1", ":KayitEkle" } << none << false
            << QStringList { "Men1", "KitapListesi1", "KayitEkle" };
        QTest::newRow("profile rows only")
            << "ayse" << none << QStringList { ":D1", ":ProgramiKapat1", ":Ayarlar" } << false
            << QStringList { "D1", "ProgramiKapat1", "Ayarlar" };
        QTest::newRow("both: the union")
            << "ayse" << QStringList { ":Men1", ":Uyeler1", ":SabitBilgi" }
            << QStringList { ":Men1", ":KayitSil" } << false
            << QStringList { "Men1", "Uyeler1", "SabitBilgi", "KayitSil" };
        QTest::newRow("another application's rows")
            << "ayse" << QStringList { "Baska:Men1", "Baska:KayitEkle" } << none << false << none;
        QTest::newRow("a name that is gone") << "ayse" << QStringList { ":EskiMenu1", ":Arsiv1" }
                                             << none << false << QStringList { "Arsiv1" };
        QTest::newRow("denied items hidden")
            << "ayse" << QStringList { ":Men1", ":KitapListesi1", ":KitapAlVer" } << none << true
            << QStringList { "Men1", "KitapListesi1", "KitapAlVer" };
    }
    void rights()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, userRows);
        QFETCH(QStringList, profileRows);
        QFETCH(bool, menusHidden);
        QFETCH(QStringList, enabled);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        MainWindow w(dir.path());
        QVERIFY(logIn(w, "Admin", "Vorek", Rights::Stored));
        UserStore &store = *w.userControl().store();
        UserRow ayse;
        ayse.id = 2;
        ayse.name = "Ayşe";
        ayse.login = "ayse";
        ayse.storedPassword = w.userControl().encryptPassword("pw");
        ayse.profile = 3;
        store.insertUser(ayse);
        store.insertProfile(3, "Öğrenciler");
        const auto addRows = [&](int id, const QStringList &rows) {
            for (const QString &row : rows) {
                const QString modulo = row.section(':', 0, 0);
                store.connection().exec("INSERT INTO UCCadPerm VALUES (:id, :m, :o)",
                    { { "id", id }, { "m", modulo.isEmpty() ? "NewProject" : modulo },
                        { "o", row.section(':', 1) } });
            }
        };
        addRows(2, userRows);
        addRows(3, profileRows);
        w.userControl().settings().deniedMenuItemsVisible = !menusHidden;

        QVERIFY(logIn(w, login, login == "Admin" ? "Vorek" : "pw", Rights::Stored));
        QCOMPARE(states(w), expected(w, enabled, menusHidden));
        // Controls tied to a command follow it.
        auto info = w.findChild<QToolButton *>("BtnBilgi");
        QVERIFY(info);
        QCOMPARE(info->isEnabled(), enabled.contains("SabitBilgi"));
        w.BtnStartClick(); // shows the tool bar's command buttons: they keep their state
        QCOMPARE(info->isEnabled(), enabled.contains("SabitBilgi"));
        QCOMPARE(w.findChild<QToolButton *>("BtnAyar")->isEnabled(), enabled.contains("Ayarlar"));
        auto newEntry = w.findChild<QAction *>("newRecordEntry"); // in PopupMenu1
        QVERIFY(newEntry);
        QCOMPARE(newEntry->isEnabled(), enabled.contains("KayitEkle"));
        // Pop-up menus are not under rights: an entry tied to no command stays usable.
        QVERIFY(w.findChild<QAction *>("firstRecordEntry")->isEnabled());
    }

    void nobodyLoggedInIsDeniedEverything()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        MainWindow w(dir.path());
        w.userControl().prepareStore(nullptr);
        w.applyRights();
        QCOMPARE(states(w), expected(w, {}, false));
    }

    void idlePassKeepsItsEntries()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        MainWindow w(dir.path());
        QVERIFY(logIn(w, "Admin", "Vorek", Rights::Stored));
        QVERIFY(!w.mainMenu()->entry("ProgramiBaslat1")->isEnabled());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AppFixture::idle();
        // Not started yet: the idle pass enables "Programı Başlat" whatever the rights, and
        // keeps the rest of the nine entries off; the others keep what the rights gave them.
        QVERIFY(w.mainMenu()->entry("ProgramiBaslat1")->isEnabled());
        QVERIFY(!w.mainMenu()->entry("KitapListesi1")->isEnabled());
        QVERIFY(!w.mainMenu()->entry("ProgramiKapat1")->isEnabled());
        QVERIFY(w.mainMenu()->entry("Cadastrodeusuarios1")->isEnabled());
    }
};

BELVIRA_APP_TEST_MAIN(TestRights)
#include "test_rights.moc"
