// The start page in the main window: shown while no page is, its buttons as the user's rights
// say (again at a change of user), and a button that starts the program and opens its page.
#include "appfixture.h"
#include "holds.h"
#include "librarydata.h"
#include "page.h"
#include "startpage.h"
#include "testlogin.h"
#include "userstore.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace belvira;
using namespace belvira::test;

namespace {
QStringList visibleButtons(const MainWindow &w)
{
    QStringList out;
    for (const QString &name : StartPage::buttonNames()) {
        if (!w.startPage()->button(name)->isHidden())
            out.append(name);
    }
    return out;
}
} // namespace

class TestStartPageWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownWhileNoPageIs()
    {
        AppFixture f;
        StartPage *start = f.find<StartPage>("StartPage");
        QVERIFY(start);
        QCOMPARE(f.window().startPage(), start);
        QVERIFY(start->isVisible());
        QCOMPARE(f.window().visiblePage(), nullptr);
        f.start();
        QVERIFY(start->isVisible());
        f.click(f.find<QPushButton>("BtnMenu5"));
        QVERIFY(start->isHidden());
        QCOMPARE(f.window().visiblePage(), f.window().page("Panel13"));
        // Only one thing at a time in the content area, the start page included.
        f.click(f.find<QPushButton>("BtnMenu1"));
        QVERIFY(start->isHidden());
        QVERIFY(f.window().page("Panel13")->isHidden());
    }

    void aButtonStartsTheProgramAndOpensItsPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panel");
        QTest::newRow("lending") << "startLendingButton"
                                 << "Panel11";
        QTest::newRow("book list") << "startBookListButton"
                                   << "Panel5";
        QTest::newRow("members") << "startMembersButton"
                                 << "Panel13";
        QTest::newRow("loans") << "startLoansButton"
                               << "Panel49";
        QTest::newRow("archive") << "startArchiveButton"
                                 << "Panel9";
        QTest::newRow("statistics") << "startStatisticsButton"
                                    << "Panel12";
    }
    void aButtonStartsTheProgramAndOpensItsPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        AppFixture f;
        QVERIFY(f.find<QWidget>("Panel3")->isHidden());
        f.click(f.window().startPage()->button(button));
        QVERIFY(!f.find<QWidget>("Panel3")->isHidden());
        QCOMPARE(f.window().visiblePage(), f.window().page(panel));
        QVERIFY(f.window().startPage()->isHidden());
        f.idle();
        QVERIFY(!f.find<QWidget>("BtnStart")->isEnabled());
    }

    void buttonsFollowTheRights_data()
    {
        QTest::addColumn<QStringList>("userRows");
        QTest::addColumn<QStringList>("profileRows");
        QTest::addColumn<QStringList>("visible");
        const QStringList none;
        QTest::newRow("no rights") << none << none << none;
        QTest::newRow("lending only")
            << QStringList { "KitapAlVer" } << none << QStringList { "startLendingButton" };
        QTest::newRow("menu entries of the user") << QStringList { "Men1", "KitapListesi1",
            "Arsiv1" } << none << QStringList { "startBookListButton", "startArchiveButton" };
        QTest::newRow("and of the profile")
            << QStringList { "KitapAlVer" }
            << QStringList { "Uyeler1", "UyelerdekiKitaplar2", "Istatistikler1" }
            << QStringList { "startLendingButton", "startMembersButton", "startLoansButton",
                   "startStatisticsButton" };
        // A command's name on a menu entry's page, or the reverse, opens nothing.
        QTest::newRow("names of other things")
            << QStringList { "KitapAlVer1", "KayitEkle", "Ayarlar" } << none << none;
    }
    void buttonsFollowTheRights()
    {
        QFETCH(QStringList, userRows);
        QFETCH(QStringList, profileRows);
        QFETCH(QStringList, visible);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        MainWindow w(dir.path());
        // With every right first, so that the second login has to take them away again.
        QVERIFY(logIn(w, "Admin", "Vorek", Rights::All));
        QCOMPARE(visibleButtons(w), StartPage::buttonNames());
        UserStore &store = *w.userControl().store();
        UserRow ayse;
        ayse.id = 2;
        ayse.name = "Ayşe";
        ayse.login = "ayse";
        ayse.storedPassword = w.userControl().encryptPassword("pw");
        ayse.profile = 3;
        store.insertUser(ayse);
        store.insertProfile(3, "Öğrenciler");
        for (const QString &name : userRows)
            store.grantOnce(2, name);
        for (const QString &name : profileRows)
            store.grantOnce(3, name);

        QVERIFY(logIn(w, "ayse", "pw", Rights::Stored));
        QCOMPARE(visibleButtons(w), visible);
        const auto note = w.startPage()->findChild<QLabel *>("startRightsNote");
        QCOMPARE(note->isHidden(), visible.contains("startLendingButton"));
    }

    // Accepting, declining and removing requests and holds is the command "Ayirtmalar": a user
    // without it sees them listed but cannot act on them; the administrator is given it.
    void holdButtonsFollowTheRight_data()
    {
        QTest::addColumn<QStringList>("userRows");
        QTest::addColumn<QStringList>("profileRows");
        QTest::addColumn<bool>("allowed");
        const QStringList none;
        QTest::newRow("no rights") << none << none << false;
        QTest::newRow("other rights") << QStringList { "KitapAlVer", "Uyeler1" } << none << false;
        QTest::newRow("the user's") << QStringList { "Ayirtmalar" } << none << true;
        QTest::newRow("the profile's") << none << QStringList { "Ayirtmalar" } << true;
    }
    void holdButtonsFollowTheRight()
    {
        QFETCH(QStringList, userRows);
        QFETCH(QStringList, profileRows);
        QFETCH(bool, allowed);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        MainWindow w(dir.path());
        Connection &db = w.data().connection();
        db.exec("INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('0001', 'Çalıkuşu')");
        db.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ayşe Işık')");
        const int number = Holds(db).request(7, "Ayşe Işık", "0001");
        const auto pressable = [&w] {
            w.startPage()->refresh();
            w.startPage()->findChild<QListWidget *>("holdList")->setCurrentRow(0);
            return w.startPage()->findChild<QPushButton *>("holdAccept")->isEnabled()
                && w.startPage()->findChild<QPushButton *>("holdDecline")->isEnabled();
        };
        // The first administrator has the right.
        QVERIFY(logIn(w, "Admin", "Vorek", Rights::Stored));
        QVERIFY(w.userControl().isGranted("Ayirtmalar"));
        QVERIFY(pressable());

        UserStore &store = *w.userControl().store();
        UserRow ayse;
        ayse.id = 2;
        ayse.name = "Ayşe";
        ayse.login = "ayse";
        ayse.storedPassword = w.userControl().encryptPassword("pw");
        ayse.profile = 3;
        store.insertUser(ayse);
        store.insertProfile(3, "Öğrenciler");
        for (const QString &name : userRows)
            store.grantOnce(2, name);
        for (const QString &name : profileRows)
            store.grantOnce(3, name);
        QVERIFY(logIn(w, "ayse", "pw", Rights::Stored));
        QCOMPARE(pressable(), allowed);
        // The request is listed either way.
        const auto list = w.startPage()->findChild<QListWidget *>("holdList");
        QCOMPARE(list->count(), 1);
        QVERIFY2(list->item(0)->text().contains("Çalıkuşu"), qPrintable(list->item(0)->text()));
        if (allowed) {
            // The window is not shown here: clicked as a shortcut would.
            w.startPage()->findChild<QPushButton *>("holdAccept")->click();
            QCOMPARE(db.scalar("SELECT Durum FROM Ayirtma WHERE AyirtmaNo = :n", { { "n", number } })
                         .toString(),
                "hazir");
        }
    }
};

BELVIRA_APP_TEST_MAIN(TestStartPageWiring)
#include "test_startpagewiring.moc"
