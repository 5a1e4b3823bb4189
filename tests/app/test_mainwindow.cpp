/*
 * Checks the main window shell, driven through AppFixture with scripted dialogs: which toolbar
 * items and menu entries show or work before and after the start, and how page buttons and menu
 * entries switch the visible page. Enabled states are set by an idle pass that runs once the event
 * queue empties, so most tests call f.idle() before reading them. The pass applies the shell's
 * rules before each page's own. Errors are followed from a failing command or handler to a beep or
 * a message and a line in the belvira.errors category. The rest covers the caption, the date
 * label, the status bar hints and the exit question.
 */
#include "appfixture.h"
#include "clock.h"
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "errorguard.h"
#include "idlepass.h"
#include "librarydata.h"
#include "mainstatusbar.h"
#include "maintoolbar.h"
#include "page.h"
#include "testdata.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

using namespace belvira;
using namespace Qt::StringLiterals;
using belvira::test::AppFixture;

namespace {
// These are the six content panels; pageSwitch expects exactly one of them to be visible, the one
// belonging to the button clicked.
const QStringList pageNames
    = { u"Panel5"_s, u"Panel9"_s, u"Panel11"_s, u"Panel12"_s, u"Panel13"_s, u"Panel49"_s };
}

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed today makes the date label known: 5 March 2024 was a Tuesday, shown as "5 Mart
        // 2024 - Salı".
        setTodayProvider([] { return QDate(2024, 3, 5); });
    }
    // An empty provider goes back to the real date.
    void cleanupTestCase() { setTodayProvider({}); }

    void toolBarBeforeAndAfterStart_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // Before the start only Başlat, TBAra4 and Çıkış show; after it every item does.
        QTest::newRow("Başlat") << u"BtnStart"_s << true << true;
        QTest::newRow("TBAra1") << u"TBAra1"_s << false << true;
        QTest::newRow("Sabit Bilgi") << u"BtnBilgi"_s << false << true;
        QTest::newRow("TBAra2") << u"TBAra2"_s << false << true;
        QTest::newRow("Program Ayarları") << u"BtnAyar"_s << false << true;
        QTest::newRow("TBAra3") << u"TBAra3"_s << false << true;
        QTest::newRow("VT. İşlemleri") << u"BtnVT"_s << false << true;
        QTest::newRow("TBAra4") << u"TBAra4"_s << true << true;
        QTest::newRow("Çıkış") << u"BtnCikis"_s << true << true;
    }
    void toolBarBeforeAndAfterStart()
    {
        QFETCH(QString, item);
        QFETCH(bool, before);
        QFETCH(bool, after);
        AppFixture f;
        MainToolBar *bar = f.window().mainToolBar();
        QObject *object = f.find<QObject>(item);
        QVERIFY(object);
        // Widgets are read through isVisible once the layout has run, and other items such as
        // actions through the bar's own record, so both views must agree.
        const auto shown = [&] {
            if (auto widget = qobject_cast<QWidget *>(object)) {
                bar->layout()->activate(); // the bar hides its widgets when it lays them out
                return widget->isVisible();
            }
            return bar->isItemVisible(object);
        };
        QCOMPARE(bar->isItemVisible(object), before);
        QCOMPARE(shown(), before);
        f.start();
        QCOMPARE(bar->isItemVisible(object), after);
        QCOMPARE(shown(), after);
    }

    void startOpensLeftPanelAndDisablesStart()
    {
        AppFixture f;
        auto panel = f.find<QWidget>(u"Panel3"_s);
        auto start = f.find<QToolButton>(u"BtnStart"_s);
        QVERIFY(!panel->isVisible());
        QVERIFY(start->isEnabled());
        // The caption is padded with spaces on both sides.
        QCOMPARE(start->text(), u"      Başlat      "_s);
        QVERIFY(!f.window().visiblePage());

        f.start();
        // Start is disabled by the idle pass, so the queue must empty before it is read.
        f.idle();
        QVERIFY(panel->isVisible());
        QVERIFY(!start->isEnabled());
        QVERIFY(!f.find<QAction>(u"ProgramiBaslat1"_s)->isEnabled());
        // Starting shows no page yet.
        QVERIFY(!f.window().visiblePage());
    }

    void menuEntriesBeforeAndAfterStart_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("before");
        QTest::newRow("Programı Başlat") << u"ProgramiBaslat1"_s << true;
        QTest::newRow("Veritabanını Onar") << u"VeritabaniniOnar1"_s << false;
        QTest::newRow("Veritabanını Yedekle") << u"VeritabaniniYedekle1"_s << false;
        QTest::newRow("Kitap Ver/Al") << u"KitapAlVer1"_s << false;
        QTest::newRow("Kitap Listesi") << u"KitapListesi1"_s << false;
        QTest::newRow("Üyeler") << u"Uyeler1"_s << false;
        QTest::newRow("Üyelerdeki Kitaplar") << u"UyelerdekiKitaplar2"_s << false;
        QTest::newRow("Arşiv") << u"Arsiv1"_s << false;
        QTest::newRow("İstatistikler") << u"Istatistikler1"_s << false;
    }
    void menuEntriesBeforeAndAfterStart()
    {
        QFETCH(QString, entry);
        QFETCH(bool, before);
        AppFixture f;
        QAction *action = f.find<QAction>(entry);
        QVERIFY(action);
        QCOMPARE(action->isEnabled(), before);
        // F9 is the menu entry's key.
        QTest::keyClick(&f.window(), Qt::Key_F9);
        QVERIFY(f.find<QWidget>(u"Panel3"_s)->isVisible());
        f.idle();
        QCOMPARE(action->isEnabled(), !before);
    }

    void idlePassOverridesRightsOnMenuEntries()
    {
        AppFixture f;
        f.start();
        f.idle();
        // Rights may switch an entry off; the idle pass puts it back, the command decides.
        QAction *entry = f.find<QAction>(u"KitapListesi1"_s);
        // The entry is disabled by hand, as rights may do; one pass turns it back on.
        entry->setEnabled(false);
        f.window().idlePass().run();
        QVERIFY(entry->isEnabled());
    }

    void pageSwitch_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("panel");
        QTest::newRow("book list") << u"BtnMenu1"_s << u"KitapListesi1"_s << u"Panel5"_s;
        QTest::newRow("archive") << u"BtnMenu2"_s << u"Arsiv1"_s << u"Panel9"_s;
        QTest::newRow("lending") << u"BtnMenu3"_s << u"KitapAlVer1"_s << u"Panel11"_s;
        QTest::newRow("statistics") << u"BtnMenu4"_s << u"Istatistikler1"_s << u"Panel12"_s;
        QTest::newRow("members") << u"BtnMenu5"_s << u"Uyeler1"_s << u"Panel13"_s;
        QTest::newRow("members' books")
            << u"BtnMenu6"_s << u"UyelerdekiKitaplar2"_s << u"Panel49"_s;
    }
    void pageSwitch()
    {
        QFETCH(QString, button);
        QFETCH(QString, entry);
        QFETCH(QString, panel);
        AppFixture f;
        f.start();
        // Another page first, so that switching has something to hide.
        const QString other = panel == u"Panel5"_s ? u"BtnMenu2"_s : u"BtnMenu1"_s;
        f.click(f.find<QPushButton>(other));
        f.idle();
        // The button of the page being shown is disabled.
        QVERIFY(!f.find<QPushButton>(other)->isEnabled());

        f.click(f.find<QPushButton>(button));
        f.idle();
        for (const QString &name : pageNames)
            QCOMPARE(f.find<QWidget>(name)->isVisible(), name == panel);
        QCOMPARE(f.window().visiblePage(), f.window().page(panel));
        // The pattern matches BtnMenu followed by one digit; every page button stays enabled
        // except the one clicked.
        for (QPushButton *b :
            f.window().findChildren<QPushButton *>(QRegularExpression(u"^BtnMenu\\d$"_s)))
            QCOMPARE(b->isEnabled(), b->objectName() != button);

        // The menu entry shows the same page.
        f.click(f.find<QPushButton>(other));
        // The entry is triggered from the other page, so it really has to switch.
        f.find<QAction>(entry)->trigger();
        QCOMPARE(f.window().visiblePage(), f.window().page(panel));
    }

    void idlePassWaitsForTheEventLoop()
    {
        AppFixture f;
        f.start();
        f.idle();
        auto button = f.find<QPushButton>(u"BtnMenu1"_s);
        const int passes = f.window().idlePass().runCount();
        f.click(button);
        QVERIFY(button->isEnabled()); // not yet: the queue has not emptied
        f.idle();
        QVERIFY(!button->isEnabled());
        // At least one pass ran once the queue had emptied.
        QVERIFY(f.window().idlePass().runCount() > passes);

        // Without user activity the loop goes round without a pass.
        const int settled = f.window().idlePass().runCount();
        // Two idle rounds with no input leave the count unchanged.
        f.idle();
        f.idle();
        QCOMPARE(f.window().idlePass().runCount(), settled);
    }

    void idlePassAsksEveryPageAfterTheShellRules()
    {
        // A page reads the shell's state in its own rules, so the shell's come first.
        class RecordingPage : public Page
        {
        public:
            using Page::Page;
            // This is the tool button whose enabled state the page reads in its own rule.
            QAbstractButton *start = nullptr;
            QList<bool> startEnabledSeen;
            // Records what the page saw at its turn in the pass.
            void updateIdleState() override { startEnabledSeen.append(start->isEnabled()); }
        };
        QWidget panel;
        QToolButton start;
        QAction startEntry(u"Programı Başlat"_s);
        QAction startedEntry(u"Kitap Listesi"_s);
        QWidget content;
        RecordingPage first(&content);
        RecordingPage second(&content);
        QPushButton firstButton;
        QPushButton secondButton;
        first.start = second.start = &start;
        // Only the first page is shown; the hidden second page must still be asked.
        second.hide();
        // A visible left panel stands for a started program.
        panel.show(); // started

        IdlePass::Controls controls;
        controls.pageButtons = { { &firstButton, &first }, { &secondButton, &second } };
        controls.startButton = &start;
        controls.leftPanel = &panel;
        controls.startEntry = &startEntry;
        controls.startedEntries = { &startedEntry };
        controls.pages = { &first, &second };
        IdlePass pass(controls);
        QSignalSpy entryChanges(&startedEntry, &QAction::changed);
        pass.run();
        // Both pages saw Start already disabled, so the shell's rule ran before either page's.
        QCOMPARE(first.startEnabledSeen, QList<bool> { false });
        QCOMPARE(second.startEnabledSeen, QList<bool> { false });
        QVERIFY(!firstButton.isEnabled()); // its page is visible
        QVERIFY(secondButton.isEnabled());
        QVERIFY(!startEntry.isEnabled());
        QVERIFY(startedEntry.isEnabled());
        QCOMPARE(entryChanges.count(), 0); // already enabled: left untouched

        startedEntry.setEnabled(false);
        entryChanges.clear();
        pass.run();
        pass.run();
        QCOMPARE(entryChanges.count(), 1); // written once, then left alone
        // Three runs in total, one entry recorded per run.
        QCOMPARE(first.startEnabledSeen.size(), 3);
    }

    void pageReopensItsDatasets_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("insert");
        QTest::newRow("book list")
            << u"BtnMenu1"_s << u"Query1"_s << u"INSERT INTO Liste (DemirbasNo) VALUES ('0001')"_s;
        QTest::newRow("archive") << u"BtnMenu2"_s << u"QZayi"_s
                                 << u"INSERT INTO Zayi (DemirbasNo) VALUES ('0001')"_s;
        QTest::newRow("members") << u"BtnMenu5"_s << u"QUye"_s
                                 << u"INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ali')"_s;
        QTest::newRow("members' books")
            << u"BtnMenu6"_s << u"QOdunc"_s << u"INSERT INTO Odunc (OgrenciNo) VALUES (7)"_s;
        const QString reading
            = u"INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi) VALUES (7, 'Ali', 'X')"_s;
        // The three statistics datasets all read OkumaSayisi, so one insert serves all three rows.
        QTest::newRow("statistics readings") << u"BtnMenu4"_s << u"QOkuma"_s << reading;
        QTest::newRow("statistics per member") << u"BtnMenu4"_s << u"QSayi1"_s << reading;
        QTest::newRow("statistics per book") << u"BtnMenu4"_s << u"QSayi3"_s << reading;
    }
    void pageReopensItsDatasets()
    {
        QFETCH(QString, button);
        QFETCH(QString, dataset);
        QFETCH(QString, insert);
        AppFixture f;
        Dataset *shared = f.window().data().dataset(dataset);
        // The shared queries and their connections are the window's, by name.
        QCOMPARE(f.window().findChild<Dataset *>(dataset), shared);
        QCOMPARE(f.window().findChild<Connection *>(u"ADOConnection1"_s),
            &f.window().data().connection());
        // For ADOCBaglanti, only its presence is checked.
        QVERIFY(f.window().findChild<Connection *>(u"ADOCBaglanti"_s));
        QVERIFY(shared->isActive()); // opened when the window was shown
        QCOMPARE(shared->recordCount(), 0);
        f.window().data().connection().exec(insert);
        QCOMPARE(shared->recordCount(), 0); // nobody refreshes on their own
        f.start();
        f.click(f.find<QPushButton>(button));
        // Clicking the page button reopens its datasets, so the inserted row now shows.
        QCOMPARE(shared->recordCount(), 1);
    }

    void failingPageCommandBeepsAndStops()
    {
        AppFixture f;
        f.start();
        const int errors = unhandledErrorCount();
        // With Liste gone, reopening the book list's dataset fails.
        f.window().data().connection().exec(u"DROP TABLE Liste"_s);
        f.click(f.find<QPushButton>(u"BtnMenu1"_s));
        // Not shown to the user: a beep, and the command stops where it failed.
        QCOMPARE(f.dialogs().beeps(), 1);
        QVERIFY(f.dialogs().shown().isEmpty());
        QCOMPARE(unhandledErrorCount(), errors + 1);
        // The page is already shown by the time the reopen fails.
        QCOMPARE(f.window().visiblePage(), f.window().page(u"Panel5"_s));
        // The program goes on.
        f.click(f.find<QPushButton>(u"BtnMenu2"_s));
        QCOMPARE(f.window().visiblePage(), f.window().page(u"Panel9"_s));
        // The second switch beeps no more; the count is still one.
        QCOMPARE(f.dialogs().beeps(), 1);
    }

    void exceptionEscapingAnEventHandlerBeeps()
    {
        // The last line of defence, for handlers that were not connected through guarded().
        class Throwing : public QWidget
        {
        protected:
            void mousePressEvent(QMouseEvent *) override { throw DbError(u"kırık"_s); }
        };
        test::ScriptedDialogs dialogs;
        QString logged;
        // The hook captures the message the handler logs; it is reset to empty afterwards so it
        // cannot reach later tests.
        setUnhandledErrorLog([&](const QString &message) { logged = message; });
        Throwing widget;
        widget.show();
        // The exception leaves mousePressEvent with no guard around it; it must end as a beep with
        // its message logged, not as a dialog.
        QTest::mouseClick(&widget, Qt::LeftButton);
        setUnhandledErrorLog({});
        QCOMPARE(dialogs.beeps(), 1);
        QCOMPARE(logged, u"kırık"_s);
        QVERIFY(dialogs.shown().isEmpty());
    }

    void everyHandledErrorIsWrittenToTheDiagnosticOutput_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        // The kind travels as an int and is cast back when the error is thrown.
        QTest::newRow("loses nothing: beep") << int(DbError::Kind::Internal) << false;
        QTest::newRow("refused write: message") << int(DbError::Kind::WriteFailed) << true;
        QTest::newRow("store held: message") << int(DbError::Kind::Busy) << true;
    }
    void everyHandledErrorIsWrittenToTheDiagnosticOutput()
    {
        QFETCH(int, kind);
        QFETCH(bool, shown);
        // Static because the handler must be a lambda without captures to convert to the
        // QtMessageHandler function pointer.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                // Only messages in the belvira.errors category are collected.
                if (QLatin1String(context.category) == QLatin1String("belvira.errors"))
                    messages.append(message);
            });
        test::ScriptedDialogs dialogs;
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(!runGuarded([&] { throw DbError(u"Diskte yer kalmadı."_s, DbError::Kind(kind)); }));
        // The previous handler is restored before any check, since a failing QCOMPARE returns at
        // once and would leave this handler installed.
        qInstallMessageHandler(previous);
        QCOMPARE(messages.size(), 1);
        // The text before the first space is an ISO timestamp with milliseconds.
        const QString time = messages.first().section(u' ', 0, 0);
        const QDateTime logged = QDateTime::fromString(time, Qt::ISODateWithMs);
        // The stamp must be valid and no earlier than one second before the throw.
        QVERIFY2(logged.isValid() && logged >= before.addSecs(-1), qPrintable(messages.first()));
        QVERIFY(messages.first().endsWith(u"Diskte yer kalmadı."_s));
        QCOMPARE(dialogs.shown().size(), shown ? 1 : 0);
        // The Internal kind only beeps; WriteFailed and Busy show their message instead.
        QCOMPARE(dialogs.beeps(), shown ? 0 : 1);
        if (shown)
            QVERIFY(dialogs.lastText().contains(u"Diskte yer kalmadı."_s));
    }

    void tabbedPagesStartAtTheirFirstPage_data()
    {
        QTest::addColumn<QString>("tabBar");
        QTest::addColumn<QString>("notebook");
        QTest::addColumn<QString>("caption");
        QTest::newRow("members") << u"memberTabBar"_s << u"memberNotebook"_s
                                 << u"  Üye Kayıt Girişi "_s;
        QTest::newRow("members' books")
            << u"TabSet2"_s << u"Notebook2"_s << u"ÖĞRENCİLERDEKİ ÖDÜNÇ KİTAPLAR "_s;
    }
    void tabbedPagesStartAtTheirFirstPage()
    {
        QFETCH(QString, tabBar);
        QFETCH(QString, notebook);
        QFETCH(QString, caption);
        AppFixture f;
        auto tabs = f.find<QTabBar>(tabBar);
        auto pages = f.find<QStackedWidget>(notebook);
        // One tab sits over a notebook of two pages, and both start at their first.
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), caption);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->currentIndex(), 0);
    }

    void caption_data()
    {
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no school") << QString() << u"Belvira 1.2"_s;
        QTest::newRow("school") << u"Yeşilvadi İlköğretim Okulu"_s
                                << u"Belvira 1.2 - Yeşilvadi İlköğretim Okulu"_s;
    }
    void caption()
    {
        QFETCH(QString, school);
        QFETCH(QString, caption);
        AppFixture f(false);
        // Before show, the title already starts with the name and version.
        QVERIFY(f.window().windowTitle().startsWith(u"Belvira 1.2"_s));
        // The source is set before show, and the caption with the school is checked after it.
        f.window().setSchoolNameSource([school] { return school; });
        f.window().show();
        // On a server the caption names it.
        const Connection &store = f.window().data().connection();
        // On a server store the expected caption grows by the server's address; on a local file it
        // stays as in the row.
        if (store.isServer())
            caption += u" [Sunucu: "_s + store.address().displayName() + u"]"_s;
        QCOMPARE(f.window().windowTitle(), caption);
        QCOMPARE(f.window().objectName(), u"TForm1"_s);
    }

    void dateLabelIsTurkish()
    {
        AppFixture f;
        QCOMPARE(f.find<QLabel>(u"Label3"_s)->text(), u"5 Mart 2024 - Salı"_s);
    }

    void bookListPositionPanel()
    {
        AppFixture f;
        f.window().setBookListPosition(u"3 / 12"_s);
        QCOMPARE(f.window().mainStatusBar()->positionText(), u"3 / 12"_s);
        // The position panel is fixed at 200 pixels wide.
        QCOMPARE(f.find<QLabel>(u"statusPositionPanel"_s)->width(), 200);
    }

    void exitQuestion_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("answer");
        QTest::newRow("Çıkış, No") << u"BtnCikis"_s << int(QMessageBox::No);
        QTest::newRow("Çıkış, Yes") << u"BtnCikis"_s << int(QMessageBox::Yes);
        QTest::newRow("Programı Kapat, No") << u"ProgramiKapat1"_s << int(QMessageBox::No);
        QTest::newRow("Programı Kapat, Yes") << u"ProgramiKapat1"_s << int(QMessageBox::Yes);
        // An empty trigger means the window's close box.
        QTest::newRow("close box, No") << QString() << int(QMessageBox::No);
        QTest::newRow("close box, Yes") << QString() << int(QMessageBox::Yes);
    }
    void exitQuestion()
    {
        QFETCH(QString, trigger);
        QFETCH(int, answer);
        AppFixture f;
        QSignalSpy saves(&f.window(), &MainWindow::aboutToAskExit);
        // The answer is queued before the question is asked.
        f.dialogs().answer(QMessageBox::StandardButton(answer));
        if (trigger == u"BtnCikis"_s)
            f.click(f.find<QWidget>(trigger));
        else if (!trigger.isEmpty())
            f.find<QAction>(trigger)->trigger();
        else
            f.window().close();

        QCOMPARE(f.dialogs().shown().size(), 1);
        const auto box = f.dialogs().shown().first();
        QCOMPARE(box.caption, u" Belvira 1.2"_s);
        QCOMPARE(box.text, u"Programdan çıkmak istiyor musunuz?"_s);
        QCOMPARE(box.icon, Dialogs::Icon::Question);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        // The settings are saved before the question, whatever the answer.
        QCOMPARE(saves.count(), 1);
        // No keeps the window shown; Yes closes it.
        QCOMPARE(f.window().isVisible(), answer == QMessageBox::No);
    }

    void failingSaveDoesNotKeepTheProgramOpen()
    {
        AppFixture f;
        // A slot that throws here stands for a failed save of the settings.
        connect(&f.window(), &MainWindow::aboutToAskExit, [] { throw DbError(u"salt okunur"_s); });
        f.dialogs().answer(QMessageBox::Yes);
        // close still succeeds after Yes; the failed save beeps once, and the question is still
        // shown.
        QVERIFY(f.window().close());
        QCOMPARE(f.dialogs().beeps(), 1);
        QCOMPARE(f.dialogs().shown().size(), 1);
    }

    void hints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("status");
        // The status texts start with one blank.
        QTest::newRow("Başlat") << u"BtnStart"_s << u"Programı Başlat (F9)"_s
                                << u" Program menülerini aç"_s;
        QTest::newRow("Sabit Bilgi")
            << u"BtnBilgi"_s << u"Sabit Bilgiler..."_s << u" Kurumla ilgili sabit bilgi girişi"_s;
        QTest::newRow("Program Ayarları")
            << u"BtnAyar"_s << u"Program Ayarları"_s << u" Programla ilgili genel ayarlar"_s;
        QTest::newRow("VT. İşlemleri") << u"BtnVT"_s << u"Veritabanı İşlemleri"_s
                                       << u" Veritabanı yedekleme, bakım ve onarım işlemleri"_s;
        // Çıkış has a single hint text, used as the tooltip and, after the blank, in the status
        // bar.
        QTest::newRow("no bar: whole text for both")
            << u"BtnCikis"_s << u"Programı Kapat"_s << u" Programı Kapat"_s;
        QTest::newRow("Kitap Ver/Al")
            << u"BtnMenu3"_s << u"Kitap Alışverişi"_s << u" Ödünç kitap işlemleri"_s;
        QTest::newRow("Kitap Listesi")
            << u"BtnMenu1"_s << u"Kitap Listesi"_s << u" Kayıtlı kitap listesi"_s;
        QTest::newRow("Üye Listesi")
            << u"BtnMenu5"_s << u"Üye Listesi"_s << u" Kayıtlı üye listesi"_s;
        QTest::newRow("Üyelerdeki Kitaplar")
            << u"BtnMenu6"_s << u"Üye/Kitap"_s << u" Üyelerdeki kitap listesi"_s;
        QTest::newRow("Arşiv") << u"BtnMenu2"_s << u"Arşiv Listesi"_s
                               << u" Arive kaldırılan kitapların listesi"_s;
        QTest::newRow("İstatistikler")
            << u"BtnMenu4"_s << u"İstatistikler"_s << u" Okunan kitaplarla ilgili istatistikler"_s;
    }
    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, tooltip);
        QFETCH(QString, status);
        AppFixture f;
        f.start();
        auto widget = f.find<QWidget>(control);
        // The toolbar layout must run before its widgets count as visible.
        f.window().mainToolBar()->layout()->activate();
        QVERIFY(widget->isVisible());
        QCOMPARE(widget->toolTip(), tooltip);

        // Hovering puts the control's status text in the hint panel.
        QTest::mouseMove(widget);
        QCOMPARE(f.window().mainStatusBar()->hintText(), status);
        // Leaving the control clears the hint to the one blank.
        QTest::mouseMove(f.find<QWidget>(u"contentArea"_s));
        QCOMPARE(f.window().mainStatusBar()->hintText(), u" "_s);
    }

    void menuEntryHintsReachPanelOne()
    {
        AppFixture f;
        QAction *entry = f.find<QAction>(u"ProgramiBaslat1"_s);
        entry->setStatusTip(u"Programı başlatır"_s);
        // showStatusText hands the entry's status tip to the window, and it must arrive in the
        // hint panel with the leading blank.
        entry->showStatusText(f.window().menuBar());
        QCOMPARE(f.window().mainStatusBar()->hintText(), u" Programı başlatır"_s);
        // A temporary message would hide panel 0; the hint must not.
        QVERIFY(f.window().statusBar()->currentMessage().isEmpty());
    }
};

BELVIRA_APP_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
