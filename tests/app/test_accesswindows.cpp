// The access windows over the real main window: the menu entries open them, and the
// permission editor lists the window's own menu and command list.
#include "appfixture.h"
#include "errorguard.h"
#include "inifile.h"
#include "logindialog.h"
#include "logindriver.h"
#include "mailsettingsfile.h"
#include "mailusercontrol.h"
#include "mainmenu.h"
#include "modalwindow.h"
#include "permissioneditor.h"
#include "smtptestserver.h"
#include "testlogin.h"
#include "userstore.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace belvira;
using namespace belvira::test;

namespace {
// Returns the column-0 texts of the tree's top-level items, or of parent's direct children when
// parent is given, in order; grandchildren are left out.
QStringList texts(const QTreeWidget *tree, const QTreeWidgetItem *parent = nullptr)
{
    QStringList out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out << (parent ? parent->child(i) : tree->topLevelItem(i))->text(0);
    return out;
}

// An empty pattern with MatchContains matches every item, so the recursive search yields the whole
// tree. The item is then picked by its NameRole value; the first match wins, and the result is
// null when none matches.
QTreeWidgetItem *node(const QTreeWidget *tree, const QString &name)
{
    const QList<QTreeWidgetItem *> all
        = tree->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive);
    for (QTreeWidgetItem *n : all) {
        if (n->data(0, PermissionEditor::NameRole).toString() == name)
            return n;
    }
    return nullptr;
}

// Clicks the item the way a user does, so the editor's own click handling runs. Scrolling first
// keeps the item's visual rect inside the viewport, because a click on an off-screen rect would
// miss it.
void click(QTreeWidget *tree, const QString &name)
{
    QTreeWidgetItem *n = node(tree, name);
    QVERIFY(n);
    tree->scrollToItem(n);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(n).center());
}
} // namespace

class TestAccessWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a menu entry's objectName with the objectName of the modal window that entry
    // must open.
    void entriesOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("users") << "Cadastrodeusuarios1"
                               << "TFormCadUser";
        QTest::newRow("profiles") << "Userprofiler1"
                                  << "TCadPerfilForm";
        QTest::newRow("password") << "rocarsenha1"
                                  << "TTrocaSenhaForm";
    }

    void entriesOpenTheirWindows()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        AppFixture f;
        bool opened = false;
        QSize size;
        // Records that the window opened and its frame size, then closes it so the test can go on.
        whenModal(window, [&](QWidget *w) {
            opened = true;
            size = w->frameGeometry().size();
            w->close();
        });
        f.find<QAction>(entry)->trigger();
        QVERIFY(opened);
        // The frame, title bar included, must fit a 1024x768 screen, and closing it must leave no
        // modal window behind.
        QVERIFY(size.width() <= 1024 && size.height() <= 768);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void logEntryOpensTheViewerWhileTheLogIsOn()
    {
        AppFixture f;
        const int errors = unhandledErrorCount();
        QAction *entry = f.find<QAction>("LogViewer1");
        QString seen;
        // Polls every 5 ms for any modal window, notes its objectName and closes it. The 20 ms
        // wait below gives the timer a few turns to catch a window that should not open.
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen = modal->objectName();
                modal->close();
            }
        });
        watch.start();
        entry->trigger(); // the log is off: nothing opens
        QTest::qWait(20);
        QCOMPARE(seen, QString());

        // The log is switched on in the settings themselves, and tied to the menu entry, before
        // logging in.
        AccessSettings &s = f.window().userControl().settings();
        s.logActive = true;
        s.logViewerEntry = entry;
        QVERIFY(logIn(f.window())); // creates the log table
        entry->trigger();
        QCOMPARE(seen, "TLogForm");
        QCOMPARE(unhandledErrorCount(), errors);
    }

    void mailFollowsTheSettingsFile()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        {
            // The first window lives only in this block, so it is gone before the settings file is
            // written and the second window is built.
            MainWindow w(dir.path());
            QVERIFY(!w.userControl().mailUserControl()); // nothing attached as shipped
        }
        // The settings go into the data folder's Settings.ini, which the next MainWindow on that
        // folder reads when it is built; the server and port must come through unchanged.
        IniFile ini(QDir(dir.path()).filePath("Settings.ini"));
        MailSettings settings;
        settings.attached = true;
        settings.server = "posta.okul.tr";
        settings.port = 587;
        writeMailSettings(ini, settings);
        QVERIFY(ini.save());
        MainWindow w(dir.path());
        QCOMPARE(w.userControl().mailUserControl(), &w.mailUserControl());
        QCOMPARE(w.mailUserControl().settings().server, "posta.okul.tr");
        QCOMPARE(w.mailUserControl().settings().port, 587);
    }

    void mailAttachedInTheSettingsWindowSendsNotices()
    {
        ::test::SmtpTestServer server;
        // A local SMTP server records what the program sends, so the notice can be read back.
        QVERIFY(server.start());
        AppFixture f;
        QVERIFY(!f.window().userControl().mailUserControl());

        // A supervisor attaches mail in the settings window.
        whenModal("TAyarFrm", [&](QWidget *w) {
            // Mail is attached with the test server's address and port; OkBtn saves the settings
            // and closes the window.
            child<QCheckBox>(w, "ChkPosta")->setChecked(true);
            child<QLineEdit>(w, "ServidorSMTP")->setText("127.0.0.1");
            child<QLineEdit>(w, "Porta")->setText(QString::number(server.port()));
            child<QLineEdit>(w, "EmailRemetente")->setText("kutuphane@okul.tr");
            child<QPushButton>(w, "OkBtn")->click();
        });
        f.window().command("Ayarlar")->trigger();
        // Saving the settings attaches mail at once, in the same window, without a restart.
        QVERIFY(f.window().userControl().mailUserControl());

        // The supervisor resets the administrator's password: the notice goes out.
        f.dialogs().answerInput("yeni1");
        // The scripted input answers the new-password prompt that BtPass raises for row 0, the
        // administrator.
        whenModal("TFormCadUser", [&](QWidget *list) {
            auto grid = child<QTableWidget>(list, "DBGrid1");
            grid->selectRow(0);
            child<QPushButton>(list, "BtPass")->click();
            list->close();
        });
        f.find<QAction>("Cadastrodeusuarios1")->trigger();
        // Exactly one message is expected. Its recipient and body come back as JSON fields, and
        // the body must carry the new password.
        const QList<QJsonObject> got = server.messages(1);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first()["rcpt_tos"].toArray().first().toString(), "belvira@localhost");
        QVERIFY(got.first()["body"].toString().contains("yeni1"));

        // The login dialog of a change of user offers the forgotten-password link.
        bool linkShown = false;
        // Logoff1 shows the login dialog. The callback checks the forgotten-password label while
        // the dialog is up, then closes it without logging in.
        whenLoginDialogShown([&](LoginDialog &d) {
            linkShown = child<QLabel>(&d, "lbEsqueci")->isVisible();
            QCOMPARE(child<QLabel>(&d, "lbEsqueci")->text(), "Şifreyi unuttum");
            d.close();
        });
        f.find<QAction>("Logoff1")->trigger();
        QVERIFY(linkShown);

        // Detached again: no link, no notice.
        whenModal("TAyarFrm", [&](QWidget *w) {
            child<QCheckBox>(w, "ChkPosta")->setChecked(false);
            child<QPushButton>(w, "OkBtn")->click();
        });
        f.window().command("Ayarlar")->trigger();
        QVERIFY(!f.window().userControl().mailUserControl());
    }

    void permissionEditorListsTheMainMenuAndCommands()
    {
        AppFixture f;
        QStringList top, security, categories, books, exchange;
        int commands = 0, granted = 0;
        // The permission editor's handler is registered inside the user list's handler, because
        // BtAcess opens the editor from that modal list.
        whenModal("TFormCadUser", [&](QWidget *list) {
            whenModal("TPermisForm", [&](QWidget *w) {
                auto editor = static_cast<PermissionEditor *>(w);
                top = texts(editor->menuTree());
                // Top-level item 3 is the security menu, and action categories 1 and 3 are the
                // books and the CSV exchange, as the expected lists below show.
                security = texts(editor->menuTree(), editor->menuTree()->topLevelItem(3));
                categories = texts(editor->actionTree());
                books = texts(editor->actionTree(), editor->actionTree()->topLevelItem(1));
                exchange = texts(editor->actionTree(), editor->actionTree()->topLevelItem(3));
                // Adds up the commands of every category; the total of 26 counts all commands, not
                // only those in the lists compared below.
                for (int i = 0; i < editor->actionTree()->topLevelItemCount(); ++i)
                    commands += editor->actionTree()->topLevelItem(i)->childCount();
                // Takes the first entry of the security menu, whose StateRole value is the
                // editor's state for that entry.
                QTreeWidgetItem *users = editor->menuTree()->topLevelItem(3)->child(0);
                granted = users->data(0, PermissionEditor::StateRole).toInt();
                w->close();
            });
            child<QPushButton>(list, "BtAcess")->click();
            list->close();
        });
        f.find<QAction>("Cadastrodeusuarios1")->trigger();
        // The menu tree follows the main menu in order, submenu titles included, so a new menu
        // entry changes these lists.
        QCOMPARE(top, (QStringList { "Dosya", "Menü", "Hakkında", "KULLANICI YETKİLERİ" }));
        QCOMPARE(security,
            (QStringList { "Kullanıcı Ayarları ...", "Kullanıcı Profilleri ...", "Kütük ...",
                "Şifre Değiştir ...", "Kullanıcı Değiştir ..." }));
        QCOMPARE(categories,
            (QStringList { "Arşiv Kayıtları", "Demirbaş Kitaplar", "Genel Ayarlar", "Liste Aktarma",
                "Üye Kayıtları", "Üyelerdeki (Ödünç) Kitaplar" }));
        // By command name: ArsiveGonder, GorunumAyarlari, KaydiDuzenle, KayitEkle, KayitSil,
        // KitapEtiketleri.
        QCOMPARE(books,
            (QStringList { "Arşive Gönder", "Görünüm Ayarları", "Kayıt Değiştir", "Yeni Kayıt Ekle",
                "Kayıt Sil", "Kitap Etiketleri" }));
        // ArsivDisaAktar, KitapDisaAktar, KitapIceAktar, OduncDisaAktar, UyeDisaAktar, UyeIceAktar.
        QCOMPARE(exchange,
            (QStringList { "Arşiv Listesini CSV Olarak Kaydet", "Kitap Listesini CSV Olarak Kaydet",
                "Kitapları CSV Dosyasından Al", "Ödünç Listesini CSV Olarak Kaydet",
                "Üye Listesini CSV Olarak Kaydet", "Üyeleri CSV Dosyasından Al" }));
        // With the labels, the member cards, the overdue letters, the six CSV commands and the
        // holds.
        QCOMPARE(commands, 26);
        QCOMPARE(granted, 1); // the first administrator's own right
    }

    void editedRightsHoldAfterAChangeOfUser()
    {
        AppFixture f;
        UserStore &store = *f.window().userControl().store();
        // Profile 2 carries Men1 and KitapListesi1. Ayşe, user 3, belongs to it and has no rights
        // of her own yet.
        store.insertProfile(2, "Kütüphaneciler");
        store.replaceRights(2, { "Men1", "KitapListesi1" });
        UserRow ayse;
        ayse.id = 3;
        ayse.name = "Ayşe";
        ayse.login = "ayse";
        ayse.profile = 2;
        // The password is stored the way this user control encrypts it, so logging in later with
        // kitap succeeds.
        ayse.storedPassword = f.window().userControl().encryptPassword("kitap");
        store.insertUser(ayse);

        // Through the windows: her own rights are the security menu's change of user and
        // the adding of books.
        whenModal("TFormCadUser", [&](QWidget *list) {
            auto grid = child<QTableWidget>(list, "DBGrid1");
            // Ayşe's row is found by the login in column 1 rather than by its position.
            for (int r = 0; r < grid->rowCount(); ++r) {
                if (grid->item(r, 1)->text() == "ayse")
                    grid->selectRow(r);
            }
            whenModal("TPermisForm", [&](QWidget *w) {
                auto editor = static_cast<PermissionEditor *>(w);
                click(editor->menuTree(), "Segurana1");
                click(editor->menuTree(), "Logoff1");
                click(editor->menuTree(), "KitapListesi1"); // the profile's: stays as it is
                // Tab 1 of PC holds the command tree, so it is brought up before its item is
                // clicked.
                child<QTabWidget>(w, "PC")->setCurrentIndex(1);
                click(editor->actionTree(), "KayitEkle");
                child<QPushButton>(w, "BtGrava")->click();
            });
            child<QPushButton>(list, "BtAcess")->click();
            list->close();
        });
        f.find<QAction>("Cadastrodeusuarios1")->trigger();
        // Only the rights clicked for her alone are stored for user 3, while KitapListesi1 stays
        // with the profile. The list is sorted so that the stored order plays no part in the
        // comparison.
        QStringList own = store.rights(3);
        own.sort();
        QCOMPARE(own, (QStringList { "KayitEkle", "Logoff1", "Segurana1" }));

        // The scripted login as ayse answers the change of user that Logoff1 starts.
        whenLoginDialogShown([](LoginDialog &d) { typeLogin(d, "ayse", "kitap"); });
        f.find<QAction>("Logoff1")->trigger();
        QCOMPARE(f.window().userControl().currentUser().id, 3);
        MainMenu *menu = f.window().mainMenu();
        // Her own rights and her profile's rights both count. Names with no menu entry are
        // submenus, whose menuAction carries the enabled state.
        for (const char *granted : { "Segurana1", "Logoff1", "Men1", "KitapListesi1" }) {
            QAction *a
                = menu->entry(granted) ? menu->entry(granted) : menu->menu(granted)->menuAction();
            QVERIFY2(a->isEnabled(), granted);
        }
        // Entries granted to neither her nor her profile stay disabled.
        for (const char *denied : { "Cadastrodeusuarios1", "Uyeler1", "rocarsenha1" })
            QVERIFY2(!menu->entry(denied)->isEnabled(), denied);
        QVERIFY(f.window().command("KayitEkle")->isEnabled());
        QVERIFY(!f.window().command("KayitSil")->isEnabled());
    }

    void ownRightsCountAtOnce()
    {
        // A newcomer gives himself the library's rights and uses them without logging in again.
        AppFixture f;
        // The administrator holds KayitSil at the start, so the click on its item below takes it
        // away.
        QVERIFY(f.window().command("KayitSil")->isEnabled());
        whenModal("TFormCadUser", [&](QWidget *list) {
            child<QTableWidget>(list, "DBGrid1")->selectRow(0); // Admin, the only user
            whenModal("TPermisForm", [&](QWidget *w) {
                auto editor = static_cast<PermissionEditor *>(w);
                child<QTabWidget>(w, "PC")->setCurrentIndex(1);
                click(editor->actionTree(), "KayitSil");
                child<QPushButton>(w, "BtGrava")->click();
            });
            child<QPushButton>(list, "BtAcess")->click();
            list->close();
        });
        f.find<QAction>("Cadastrodeusuarios1")->trigger();
        // The change reaches both the store and the command's enabled state without a new login,
        // and it leaves KayitEkle untouched.
        QVERIFY(!f.window().userControl().store()->rights(1).contains("KayitSil"));
        QVERIFY(!f.window().command("KayitSil")->isEnabled());
        QVERIFY(f.window().command("KayitEkle")->isEnabled());
    }
};

BELVIRA_APP_TEST_MAIN(TestAccessWindows)
#include "test_accesswindows.moc"
