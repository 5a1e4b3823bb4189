/*
 * Qt Test cases check the main window's command list "ActionList2" and the toolbar buttons, menu
 * entries and database repair and backup windows bound to those commands. Most tests build an
 * AppFixture, start it, let idle processing run, then click a control or trigger an action and
 * check what happened. Each `_data` slot fills a row table that QtTest feeds to the slot of the
 * same name, which reads the columns with QFETCH. The helper `modalWindowOpenedBy` arms a
 * zero-interval timer before running a trigger, so that a modal window opened by the trigger is
 * seen and closed from inside its own event loop.
 */
#include "appfixture.h"
#include "commandlist.h"
#include "databasefile.h"
#include "dataset.h"
#include "librarydata.h"
#include "maintoolbar.h"
#include "startupwindows.h"
#include "testlogin.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

using namespace belvira;
using namespace Qt::StringLiterals;
using belvira::test::AppFixture;

namespace {
/**
 * Runs trigger and returns the objectName of the modal window it opened. The window is
 * handed to answer, which must close it; by default it is simply closed.
 */
QString modalWindowOpenedBy(
    const std::function<void()> &trigger,
    const std::function<void(QWidget *)> &answer = [](QWidget *modal) { modal->close(); })
{
    // Stays empty when no modal widget is active as the timer fires; callers read an empty result
    // as "nothing modal opened".
    QString seen;
    // A single-shot timer with interval 0 fires on the first pass of whatever event loop runs
    // next. If the trigger enters a modal loop, that nested loop delivers the timeout while the
    // window is up.
    QTimer closer;
    closer.setSingleShot(true);
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // With no active modal widget, nothing is recorded and `answer` is not called.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            seen = modal->objectName();
            answer(modal);
        }
    });
    // The timer must start before the trigger, because a modal trigger does not return until its
    // window closes. Started afterwards, the timer could only fire once the window was already
    // gone.
    closer.start();
    trigger();
    // Nothing modal opened: let the closer run now, so it cannot meet a later window.
    AppFixture::idle();
    return seen;
}
} // namespace

// Each private slot is run by QtTest as one test; slots ending in `_data` supply the rows for
// their namesake.
class TestMainWindowCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives an action's objectName, its "category" property and its visible text; each
    // row is tagged with the action name.
    void commandList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("caption");
        const QString books = u"Demirbaş Kitaplar"_s;
        const QString general = u"Genel Ayarlar"_s;
        const QString members = u"Üye Kayıtları"_s;
        const QString loans = u"Üyelerdeki (Ödünç) Kitaplar"_s;
        const QString archive = u"Arşiv Kayıtları"_s;
        QTest::newRow("KayitEkle") << u"KayitEkle"_s << books << u"Yeni Kayıt Ekle"_s;
        QTest::newRow("KaydiDuzenle") << u"KaydiDuzenle"_s << books << u"Kayıt Değiştir"_s;
        QTest::newRow("KayitSil") << u"KayitSil"_s << books << u"Kayıt Sil"_s;
        QTest::newRow("ArsiveGonder") << u"ArsiveGonder"_s << books << u"Arşive Gönder"_s;
        QTest::newRow("GorunumAyarlari") << u"GorunumAyarlari"_s << books << u"Görünüm Ayarları"_s;
        QTest::newRow("SabitBilgi") << u"SabitBilgi"_s << general << u"Sabit Bilgi Girişi"_s;
        QTest::newRow("Ayarlar") << u"Ayarlar"_s << general << u"Program Ayarları"_s;
        QTest::newRow("VTOnar") << u"VTOnar"_s << general << u"Veritabanını Onar"_s;
        QTest::newRow("VTYedekle") << u"VTYedekle"_s << general << u"Veritabanını Yedekle"_s;
        QTest::newRow("KitapAlVer") << u"KitapAlVer"_s << general << u"Kitap Ver/Al"_s;
        QTest::newRow("Uye1Kaydet") << u"Uye1Kaydet"_s << members << u"Üye Kaydet/Düzenle"_s;
        QTest::newRow("Uye2Kayit") << u"Uye2Kayit"_s << members << u"Öğretmen Üye Kaydet/Düzenle"_s;
        QTest::newRow("UyeArsiv1")
            << u"UyeArsiv1"_s << loans << u"Üyelerdeki Kitapları Arşive Gönder"_s;
        QTest::newRow("UyeArsiv2")
            << u"UyeArsiv2"_s << loans << u"Öğretmenlerdeki Kitapları Arşive Gönder"_s;
        QTest::newRow("ArsivSil") << u"ArsivSil"_s << archive << u"Sil"_s;
        QTest::newRow("ArsivGeriYukle") << u"ArsivGeriYukle"_s << archive << u"Geri Yükle"_s;
        QTest::newRow("KitapEtiketleri") << u"KitapEtiketleri"_s << books << u"Kitap Etiketleri"_s;
        QTest::newRow("UyeKartlari") << u"UyeKartlari"_s << members << u"Üye Kartları"_s;
        QTest::newRow("GecikmeMektuplari")
            << u"GecikmeMektuplari"_s << loans << u"Gecikme Mektupları"_s;
        const QString exchange = u"Liste Aktarma"_s;
        QTest::newRow("KitapIceAktar")
            << u"KitapIceAktar"_s << exchange << u"Kitapları CSV Dosyasından Al"_s;
        QTest::newRow("UyeIceAktar")
            << u"UyeIceAktar"_s << exchange << u"Üyeleri CSV Dosyasından Al"_s;
        QTest::newRow("KitapDisaAktar")
            << u"KitapDisaAktar"_s << exchange << u"Kitap Listesini CSV Olarak Kaydet"_s;
        QTest::newRow("UyeDisaAktar")
            << u"UyeDisaAktar"_s << exchange << u"Üye Listesini CSV Olarak Kaydet"_s;
        QTest::newRow("OduncDisaAktar")
            << u"OduncDisaAktar"_s << exchange << u"Ödünç Listesini CSV Olarak Kaydet"_s;
        QTest::newRow("ArsivDisaAktar")
            << u"ArsivDisaAktar"_s << exchange << u"Arşiv Listesini CSV Olarak Kaydet"_s;
        QTest::newRow("Ayirtmalar") << u"Ayirtmalar"_s << loans << u"Ayırtmalar"_s;
    }
    // Builds a MainWindow directly instead of through AppFixture, so the commands are seen as they
    // are before anyone logs in.
    void commandList()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, caption);
        // The temporary folder is removed when `dir` leaves scope, at the end of each row.
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        MainWindow window(dir.path()); // nobody logged in yet
        auto list = window.findChild<QObject *>(u"ActionList2"_s);
        QVERIFY(list);
        // The sixteen the program started with, the labels, cards and letters, the six of
        // the CSV lists and the holds.
        QCOMPARE(list->findChildren<QAction *>().size(), 26);
        // findChild searches recursively by objectName, so the action is found under the list
        // whatever its depth.
        QAction *command = list->findChild<QAction *>(name);
        QVERIFY(command);
        QCOMPARE(command->property("category").toString(), category);
        QCOMPARE(command->text(), caption);
        // Only adding books waits for the rights of a user.
        QCOMPARE(command->isEnabled(), name != u"KayitEkle"_s);
        // After a successful login every command, KayitEkle included, must be enabled.
        QVERIFY(test::logIn(window));
        QVERIFY(command->isEnabled());
    }

    // A control names either a toolbar button or an action. Both backup rows expect the same
    // window, TFrmYedek.
    void commandsShowTheirWindowModally_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        QTest::newRow("Sabit Bilgi button") << u"BtnBilgi"_s << u"TForm3"_s;
        QTest::newRow("Program Ayarları button") << u"BtnAyar"_s << u"TAyarFrm"_s;
        QTest::newRow("backup in VT. İşlemleri") << u"backupDatabaseEntry"_s << u"TFrmYedek"_s;
        QTest::newRow("backup in Dosya") << u"VeritabaniniYedekle1"_s << u"TFrmYedek"_s;
    }
    void commandsShowTheirWindowModally()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        AppFixture f;
        f.start();
        AppFixture::idle();
        // A QToolButton with that name is clicked if one exists; otherwise the name is looked up
        // as a QAction and triggered.
        const auto trigger = [&] {
            if (auto button = f.window().findChild<QToolButton *>(control))
                AppFixture::click(button);
            else
                f.find<QAction>(control)->trigger();
        };
        // For example, clicking "BtnAyar" must open a modal window named "TAyarFrm", which the
        // helper then closes.
        QCOMPARE(modalWindowOpenedBy(trigger), window);
        // The window lives on for the next use.
        QVERIFY(f.find<QDialog>(window));
        QVERIFY(f.window().isVisible());
    }

    void repairTakesOverFromTheMainWindow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("repair in VT. İşlemleri") << u"repairDatabaseEntry"_s;
        QTest::newRow("repair in Dosya") << u"VeritabaniniOnar1"_s;
    }
    // On a server the repair opens a modal TFrmTamir and the session goes on. On a file database
    // the repair window takes over instead.
    void repairTakesOverFromTheMainWindow()
    {
        QFETCH(QString, control);
        AppFixture f;
        f.start();
        AppFixture::idle();
        QVERIFY(f.window().data().connection().isOpen());
        if (f.window().data().connection().isServer()) {
            // The repair of a server's tables runs on the server (VACUUM) beside this run,
            // which stays as it is.
            QCOMPARE(
                modalWindowOpenedBy([&] { f.find<QAction>(control)->trigger(); }), u"TFrmTamir"_s);
            QVERIFY(f.window().isVisible());
            QVERIFY(f.window().data().connection().isOpen());
            return;
        }
        // The file repair window is shown non-modally, so the helper finds no modal widget and
        // returns an empty string.
        QCOMPARE(modalWindowOpenedBy([&] { f.find<QAction>(control)->trigger(); }), QString());
        auto repair = f.find<QDialog>(u"TFrmTamir"_s);
        QVERIFY(repair->isVisible());
        QVERIFY(!repair->isModal());
        QVERIFY(!f.window().isVisible());
        // The file is no longer held open by this run.
        QVERIFY(!f.window().data().connection().isOpen());

        // "İptal" goes through the exit question: No keeps the repair window up, Yes ends.
        f.dialogs().answer(QMessageBox::No);
        // The answer is queued before the click because the exit question blocks until it is
        // answered. "Button6" is the İptal button named in the comment above.
        QTest::mouseClick(repair->findChild<QPushButton *>(u"Button6"_s), Qt::LeftButton);
        QCOMPARE(f.dialogs().lastText(), u"Programdan çıkmak istiyor musunuz?"_s);
        QVERIFY(repair->isVisible());
        // With Yes queued, the same click now closes the repair window.
        f.dialogs().answer(QMessageBox::Yes);
        QTest::mouseClick(repair->findChild<QPushButton *>(u"Button6"_s), Qt::LeftButton);
        QVERIFY(!repair->isVisible());
    }

    // A new book row is left unposted, then repair runs. The file must afterwards hold that row,
    // so the pending edit is posted before the connection closes.
    void repairSavesAPendingEditFirst()
    {
        AppFixture f;
        // The server check runs before `start`, so a server setup skips without starting the
        // program.
        if (f.window().data().connection().isServer())
            QSKIP("a server's repair is the server's; the program closes nothing for it");
        f.start();
        AppFixture::idle();
        Dataset &books = f.window().data().query1();
        books.open();
        books.append();
        books.setValue(u"DemirbasNo"_s, u"0042"_s);
        f.window().command(u"VTOnar"_s)->trigger();
        QVERIFY(!f.window().data().connection().isOpen());
        // Data.mdb in the fixture folder is read directly, since the program's own connection is
        // closed at this point.
        const QString database = QDir(f.folder()).filePath(u"Data.mdb"_s);
        // A count of 1 in table "Liste" means the appended row with DemirbasNo "0042" was written.
        QCOMPARE(databasefile::rowCounts(database).value(u"Liste"_s), 1);
    }

    // Pairs a command name with one control that runs it. VTOnar and VTYedekle each appear twice,
    // once for the button's menu entry and once for the Dosya entry.
    void disabledCommandBlocksItsControls_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("control");
        QTest::newRow("Sabit Bilgi button") << u"SabitBilgi"_s << u"BtnBilgi"_s;
        QTest::newRow("Program Ayarları button") << u"Ayarlar"_s << u"BtnAyar"_s;
        QTest::newRow("repair entry of the button") << u"VTOnar"_s << u"repairDatabaseEntry"_s;
        QTest::newRow("backup entry of the button") << u"VTYedekle"_s << u"backupDatabaseEntry"_s;
        QTest::newRow("repair in Dosya") << u"VTOnar"_s << u"VeritabaniniOnar1"_s;
        QTest::newRow("backup in Dosya") << u"VTYedekle"_s << u"VeritabaniniYedekle1"_s;
        QTest::newRow("Kitap Ver/Al in Menü") << u"KitapAlVer"_s << u"KitapAlVer1"_s;
    }
    void disabledCommandBlocksItsControls()
    {
        QFETCH(QString, command);
        QFETCH(QString, control);
        AppFixture f;
        f.start();
        AppFixture::idle();
        // The idle pass after disabling lets controls that follow the command update before they
        // are checked.
        f.window().command(command)->setEnabled(false);
        AppFixture::idle();
        QString opened;
        // Toolbar buttons must reflect the disabled command themselves, and a click on them must
        // open nothing.
        if (auto button = f.window().findChild<QToolButton *>(control)) {
            QVERIFY(!button->isEnabled());
            opened = modalWindowOpenedBy([button] { AppFixture::click(button); });
        } else {
            QAction *entry = f.find<QAction>(control);
            // Entries of Dosya and Menü stay enabled (the idle pass decides); the rest follow.
            const bool idleDecides = entry->parent()->objectName() != u"databaseMenu"_s;
            QCOMPARE(entry->isEnabled(), idleDecides);
            opened = modalWindowOpenedBy([entry] { entry->trigger(); });
        }
        // On failure, the message names the window that opened.
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        QVERIFY(!f.window().visiblePage()); // Kitap Ver/Al did not run either
    }

    // Page button BtnMenu3 stays enabled but runs KitapAlVer only while that command is enabled.
    void lendingButtonRunsItsCommand()
    {
        AppFixture f;
        f.start();
        AppFixture::idle();
        f.window().command(u"KitapAlVer"_s)->setEnabled(false);
        AppFixture::idle();
        auto button = f.find<QWidget>(u"BtnMenu3"_s);
        QVERIFY(button->isEnabled()); // the idle pass decides the page buttons
        AppFixture::click(button);
        QVERIFY(!f.window().visiblePage());
        f.window().command(u"KitapAlVer"_s)->setEnabled(true);
        AppFixture::click(button);
        // Once the command is enabled again, the click shows the page "Panel11".
        QCOMPARE(f.window().visiblePage(), f.window().page(u"Panel11"_s));
    }

    // No `start` is needed: the button's text follows the command's text as soon as the text
    // changes.
    void settingsButtonShowsTheCommandCaption()
    {
        AppFixture f;
        auto button = f.find<QToolButton>(u"BtnAyar"_s);
        QCOMPARE(button->text(), u"Program Ayarları"_s);
        f.window().command(u"Ayarlar"_s)->setText(u"Ayarlar..."_s);
        QCOMPARE(button->text(), u"Ayarlar..."_s);
    }

    void databaseButtonMenu()
    {
        AppFixture f;
        auto button = f.find<QToolButton>(u"BtnVT"_s);
        QCOMPARE(button->text(), u"VT. İşlemleri"_s);
        QVERIFY(button->menu());
        QStringList texts;
        for (QAction *a : button->menu()->actions())
            texts.append(a->text());
        // The order of the two entries is part of the check, not only their presence.
        QCOMPARE(texts, QStringList({ u"Veritabanını Onar..."_s, u"Veritabanını Yedekle..."_s }));
    }

    void toolBarHasNoDeadLink()
    {
        // There is no web page to point at: no link, and no placeholder address anywhere.
        AppFixture f;
        f.start();
        // "Label30" must not exist at all, and no label on the main toolbar may carry an "http"
        // text.
        QVERIFY(!f.window().findChild<QObject *>(u"Label30"_s));
        for (const QLabel *label : f.window().mainToolBar()->findChildren<QLabel *>()) {
            QVERIFY2(!label->text().contains(u"http"_s), qPrintable(label->text()));
        }
    }

    void mainMenuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        // For example, "N6=-" is a separator named N6, and "Uyeler1=Üyeler" is an entry named
        // Uyeler1 with caption Üyeler.
        QTest::addColumn<QStringList>("entries"); // name=caption; "-" marks a separator
        QTest::newRow("Dosya") << u"D1"_s << u"Dosya"_s
                               << QStringList { u"ProgramiBaslat1=Programı Başlat"_s, u"N6=-"_s,
                                      u"VeritabaniniOnar1=Veritabanını Onar ..."_s,
                                      u"VeritabaniniYedekle1=Veritabanını Yedekle ..."_s, u"N5=-"_s,
                                      u"ProgramiKapat1=Programı Kapat"_s };
        QTest::newRow("Menü") << u"Men1"_s << u"Menü"_s
                              << QStringList { u"KitapAlVer1=Kitap Ver/Al"_s,
                                     u"KitapListesi1=Kitap Listesi"_s, u"Uyeler1=Üyeler"_s,
                                     u"UyelerdekiKitaplar2=Üyelerdeki Kitaplar"_s,
                                     u"Arsiv1=Arşiv"_s, u"N8=-"_s,
                                     u"Istatistikler1=İstatistikler"_s };
        QTest::newRow("Hakkında") << u"Hakknda1"_s << u"Hakkında"_s
                                  << QStringList { u"Hakknda2=Hakkında ..."_s, u"N7=-"_s,
                                         u"Yardm1=Yardım ..."_s };
        QTest::newRow("KULLANICI YETKİLERİ")
            << u"Segurana1"_s << u"KULLANICI YETKİLERİ"_s
            << QStringList { u"Cadastrodeusuarios1=Kullanıcı Ayarları ..."_s,
                   u"Userprofiler1=Kullanıcı Profilleri ..."_s, u"N9=-"_s,
                   u"LogViewer1=Kütük ..."_s, u"N10=-"_s, u"rocarsenha1=Şifre Değiştir ..."_s,
                   u"Logoff1=Kullanıcı Değiştir ..."_s };
    }
    void mainMenuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, entries);
        AppFixture f(false);
        auto bar = f.find<QMenuBar>(u"MainMenu1"_s);
        auto m = bar->findChild<QMenu *>(menu);
        QVERIFY(m);
        QCOMPARE(m->title(), title);
        QStringList actual;
        for (QAction *a : m->actions())
            actual.append(a->objectName() + u"="_s + (a->isSeparator() ? u"-"_s : a->text()));
        QCOMPARE(actual, entries);
    }

    void shortcuts()
    {
        AppFixture f(false);
        // F9 starts the program and F1 opens help, on the Dosya and Hakkında entries.
        QCOMPARE(f.find<QAction>(u"ProgramiBaslat1"_s)->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(f.find<QAction>(u"Yardm1"_s)->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void pageButtonsTakeNoFocus()
    {
        AppFixture f(false);
        // The pattern takes "BtnMenu" followed by exactly one digit, so a name such as "BtnMenu10"
        // would not match. Exactly six such buttons must exist.
        const auto buttons
            = f.window().findChildren<QPushButton *>(QRegularExpression(u"^BtnMenu\\d$"_s));
        QCOMPARE(buttons.size(), 6);
        for (QWidget *button : buttons)
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
};

// The `.moc` include below is needed because a Q_OBJECT class is declared in this .cpp file.
BELVIRA_APP_TEST_MAIN(TestMainWindowCommands)
#include "test_mainwindowcommands.moc"
