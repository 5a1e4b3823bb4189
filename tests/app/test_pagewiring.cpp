// The main window's ties between commands, pages and the run windows, driven as a teacher
// would: through the commands, the settings window and the pages' own controls.
#include "appfixture.h"
#include "clock.h"
#include "connection.h"
#include "dataset.h"
#include "dbedit.h"
#include "holds.h"
#include "librarydata.h"
#include "mainmenu.h"
#include "memberspage.h"
#include "page.h"
#include "settingswindow.h"
#include "srdbgrid.h"
#include "statisticspage.h"
#include "testdata.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace belvira;

// Qt Test case class: each private slot without the _data suffix is one test, and it builds its
// own AppFixture so no state carries from one test to the next; a _data slot fills the rows that
// its same-named test fetches with QFETCH.
class TestPageWiring : public QObject
{
    Q_OBJECT

private:
    // Counts through the window's own connection, so it sees only what has been written to the
    // store and not edits still pending in a dataset; the table name is pasted into the SQL as it
    // stands.
    static int count(test::AppFixture &f, const QString &table)
    {
        return f.window().data().connection().scalar("SELECT COUNT(*) FROM " + table).toInt();
    }

private Q_SLOTS:
    void init()
    {
        // Fixes today so that due dates computed from it can be compared with literal text.
        setTodayProvider([] { return QDate(2026, 3, 1); });
    }
    // Clears the provider again so that the fixed day does not leak into whatever runs next.
    void cleanup() { setTodayProvider({}); }

    // The settings window's purge empties the holds through the library's shared list of
    // them, as it does the other tables, and leaves those tables alone.
    void purgeEmptiesTheHolds()
    {
        test::AppFixture f;
        Connection &db = f.window().data().connection();
        test::insertBook(db, "Liste", test::fullBook(1));
        db.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ali'), (8, 'Ayşe')");
        // A second Holds object on the same connection writes straight to Ayirtma, apart from the
        // shared dataset the purge has to refresh.
        Holds holds(db);
        holds.place(7, "0001");
        // Removing a hold still leaves its row in Ayirtma: the count below is 2, one live hold and
        // one removed one, and the purge must take both.
        holds.remove(holds.place(8, "0001"));
        QCOMPARE(count(f, "Ayirtma"), 2);
        // The shared dataset is looked up by name, by its typed accessor and in the registered
        // list, and all three must be the same object, so the dataset the purge refreshes is the
        // one the pages show.
        Dataset *shared = f.window().data().dataset("QAyirtma");
        QVERIFY(shared);
        QCOMPARE(shared, &f.window().data().qAyirtma());
        QVERIFY(f.window().data().datasets().contains(shared));
        SettingsWindow *settings = f.window().runWindows().settings;
        // Only the holds box is ticked, and the Yes for the confirmation is queued before BitBtn3
        // is pressed, because the question comes up during the click.
        settings->findChild<QCheckBox *>("purgeHoldsBox")->setChecked(true);
        f.dialogs().answer(QMessageBox::Yes);
        settings->findChild<QPushButton *>("BitBtn3")->click();
        QCOMPARE(count(f, "Ayirtma"), 0);
        // After the purge the dataset is still open with zero rows, not closed, so pages bound to
        // it keep working.
        QVERIFY(shared->isActive());
        QCOMPARE(shared->recordCount(), 0);
        // The book and member counts are unchanged, so the purge touches only the table whose box
        // was ticked.
        QCOMPARE(count(f, "Liste"), 1);
        QCOMPARE(count(f, "Uyeler"), 2);
    }

    void loanPeriodComesFromTheSettingsWindow_data()
    {
        // Each row pairs the period typed into the settings window with the due date the loan
        // window should show: the fixed today plus 15 days lands on the 16th, plus 30 on the 31st.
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
        // The rows go in after the fixture has opened its datasets, so the two lists the loan
        // window looks things up in still lack them until they are reopened.
        test::insertBook(f.window().data().connection(), "Liste", test::fullBook(1));
        f.window().data().connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ali')");
        // Lookups work on the lists as they stand: open them again on the new rows.
        LibraryData::reopen(f.window().data().query1());
        LibraryData::reopen(f.window().data().qUye());
        // The period is set in the settings window before the program starts and is read from
        // there when the loan is made.
        f.window().runWindows().settings->findChild<QLineEdit *>("Edit1")->setText(period);
        f.start();
        f.window().KitapAlVerExecute();
        // The member lookup runs when focus leaves the member box, and focus moves only inside an
        // active window, so the test waits for activation first.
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
        // The label is filled from the period as soon as the book number is complete, before
        // anything is confirmed.
        QCOMPARE(f.find<QLabel>("Label27")->text(), due);
        test::AppFixture::idle();
        QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
        // The answer is queued first because the confirmation question comes up inside the click.
        f.dialogs().answer(QMessageBox::Yes);
        f.find<QPushButton>("Button1")->click();
        QCOMPARE(count(f, "Odunc"), 1);
        // The label uses the dd.MM.yyyy form while VTarih is stored in ISO form, so the expected
        // text is converted before comparing.
        QCOMPARE(f.window().data().connection().scalar("SELECT VTarih FROM Odunc").toString(),
            QDate::fromString(due, "dd.MM.yyyy").toString(Qt::ISODate));
    }

    void bookCommandsReachTheBookList()
    {
        test::AppFixture f;
        test::insertBook(f.window().data().connection(), "Liste", test::fullBook(1));
        test::insertBook(f.window().data().connection(), "Liste", test::fullBook(2));
        f.start();
        // Showing the book page makes the commands below act on Query1.
        f.window().BtnMenu1Click();

        // KayitEkle opens the book editor as the modal widget and puts Query1 into Insert state at
        // once.
        f.window().command("KayitEkle")->trigger();
        QWidget *bookEditor = QApplication::activeModalWidget();
        QVERIFY(bookEditor);
        QCOMPARE(bookEditor->objectName(), QStringLiteral("TForm2"));
        QCOMPARE(f.window().data().query1().state(), Dataset::State::Insert);
        // The editor is closed and the insert cancelled by hand, then the list is moved to its
        // first row so that the archive command targets Kitap 1.
        bookEditor->close();
        f.window().data().query1().cancel();
        f.window().data().query1().first();

        f.dialogs().answer(QMessageBox::Yes);
        // Archiving moves the current row: Liste goes from 2 rows to 1 and Zayi from 0 to 1, and
        // the question names the current title.
        f.window().command("ArsiveGonder")->trigger();
        QCOMPARE(
            f.dialogs().lastText(), QStringLiteral("'Kitap 1' adlı kitap Arşive gönderilsin mi?"));
        QCOMPARE(count(f, "Liste"), 1);
        QCOMPARE(count(f, "Zayi"), 1);

        // Answering No leaves the count alone; a second try with Yes deletes the one book that is
        // left.
        f.dialogs().answer(QMessageBox::No);
        f.window().command("KayitSil")->trigger();
        QCOMPARE(count(f, "Liste"), 1);
        f.dialogs().answer(QMessageBox::Yes);
        f.window().command("KayitSil")->trigger();
        QCOMPARE(count(f, "Liste"), 0);
    }

    /** Rows 1..5 in table, numbered in the column the dataset orders by. */
    static void fillFiveRows(test::AppFixture &f, const QString &table)
    {
        Connection &db = f.window().data().connection();
        // Each table gets the numbers 1 to 5 in the column its list is ordered by; rows that are
        // not members or readings come from fullBook(n).
        for (int n = 1; n <= 5; ++n) {
            if (table == "Uyeler") {
                db.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (:n, :name)",
                    { { "n", n }, { "name", QString("Üye %1").arg(n) } });
            } else if (table == "OkumaSayisi") {
                db.exec("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi) "
                        "VALUES (:n, 'Ali', :title)",
                    { { "n", n }, { "title", QString("Kitap %1").arg(n) } });
            } else {
                QVariantMap book = test::fullBook(n);
                // Loan rows also get a due date whose day rises with n.
                if (table == "Odunc")
                    book.insert("VTarih", QDate(2026, 2, n).toString(Qt::ISODate));
                test::insertBook(db, table, book);
            }
        }
    }

    void removingARowLeavesEveryGridOnTheNextRow_data()
    {
        // Each row names the way to a page, the grid on it, the dataset behind the grid, its
        // table, and a field whose text ends in the row's number.
        QTest::addColumn<QString>("page"); // the left-panel button
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field"); // holds 1..5 in the dataset's order
        QTest::newRow("books") << "BtnMenu1"
                               << "DBGrid1"
                               << "Query1"
                               << "Liste"
                               << "KitapAdi";
        QTest::newRow("members") << "BtnMenu5"
                                 << "DBGrid6"
                                 << "QUye"
                                 << "Uyeler"
                                 << "UyeNo";
        QTest::newRow("archive") << "BtnMenu2"
                                 << "SrDBGrid1"
                                 << "QZayi"
                                 << "Zayi"
                                 << "KitapAdi";
        QTest::newRow("loans") << "BtnMenu6"
                               << "DBGrid5"
                               << "QOdunc"
                               << "Odunc"
                               << "KitapAdi";
        // The readings grid is reached through a button on the statistics page, not through a
        // left-panel button; the test handles it apart.
        QTest::newRow("readings") << "Button6"
                                  << "SrDBGrid3"
                                  << "QOkuma"
                                  << "OkumaSayisi"
                                  << "OgrenciNo";
    }
    void removingARowLeavesEveryGridOnTheNextRow()
    {
        QFETCH(QString, page);
        QFETCH(QString, grid);
        QFETCH(QString, dataset);
        QFETCH(QString, table);
        QFETCH(QString, field);
        test::AppFixture f;
        fillFiveRows(f, table);
        f.start();
        // Button6 is a StatisticsPage slot, so the statistics page is shown first and the slot is
        // called directly.
        if (page == "Button6") {
            f.window().BtnMenu4Click();
            f.window().findChild<StatisticsPage *>()->Button6Click();
        } else {
            f.click(f.find<QWidget>(page));
        }
        auto *view = f.find<SrDBGrid>(grid);
        Dataset *rows = f.window().data().dataset(dataset);
        QVERIFY(view->isVisible());
        // The grid must be showing, with all five rows loaded, before any removal.
        QCOMPARE(rows->recordCount(), 5);
        view->setFocus();

        // Row 3 is removed twice from rows 1 to 5: the first removal leaves 1, 2, 4, 5 with 4
        // third, the second leaves 1, 2, 5 with 5 third, hence 4 and then 5.
        for (const int expected : { 4, 5 }) {
            rows->setRecNo(3);
            rows->remove();
            // Lets the grid handle the dataset's change before its current index is read.
            QCoreApplication::processEvents();
            // The row after the removed one is current, in the grid and in the dataset alike.
            QCOMPARE(rows->recNo(), 3);
            // The grid counts rows from zero while recNo counts from one, so the third row is 2 in
            // one and 3 in the other.
            QCOMPARE(view->currentIndex().row(), 2);
            QVERIFY(rows->asString(field).endsWith(QString::number(expected)));
        }
        // Five rows less two removals leaves 3 in the store.
        QCOMPARE(count(f, table), 3);
    }

    void commandsDoNothingOnAnUntouchedNewRowOrAnEmptyList_data()
    {
        // Each command is tried on an appended row that nothing has been typed into, and again on
        // a book list with no rows.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("emptyList");
        QTest::newRow("Arşive Gönder, new row") << "ArsiveGonder" << false;
        QTest::newRow("Kayıt Sil, new row") << "KayitSil" << false;
        QTest::newRow("Arşive Gönder, empty list") << "ArsiveGonder" << true;
        QTest::newRow("Kayıt Sil, empty list") << "KayitSil" << true;
    }
    void commandsDoNothingOnAnUntouchedNewRowOrAnEmptyList()
    {
        QFETCH(QString, command);
        QFETCH(bool, emptyList);
        test::AppFixture f;
        if (!emptyList) {
            test::insertBook(f.window().data().connection(), "Liste", test::fullBook(1));
            test::insertBook(f.window().data().connection(), "Liste", test::fullBook(2));
        }
        f.start();
        f.window().BtnMenu1Click();
        Dataset &query1 = f.window().data().query1();
        if (!emptyList)
            query1.append(); // as "Yeni Kayıt Ekle" leaves it, before anything is typed
        // A Yes is queued so that any question that did come up would be answered and acted on;
        // the empty list of shown dialogs proves that none was asked.
        f.dialogs().answer(QMessageBox::Yes);
        f.window().command(command)->trigger();
        QCOMPARE(f.dialogs().shown().size(), 0);
        QCOMPARE(count(f, "Liste"), emptyList ? 0 : 2);
        QCOMPARE(count(f, "Zayi"), 0);
        // The untouched appended row is dropped rather than written: the state is back to Browse
        // and the count stays at 2.
        QCOMPARE(query1.state(), Dataset::State::Browse);
        QCOMPARE(query1.recordCount(), emptyList ? 0 : 2);
    }

    void commandSettlesATypedNewRowFirst()
    {
        test::AppFixture f;
        test::insertBook(f.window().data().connection(), "Liste", test::fullBook(1));
        f.start();
        f.window().BtnMenu1Click();
        Dataset &query1 = f.window().data().query1();
        // Unlike the test above, values are typed into the appended row, so the command has to
        // post it before acting.
        query1.append();
        query1.setValue("DemirbasNo", "0009");
        query1.setValue("KitapAdi", "Yeni Kitap");
        // The question names the row the command acts on: the new book, written first.
        f.dialogs().answer(QMessageBox::Yes);
        f.window().command("ArsiveGonder")->trigger();
        // The question names the new title, so the row is written first and becomes the row being
        // archived; Liste keeps only Kitap 1.
        QCOMPARE(f.dialogs().lastText(),
            QStringLiteral("'Yeni Kitap' adlı kitap Arşive gönderilsin mi?"));
        QCOMPARE(f.window().data().connection().scalar("SELECT KitapAdi FROM Zayi").toString(),
            QStringLiteral("Yeni Kitap"));
        QCOMPARE(f.window().data().connection().scalar("SELECT KitapAdi FROM Liste").toString(),
            QStringLiteral("Kitap 1"));
    }

    void integerBoxesShowWhatTheRowHolds_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        // Typed input arrives key by key over the selected text; pasted input replaces it all at
        // once.
        QTest::addColumn<bool>("paste"); // else typed key by key over the selected text
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown"); // also what the row holds and what is stored
        struct Box
        {
            const char *window;
            const char *name;
            const char *field;
            // The value the fixture rows give this field, which a rejected paste must leave in
            // place.
            const char *before; // the value the row holds at first
        };
        const Box boxes[] = { { "TForm2", "pagesEdit", "Sayfa", "101" },
            { "TForm2", "volumesEdit", "CiltSayisi", "1" }, { "TForm2", "copiesEdit", "Adet", "2" },
            { "TForm2", "yearEdit", "BasimYili", "1991" },
            { "TForm5", "memberNumberEdit", "UyeNo", "1" },
            { "Panel1", "readingPages", "Sayfa", "10" } };
        for (const Box &b : boxes) {
            const auto row
                = [&](const char *what, bool paste, const QString &input, const QString &shown) {
                      QTest::addRow("%s %s, %s", b.window, b.name, what)
                          << b.window << b.name << b.field << paste << input << shown;
                  };
            // Typing keeps at most ten digits, so the eleventh key is dropped, and a typed minus
            // is ignored, which leaves 5 from "-5".
            row("eleven digits typed", false, "12345678901", "1234567890");
            row("minus typed", false, "-5", "5");
            // A paste that is not a plain number in range is rejected whole, so the earlier value
            // stays on screen, in the row and in the store; only 42 gets through.
            row("letters pasted", true, "abc", b.before);
            row("too large pasted", true, "99999999999", b.before);
            row("negative pasted", true, "-5", b.before);
            row("number pasted", true, "42", "42");
        }
    }
    void integerBoxesShowWhatTheRowHolds()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        test::AppFixture f;
        Connection &db = f.window().data().connection();
        test::insertBook(db, "Liste", test::fullBook(1));
        db.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Ali')");
        db.exec("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, Sayfa) "
                "VALUES (1, 'Ali', 'Kitap', 10)");
        f.start();
        Dataset *rows = nullptr;
        QString table;
        // Each window is reached the way a user would: the book editor by KaydiDuzenle, the member
        // editor by double-clicking the member grid, the reading panel by Button9 and then typing
        // student number 1 into Edit9.
        if (window == "TForm2") {
            f.window().BtnMenu1Click();
            f.window().command("KaydiDuzenle")->trigger();
            rows = &f.window().data().query1();
            table = "Liste";
        } else if (window == "TForm5") {
            f.window().BtnMenu5Click();
            f.window().findChild<MembersPage *>()->DBGrid6DblClick();
            rows = &f.window().data().qUye();
            table = "Uyeler";
        } else {
            f.window().BtnMenu4Click();
            f.window().findChild<StatisticsPage *>()->Button9Click();
            QTest::keyClicks(f.find<QLineEdit>("Edit9"), "1");
            rows = &f.window().data().qOkuma();
            table = "OkumaSayisi";
        }
        auto *edit = f.window().findChild<DBEdit *>(box);
        QVERIFY(edit && edit->isVisible());
        edit->setFocus();
        // Selecting everything first makes the typed keys or the paste replace the old value
        // instead of adding to it.
        edit->selectAll();
        if (paste) {
            QApplication::clipboard()->setText(input);
            edit->paste();
        } else {
            QTest::keyClicks(edit, input);
        }
        // Lets the box pass its text to the dataset before the three places are compared.
        QCoreApplication::processEvents();
        QCOMPARE(edit->text(), shown);
        // The value reaches the dataset field at once, and checkBrowseMode then posts it, so the
        // stored column must hold the same text.
        QCOMPARE(rows->asString(field), shown);
        rows->checkBrowseMode();
        QCOMPARE(db.scalar(QString("SELECT %1 FROM %2").arg(field, table)).toString(), shown);
    }

    void archiveCommandsReachTheArchivePage()
    {
        test::AppFixture f;
        test::insertBook(f.window().data().connection(), "Zayi", test::fullBook(3));
        f.start();
        f.window().BtnMenu2Click();
        // Label5 shows the number of archived books once the archive page is open.
        QCOMPARE(f.find<QLabel>("Label5")->text(), QStringLiteral("1"));
        f.dialogs().answer(QMessageBox::Yes);
        // Restoring moves the book back: Zayi goes to 0 and Liste to 1.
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
        // The menu entry opens the loans panel, fills its count label from the single loan and
        // moves TabSet2 back to its first tab.
        QVERIFY(f.window().page("Panel49")->isVisible());
        QCOMPARE(f.find<QLabel>("Label43")->text(), QStringLiteral("1"));
        QVERIFY(f.find<QPushButton>("Button8")->isEnabled());
        QCOMPARE(f.find<QTabBar>("TabSet2")->currentIndex(), 0);

        f.dialogs().answer(QMessageBox::Yes);
        // Sending a loan to the archive moves it to Zayi and adds no row to OkumaSayisi.
        f.window().command("UyeArsiv1")->trigger();
        QCOMPARE(count(f, "Odunc"), 0);
        QCOMPARE(count(f, "Zayi"), 1);
        QCOMPARE(count(f, "OkumaSayisi"), 0);
    }
};

BELVIRA_APP_TEST_MAIN(TestPageWiring)
#include "test_pagewiring.moc"
