// The main window's ties between commands, pages and the run windows, driven as a teacher
// would: through the commands, the settings window and the pages' own controls.
#include "appfixture.h"
#include "clock.h"
#include "librarydata.h"
#include "mainmenu.h"
#include "page.h"
#include "settingswindow.h"
#include "testdata.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace belvira;

class TestPageWiring : public QObject
{
    Q_OBJECT

private:
    static int count(test::AppFixture &f, const QString &table)
    {
        return f.window().data().connection().scalar("SELECT COUNT(*) FROM " + table).toInt();
    }

private Q_SLOTS:
    void init()
    {
        setTodayProvider([] { return QDate(2026, 3, 1); });
    }
    void cleanup() { setTodayProvider({}); }

    void loanPeriodComesFromTheSettingsWindow_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("due");
        QTest::newRow("15 days") << "15"
                                 << "16.03.2026";
        QTest::newRow("30 days") << "30"
                                 << "31.03.2026";
    }
    void loanPeriodComesFromTheSettingsWindow()
    {
        QFETCH(QString, period);
        QFETCH(QString, due);
        test::AppFixture f;
        test::insertBook(f.window().data().connection(), "Liste", test::fullBook(1));
        f.window().data().connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ali')");
        // Lookups work on the lists as they stand: open them again on the new rows.
        LibraryData::reopen(f.window().data().query1());
        LibraryData::reopen(f.window().data().qUye());
        f.window().runWindows().settings->findChild<QLineEdit *>("Edit1")->setText(period);
        f.start();
        f.window().KitapAlVerExecute();
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        auto *member = f.find<QLineEdit>("Edit3");
        auto *book = f.find<QLineEdit>("Edit2");
        member->setFocus();
        QTest::keyClicks(member, "7");
        test::AppFixture::idle(); // the book box is enabled once there is a member number
        book->setFocus(); // leaving the member box looks the member up
        test::AppFixture::idle();
        QTest::keyClicks(book, "0001");
        QCOMPARE(f.find<QLabel>("Label27")->text(), due);
        test::AppFixture::idle();
        QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
        f.dialogs().answer(QMessageBox::Yes);
        f.find<QPushButton>("Button1")->click();
        QCOMPARE(count(f, "Odunc"), 1);
        QCOMPARE(f.window().data().connection().scalar("SELECT VTarih FROM Odunc").toString(),
            QDate::fromString(due, "dd.MM.yyyy").toString(Qt::ISODate));
    }

    void bookCommandsReachTheBookList()
    {
        test::AppFixture f;
        test::insertBook(f.window().data().connection(), "Liste", test::fullBook(1));
        test::insertBook(f.window().data().connection(), "Liste", test::fullBook(2));
        f.start();
        f.window().BtnMenu1Click();

        f.window().command("KayitEkle")->trigger();
        QWidget *bookEditor = QApplication::activeModalWidget();
        QVERIFY(bookEditor);
        QCOMPARE(bookEditor->objectName(), QStringLiteral("TForm2"));
        QCOMPARE(f.window().data().query1().state(), Dataset::State::Insert);
        bookEditor->close();
        f.window().data().query1().cancel();
        f.window().data().query1().first();

        f.dialogs().answer(QMessageBox::Yes);
        f.window().command("ArsiveGonder")->trigger();
        QCOMPARE(
            f.dialogs().lastText(), QStringLiteral("'Kitap 1' adlı kitap Arşive gönderilsin mi?"));
        QCOMPARE(count(f, "Liste"), 1);
        QCOMPARE(count(f, "Zayi"), 1);

        f.dialogs().answer(QMessageBox::No);
        f.window().command("KayitSil")->trigger();
        QCOMPARE(count(f, "Liste"), 1);
        f.dialogs().answer(QMessageBox::Yes);
        f.window().command("KayitSil")->trigger();
        QCOMPARE(count(f, "Liste"), 0);
    }

    void archiveCommandsReachTheArchivePage()
    {
        test::AppFixture f;
        test::insertBook(f.window().data().connection(), "Zayi", test::fullBook(3));
        f.start();
        f.window().BtnMenu2Click();
        QCOMPARE(f.find<QLabel>("Label5")->text(), QStringLiteral("1"));
        f.dialogs().answer(QMessageBox::Yes);
        f.window().command("ArsivGeriYukle")->trigger();
        QCOMPARE(count(f, "Zayi"), 0);
        QCOMPARE(count(f, "Liste"), 1);
    }

    void loansFromTheMenuResetTheirTab()
    {
        test::AppFixture f;
        test::insertBook(f.window().data().connection(), "Odunc", test::fullBook(4));
        f.start();
        test::AppFixture::idle(); // the Menü entries are enabled once the program is started
        f.window().mainMenu()->findChild<QAction *>("UyelerdekiKitaplar2")->trigger();
        QVERIFY(f.window().page("Panel49")->isVisible());
        QCOMPARE(f.find<QLabel>("Label43")->text(), QStringLiteral("1"));
        QVERIFY(f.find<QPushButton>("Button8")->isEnabled());
        QCOMPARE(f.find<QTabBar>("TabSet2")->currentIndex(), 0);

        f.dialogs().answer(QMessageBox::Yes);
        f.window().command("UyeArsiv1")->trigger();
        QCOMPARE(count(f, "Odunc"), 0);
        QCOMPARE(count(f, "Zayi"), 1);
        QCOMPARE(count(f, "OkumaSayisi"), 0);
    }
};

BELVIRA_APP_TEST_MAIN(TestPageWiring)
#include "test_pagewiring.moc"
