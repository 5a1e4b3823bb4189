/*
 * Checks the program's icon, the tray icon's settings and popup menu, and the about and help
 * windows that menu entries and F1 open. Each test builds its own AppFixture, so no state carries
 * over between tests. modalWindowOpenedBy arms a zero-interval single-shot timer before running
 * the trigger. When the trigger enters the modal window's own event loop, the timer fires inside
 * that loop: it records the active modal widget's objectName, passes the widget to the caller, and
 * closes it so the trigger can return. entryTexts flattens a menu into strings, so a whole menu's
 * layout can be compared in one check.
 */
#include "aboutbox.h"
#include "appfixture.h"
#include "helpwindow.h"
#include "schoolinfowindow.h"
#include "trayicon.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

using namespace belvira;
using namespace Qt::StringLiterals;
using belvira::test::AppFixture;

namespace {
/**
 * Runs trigger and hands the modal window it opened to look (which may read it); then the
 * window is closed. Returns that window's objectName, empty when none opened.
 */
QString modalWindowOpenedBy(
    const std::function<void()> &trigger, const std::function<void(QWidget *)> &look = {})
{
    QString seen;
    // The timer is started before the trigger because a modal trigger does not return until its
    // window closes. Its timeout can only run from inside that window's loop.
    QTimer closer;
    closer.setSingleShot(true);
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // If no modal widget is active when the timer fires, seen stays empty and nothing is
        // closed. The caller then gets an empty string.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            seen = modal->objectName();
            if (look)
                look(modal);
            // Closing ends the modal loop. Without it the trigger would never return.
            modal->close();
        }
    });
    closer.start();
    trigger();
    AppFixture::idle();
    return seen;
}

// Separators become "-", so the tray menu About, separator, Open, separator, Exit reads as
// {"Hakkında", "-", "Aç", "-", "Kapat"}.
QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *entry : menu->actions())
        texts.append(entry->isSeparator() ? u"-"_s : entry->text());
    return texts;
}
} // namespace

class TestTrayAboutHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each of the three sizes must render at exactly that size. The main window must share the
    // very same icon, which the matching cacheKey shows.
    void theProgramHasItsOwnIcon()
    {
        AppFixture f;
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        for (const int size : { 16, 32, 256 })
            QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
        QCOMPARE(f.window().windowIcon().cacheKey(), icon.cacheKey());
    }

    void theTrayIconCarriesItsHintAndMenu()
    {
        AppFixture f;
        auto *tray = f.find<TrayIcon>(u"DCMinTray1"_s);
        QVERIFY(tray);
        QCOMPARE(tray->hint(), u"Belvira 1.0"_s);
        QCOMPARE(tray->restoreMode(), TrayIcon::RestoreMode::DoubleClick);
        QCOMPARE(tray->trayMode(), TrayIcon::TrayMode::OnMinimize);
        QVERIFY(tray->hideWhenMinimized());
        auto *menu = f.find<QMenu>(u"PopupMenu3"_s);
        QCOMPARE(tray->popupMenu(), menu);
        QCOMPARE(
            entryTexts(menu), (QStringList { u"Hakkında"_s, u"-"_s, u"Aç"_s, u"-"_s, u"Kapat"_s }));
    }

    // Both rows open the same about box: one from the main menu action and one from the tray
    // action.
    void aboutBoxShowsTheSchoolInformation_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("main menu") << u"Hakknda2"_s;
        QTest::newRow("tray menu") << u"trayAboutEntry"_s;
    }

    void aboutBoxShowsTheSchoolInformation()
    {
        QFETCH(QString, entry);
        AppFixture f;
        // The school and class are set before the box opens, so the texts it shows must come from
        // the school info window.
        f.window().runWindows().schoolInfo->setSchoolName(u"Atatürk İlkokulu"_s);
        f.window().runWindows().schoolInfo->setClassName(u"4 / C"_s);
        QStringList texts;
        const QString opened = modalWindowOpenedBy([&] { f.find<QAction>(entry)->trigger(); },
            [&](QWidget *modal) {
                auto *box = qobject_cast<AboutBox *>(modal);
                QVERIFY(box);
                texts = { box->schoolText(), box->classText(), box->programText() };
            });
        QCOMPARE(opened, u"TForm7"_s);
        QCOMPARE(texts, (QStringList { u"Atatürk İlkokulu"_s, u"4 / C"_s, u"Belvira 1.2"_s }));
        // Made per use: nothing of it is left behind.
        QVERIFY(!f.window().findChild<AboutBox *>());
    }

    void helpOpensFromTheMenuAndWithF1()
    {
        AppFixture f;
        QCOMPARE(
            modalWindowOpenedBy([&] { f.find<QAction>(u"Yardm1"_s)->trigger(); }), u"TFrmYardim"_s);
        QVERIFY(!f.window().findChild<HelpWindow *>());

        // F1 is sent to the window only once it is active, so the key reaches the window's
        // shortcut.
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        QCOMPARE(modalWindowOpenedBy([&] { QTest::keyClick(&f.window(), Qt::Key_F1); }),
            u"TFrmYardim"_s);
    }

    void trayOpenAndExitEntries()
    {
        AppFixture f;
        // No notification area offscreen: minimising leaves the window where it is.
        f.window().showMinimized();
        QVERIFY(f.window().isMinimized());
        QVERIFY(!f.window().isHidden());

        f.find<QAction>(u"trayOpenEntry"_s)->trigger();
        QVERIFY(!f.window().isMinimized());
        QVERIFY(f.window().isVisible());

        // "Kapat" is the exit flow: the question, and No keeps the program open.
        f.dialogs().answer(QMessageBox::No);
        // The No answer was queued before the trigger because the question blocks inside the
        // trigger.
        f.find<QAction>(u"trayExitEntry"_s)->trigger();
        QCOMPARE(f.dialogs().lastText(), u"Programdan çıkmak istiyor musunuz?"_s);
        QVERIFY(f.window().isVisible());
    }
};

BELVIRA_APP_TEST_MAIN(TestTrayAboutHelp)
#include "test_trayabouthelp.moc"
