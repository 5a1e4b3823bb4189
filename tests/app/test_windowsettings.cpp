// Belvira.ini as the main window uses it: loaded at the first show, written at every close
// request, with the book list's columns, the column chooser and the school information.
#include "appfixture.h"
#include "booklistpage.h"
#include "inifile.h"
#include "schoolinfowindow.h"
#include "srdbgrid.h"
#include "startupwindows.h"
#include "testlogin.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace belvira;

namespace {
/** A main window on a data folder that outlives it, shown as the program shows it. */
std::unique_ptr<MainWindow> openWindow(const QString &folder)
{
    // Every window in these tests reads and writes files in the given folder, so separate windows
    // on the same folder share Belvira.ini across a restart.
    auto window = std::make_unique<MainWindow>(folder);
    // A refused login only warns, so the test goes on and fails at its own checks instead.
    if (!test::logIn(*window))
        qWarning("login refused");
    window->setRunWindows(StartupWindows::createAll(*window));
    window->resize(1200, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

/** Asks the window to close; the exit question is answered No, so it stays. */
void closeRequest(MainWindow &window, test::ScriptedDialogs &dialogs)
{
    // The answer is queued before the event is sent because the exit question is asked while the
    // close event is being handled.
    dialogs.answer(QMessageBox::No);
    // A bare QCloseEvent runs the window's close handling, which writes the settings, without a
    // real close() call.
    QCloseEvent event;
    QCoreApplication::sendEvent(&window, &event);
}

QString iniPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Belvira.ini"));
}
} // namespace

class TestWindowSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no file present, columns 0 and 10 keep their design widths of 50 and 40, all eleven
    // columns show, and the school info has its defaults. The file does not exist until the first
    // close request, which writes all three sections.
    void withoutFileDesignValuesThenAllKeysAfterOneCloseRequest()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        auto window = openWindow(dir.path());
        SrDBGrid *grid = window->bookListPage()->grid();
        QCOMPARE(grid->columnWidth(0), 50);
        QCOMPARE(grid->columnWidth(10), 40);
        for (int i = 0; i < 11; ++i)
            QVERIFY(!grid->isColumnHidden(i));
        SchoolInfoWindow *school = window->runWindows().schoolInfo;
        QCOMPARE(school->schoolName(), QStringLiteral("Yeşilvadi İlköğretim Okulu"));
        QCOMPARE(school->className(), QStringLiteral("8 / B"));
        QCOMPARE(school->principal(), QStringLiteral("Selin ORMANCI"));
        QCOMPARE(school->librarian(), QString());
        QCOMPARE(window->windowTitle(), QStringLiteral("Belvira 1.2 - Yeşilvadi İlköğretim Okulu"));
        QVERIFY(!QFile::exists(iniPath(dir.path())));

        closeRequest(*window, dialogs);
        QVERIFY(window->isVisible()); // answered No
        IniFile ini(iniPath(dir.path()));
        QCOMPARE(ini.sections(), (QStringList { "GridAyar", "Ayarlar", "Tablo" }));
        QCOMPARE(ini.keys("GridAyar"),
            (QStringList { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }));
        QCOMPARE(ini.keys("Ayarlar"), (QStringList { "Sinif", "Kurum", "Yonetici", "Ofis" }));
        // Tablo keys run from 1 to 11 while GridAyar keys run from 0 to 10. Column i is stored
        // under Tablo key i + 1.
        QCOMPARE(ini.keys("Tablo"),
            (QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11" }));
        QCOMPARE(ini.readInteger("GridAyar", "0", -1), 50);
        QCOMPARE(ini.readString("Ayarlar", "Kurum", QString()),
            QStringLiteral("Yeşilvadi İlköğretim Okulu"));
    }

    // Opening the window alone writes Settings.ini with its defaults, and does so without showing
    // any dialog.
    void theFirstStartWritesSettingsIniWithItsDefaults()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        auto window = openWindow(dir.path());
        const IniFile settings(QDir(dir.path()).filePath("Settings.ini"));
        QCOMPARE(settings.readString("Kisitlama", "Süre", QString()), QStringLiteral("15"));
        QCOMPARE(settings.readString("Listeler", "1", QString()),
            QStringLiteral("Belvira Kitap Listesi"));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void columnChooserHidesColumnsAndTheCloseRequestWritesThem()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        auto window = openWindow(dir.path());
        // Tick "Türü" and "Fiyatı", press "Onayla" (the window stays), then "Kapat".
        bool seen = false;
        // The zero-delay timer is queued before the trigger, so it runs inside the chooser's modal
        // loop. Pressing apply hides the ticked columns while the chooser stays open, and pressing
        // close ends the loop.
        QTimer::singleShot(0, [&] {
            QWidget *chooser = QApplication::activeModalWidget();
            QVERIFY(chooser);
            QCOMPARE(chooser->objectName(), QStringLiteral("TForm4"));
            chooser->findChild<QCheckBox *>("hideColumn4")->setChecked(true);
            chooser->findChild<QCheckBox *>("hideColumn8")->setChecked(true);
            chooser->findChild<QPushButton *>("applyButton")->click();
            QVERIFY(chooser->isVisible());
            seen = window->bookListPage()->grid()->isColumnHidden(4);
            chooser->findChild<QPushButton *>("closeButton")->click();
        });
        // This call returns only after the timer has pressed the chooser's close button.
        window->command("GorunumAyarlari")->trigger();
        QVERIFY(seen); // applied at once, while the chooser was still open
        SrDBGrid *grid = window->bookListPage()->grid();
        QVERIFY(grid->isColumnHidden(4));
        QVERIFY(grid->isColumnHidden(8));
        QVERIFY(!grid->isColumnHidden(5));

        closeRequest(*window, dialogs);
        IniFile ini(iniPath(dir.path()));
        for (int key = 1; key <= 11; ++key) {
            // The hidden columns 4 and 8 map to Tablo keys 5 and 9, which get "0". Every other key
            // gets "1".
            const bool expected = key != 5 && key != 9;
            QCOMPARE(ini.readString("Tablo", QString::number(key), QString()),
                expected ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }

    void aWidthTheUserSetSurvivesARestart()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        {
            // The inner scope destroys the first window before the second one opens on the same
            // folder, so only the file carries the width of 30 across.
            auto window = openWindow(dir.path());
            window->bookListPage()->grid()->setColumnWidth(2, 30);
            closeRequest(*window, dialogs);
        }
        auto again = openWindow(dir.path());
        QCOMPARE(again->bookListPage()->grid()->columnWidth(2), 30);
        QCOMPARE(again->bookListPage()->grid()->columnWidth(0), 50);
    }

    void aHiddenColumnKeepsItsWidth()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        {
            auto window = openWindow(dir.path());
            SrDBGrid *grid = window->bookListPage()->grid();
            // The width is set before hiding, and hiding does not lose it. GridAyar still stores
            // 77 while Tablo stores 0. After the restart the column starts hidden and comes back
            // at 77 when shown.
            grid->setColumnWidth(4, 77);
            grid->setColumnHidden(4, true);
            closeRequest(*window, dialogs);
            QVERIFY(grid->isColumnHidden(4));
            IniFile ini(iniPath(dir.path()));
            QCOMPARE(ini.readInteger("GridAyar", "4", -1), 77);
            QCOMPARE(ini.readInteger("Tablo", "5", -1), 0);
        }
        auto again = openWindow(dir.path());
        SrDBGrid *grid = again->bookListPage()->grid();
        QVERIFY(grid->isColumnHidden(4));
        grid->setColumnHidden(4, false);
        QCOMPARE(grid->columnWidth(4), 77);
    }

    void storedWidthsAreKeptVisible_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("designWidth");
        // A stored 0 or a negative width falls back to the design width. The oversized 100000 is
        // kept wider than the design width but capped at the screen's available width.
        QTest::newRow("0, as hidden columns were stored") << "0" << true;
        QTest::newRow("negative") << "-20" << true;
        QTest::newRow("wider than any screen") << "100000" << false;
    }
    void storedWidthsAreKeptVisible()
    {
        QFETCH(QString, stored);
        QFETCH(bool, designWidth);
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        int design = 0;
        {
            // The design width is measured on a separate folder that has no ini file at all.
            QTemporaryDir fresh;
            design = openWindow(fresh.path())->bookListPage()->grid()->columnWidth(4);
        }
        {
            // The scope closes the IniFile before the window opens, and save must succeed for the
            // stored value to be read at all.
            IniFile ini(iniPath(dir.path()));
            ini.writeString("GridAyar", "4", stored);
            QVERIFY(ini.save());
        }
        auto window = openWindow(dir.path());
        const int width = window->bookListPage()->grid()->columnWidth(4);
        if (designWidth) {
            QCOMPARE(width, design);
        } else {
            QVERIFY(width > design);
            QVERIFY(width <= window->screen()->availableGeometry().width());
        }
    }

    void captionFollowsTheSchoolName_data()
    {
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("caption");
        // An empty school name gives the bare caption with no " - " part.
        QTest::newRow("empty") << ""
                               << "Belvira 1.2";
        QTest::newRow("named") << "Atatürk İlkokulu"
                               << "Belvira 1.2 - Atatürk İlkokulu";
    }
    void captionFollowsTheSchoolName()
    {
        QFETCH(QString, school);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        {
            IniFile ini(iniPath(dir.path()));
            ini.writeString("Ayarlar", "Kurum", school);
            ini.writeString("GridAyar", "3", "abc"); // not a number: the design width stays
            QVERIFY(ini.save());
        }
        test::ScriptedDialogs dialogs;
        auto window = openWindow(dir.path());
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->runWindows().schoolInfo->schoolName(), school);
        QVERIFY(window->bookListPage()->grid()->columnWidth(3) > 30);
    }

    void anUnwritableFileIsReportedAndTheProgramStillCloses()
    {
        QTemporaryDir dir;
        // A folder named Belvira.ini makes writing the file fail.
        QVERIFY(QDir(dir.path()).mkdir("Belvira.ini")); // a folder where the file should be
        test::ScriptedDialogs dialogs;
        auto window = openWindow(dir.path());
        // The answers are used in order. Ok dismisses the report naming Belvira.ini, and Yes
        // answers the exit question, so close() still returns true despite the failed write.
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::Yes);
        QVERIFY(window->close());
        const QStringList texts = dialogs.texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].contains("Belvira.ini"), qPrintable(texts[0]));
        QCOMPARE(texts[1], QStringLiteral("Programdan çıkmak istiyor musunuz?"));
    }
};

BELVIRA_APP_TEST_MAIN(TestWindowSettings)
#include "test_windowsettings.moc"
