/*
 * Tests the statistics page as a whole. It covers which sub-page each button opens, the hidden
 * reading-list button and its access code, the reader and book count lists with their limits and
 * bar charts, the digits-only fields, deleting from the reading list, and the print buttons. Each
 * test seeds rows through the fixture before openPage, then compares what grids show through
 * shownRows and what charts hold and draw through barTexts and drawnBars. Dialogs are scripted, so
 * beeps, messages and Yes or No answers are read from and set on m_dialogs. Several checks depend
 * on Turkish collation and case folding of names.
 */
#include "circulation.h"
#include "connection.h"
#include "dataset.h"
#include "datasetmodel.h"
#include "dialect.h"
#include "digitsonlyfilter.h"
#include "readinglistpanel.h"
#include "srdbgrid.h"
#include "statisticsfixture.h"
#include "testdata.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

/** The statistics page, its counts and charts, and the full reading list. */
class TestStatisticsPage : public QObject, private StatisticsFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Each test function gets a fresh fixture, so no test sees another's rows, page state or
    // clipboard.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void startsWithNoSubPageAndReadingListHidden()
    {
        addReadings(threeReadings);
        openPage();
        // The page itself is Panel12, and Panel19 is visible once it is opened, while all four
        // sub-pages stay hidden and Button6 waits for the access code.
        QCOMPARE(m_page->objectName(), QString("Panel12"));
        QVERIFY(child<QWidget>("Panel19")->isVisible());
        QCOMPARE(visibleSubPages(), QStringList());
        QVERIFY(child<QPushButton>("Button6")->isHidden());
        // QVERIFY2 names the first button found disabled.
        for (const char *name : { "Button3", "Button5", "Button9" })
            QVERIFY2(child<QPushButton>(name)->isEnabled(), name);
    }

    // Each row pairs a sub-page button with the panel it must show.
    void buttonsOpenTheirSubPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panel");
        QTest::newRow("readers") << "Button3"
                                 << "Panel20";
        QTest::newRow("books") << "Button5"
                               << "Panel22";
        QTest::newRow("reading list") << "Button6"
                                      << "Panel23";
        QTest::newRow("one member") << "Button9"
                                    << "Panel1";
    }
    void buttonsOpenTheirSubPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        addReadings(threeReadings);
        openPage();
        // The access code is typed first so that Button6 is shown and the reading-list row can
        // click it; the idle pass applies the code.
        QTest::keyClicks(child<QLineEdit>("Edit13"), StatisticsPage::accessCode());
        m_page->updateIdleState();
        click("Button3"); // another sub-page first: the new one must replace it
        click(button.toLatin1());
        QCOMPARE(visibleSubPages(), QStringList { panel });
        // Only the button of the open sub-page is disabled: in the books row Button5 is off while
        // Button3, Button6 and Button9 are on.
        for (const char *other : { "Button3", "Button5", "Button6", "Button9" })
            QCOMPARE(child<QPushButton>(other)->isEnabled(), button != QLatin1String(other));

        // Opening the page again hides every sub-page.
        m_page->activate();
        // The idle pass after activate re-enables the button that opened the sub-page.
        m_page->updateIdleState();
        QCOMPARE(visibleSubPages(), QStringList());
        QVERIFY(child<QPushButton>(button.toLatin1())->isEnabled());
    }

    // The button shows only for the exact code: another digit, or the code typed twice, leaves it
    // hidden.
    void accessCodeShowsReadingListButton_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("the code") << StatisticsPage::accessCode() << true;
        QTest::newRow("another digit") << "3" << false;
        QTest::newRow("the code twice") << StatisticsPage::accessCode().repeated(2) << false;
    }
    void accessCodeShowsReadingListButton()
    {
        QFETCH(QString, typed);
        QFETCH(bool, shown);
        openPage();
        QLineEdit *code = child<QLineEdit>("Edit13");
        QVERIFY(!code->hasFrame());
        QCOMPARE(code->palette().color(QPalette::Text), QColor(192, 192, 192));
        // An empty typed string is a valid row: keyClicks sends nothing, and the button stays
        // hidden.
        QTest::keyClicks(code, typed);
        m_page->updateIdleState();
        QCOMPARE(child<QPushButton>("Button6")->isVisible(), shown);
        // Taking the code away hides the button again.
        code->clear();
        // After the field is cleared, an idle pass is enough to hide the button again.
        m_page->updateIdleState();
        QVERIFY(child<QPushButton>("Button6")->isHidden());
    }

    // The rows cover both count lists. The limit is a minimum count, so with readers A 2 and B 1 a
    // limit of 2 keeps A, a limit of 3 keeps nothing, and an empty field lists all.
    void countsFollowTheLimit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QStringList>("rows"); // as the grid shows them, sorted
        QTest::addColumn<QStringList>("bars"); // top bar first
        QTest::newRow("readers, no limit")
            << "Button3"
            << "Edit6"
            << "DBGrid2"
            << "ReadersChart"
            << "" << QStringList { "A|2", "B|1" } << QStringList { "A 2", "B 1" };
        QTest::newRow("readers, at least 1")
            << "Button3"
            << "Edit6"
            << "DBGrid2"
            << "ReadersChart"
            << "1" << QStringList { "A|2", "B|1" } << QStringList { "A 2", "B 1" };
        QTest::newRow("readers, at least 2")
            << "Button3"
            << "Edit6"
            << "DBGrid2"
            << "ReadersChart"
            << "2" << QStringList { "A|2" } << QStringList { "A 2" };
        QTest::newRow("readers, at least 3") << "Button3"
                                             << "Edit6"
                                             << "DBGrid2"
                                             << "ReadersChart"
                                             << "3" << QStringList() << QStringList();
        // Grid rows are compared sorted alphabetically, hence Akşam before Sabah, while the bars
        // stay in count order with Sabah first.
        QTest::newRow("books, no limit")
            << "Button5"
            << "Edit8"
            << "DBGrid4"
            << "BooksChart"
            << "" << QStringList { "Akşam|1", "Sabah|2" } << QStringList { "Sabah 2", "Akşam 1" };
        QTest::newRow("books, at least 2")
            << "Button5"
            << "Edit8"
            << "DBGrid4"
            << "BooksChart"
            << "2" << QStringList { "Sabah|2" } << QStringList { "Sabah 2" };
        QTest::newRow("books, at least 10") << "Button5"
                                            << "Edit8"
                                            << "DBGrid4"
                                            << "BooksChart"
                                            << "10" << QStringList() << QStringList();
    }
    void countsFollowTheLimit()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, grid);
        QFETCH(QString, chart);
        QFETCH(QString, limit);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, bars);
        addReadings(threeReadings);
        openPage();
        click(button.toLatin1());
        auto *view = child<SrDBGrid>(grid.toLatin1());
        auto *barChart = child<ReadingChart>(chart.toLatin1());
        QLineEdit *limitEdit = child<QLineEdit>(edit.toLatin1());

        // Typing alone updates the grid and the chart, with no idle pass; an empty limit types
        // nothing.
        QTest::keyClicks(limitEdit, limit);
        QStringList shown = shownRows(view);
        // Sorted, because the grid's own row order is not under test here.
        shown.sort();
        QCOMPARE(shown, rows);
        QCOMPARE(barTexts(barChart->bars()), bars);
        QStringList drawn;
        // The drawn category labels carry a rank, so {"A 2", "B 1"} becomes {"1. A 2", "2. B 1"}.
        for (int i = 0; i < bars.size(); ++i)
            drawn.append(QString::number(i + 1) + ". " + bars.at(i));
        QCOMPARE(drawnBars(barChart), drawn);
        // No beep means the field's filter accepted the digits.
        QCOMPARE(m_dialogs->beeps(), 0);

        // Emptying the field lists every count again, in the chart too.
        while (!limitEdit->text().isEmpty())
            QTest::keyClick(limitEdit, Qt::Key_Backspace);
        // With the field empty, both counts from threeReadings return, in the grid and as two
        // bars.
        QCOMPARE(view->datasetModel()->rowCount(), 2);
        QCOMPARE(barChart->bars().size(), 2);

        // Reopening the page keeps the limit the field shows.
        QTest::keyClicks(limitEdit, limit);
        // After activate, the counts still honour the limit typed before it.
        m_page->activate();
        QCOMPARE(view->datasetModel()->rowCount(), rows.size());
        QCOMPARE(barTexts(barChart->bars()), bars);
    }

    void countTitleSortsHighestFirst()
    {
        addReadings(threeReadings);
        // Member 3 "C" has three readings, so the counts C 3, A 2 and B 1 are all different.
        addReadings({ { 3, "C", "Gece", QDate(2026, 1, 2) }, { 3, "C", "Gece", QDate(2026, 1, 3) },
            { 3, "C", "Sabah", QDate(2026, 1, 4) } });
        openPage();
        click("Button3");
        auto *grid = child<SrDBGrid>("DBGrid2");
        // The first click on the count title sorts highest first and a second click reverses it; a
        // name title starts ascending, and going back to the count column starts highest first
        // again.
        clickTitle(grid, 1);
        QCOMPARE(shownRows(grid), (QStringList { "C|3", "A|2", "B|1" }));
        clickTitle(grid, 1);
        QCOMPARE(shownRows(grid), (QStringList { "B|1", "A|2", "C|3" }));
        clickTitle(grid, 0); // names still start ascending
        QCOMPARE(shownRows(grid), (QStringList { "A|2", "B|1", "C|3" }));
        clickTitle(grid, 1);
        QCOMPARE(shownRows(grid), (QStringList { "C|3", "A|2", "B|1" }));
        // The bold title follows the column that was clicked last.
        QVERIFY(grid->datasetModel()->isTitleBold(1));
        // The chart does not depend on the grid's order.
        QCOMPARE(barTexts(child<ReadingChart>("ReadersChart")->bars()),
            (QStringList { "C 3", "A 2", "B 1" }));
    }

    void chartShowsTheTopTenInTurkishOrder()
    {
        // Twelve members with 1 to 12 readings, and two more with 12: "Çetin" sorts before
        // "Zeynep" in Turkish, though not by code point.
        for (int n = 1; n <= 12; ++n) {
            // Member n gets n readings of one book under a two-digit name, so the counts run from
            // 1 to 12.
            for (int i = 0; i < n; ++i)
                addReading(
                    { n, QString("Üye %1").arg(n, 2, 10, QChar('0')), "Kitap", QDate(2026, 1, 1) });
        }
        // Both extra names share member number 50 yet appear as separate bars, so the counts are
        // taken per name.
        for (const char *name : { "Zeynep", "Çetin" }) {
            for (int i = 0; i < 12; ++i)
                addReading({ 50, name, "Kitap", QDate(2026, 1, 1) });
        }
        openPage();
        click("Button3");
        auto *chart = child<ReadingChart>("ReadersChart");
        // Three names tie at 12 and keep Turkish order, Çetin, Üye 12, Zeynep, since Ç follows C
        // and Ü comes before Z; the next seven counts fill the ten bars and the lower ones are
        // left out.
        QCOMPARE(barTexts(chart->bars()),
            (QStringList { "Çetin 12", "Üye 12 12", "Zeynep 12", "Üye 11 11", "Üye 10 10",
                "Üye 09 9", "Üye 08 8", "Üye 07 7", "Üye 06 6", "Üye 05 5" }));
        // The chart draws exactly MaxBars bars.
        QCOMPARE(drawnBars(chart).size(), ReadingChart::MaxBars);

        // A limit of 11 keeps only the four names with at least 11 readings.
        QTest::keyClicks(child<QLineEdit>("Edit6"), "11");
        QCOMPARE(barTexts(chart->bars()),
            (QStringList { "Çetin 12", "Üye 12 12", "Zeynep 12", "Üye 11 11" }));
    }

    // Each row gives the button that opens a sub-page, that sub-page's digits-only field, and a
    // grid the field filters.
    void digitsOnlyFieldsRefuseOtherText_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("countLabelOrGrid");
        QTest::newRow("limit of readers") << "Button3"
                                          << "Edit6"
                                          << "DBGrid2";
        QTest::newRow("limit of books") << "Button5"
                                        << "Edit8"
                                        << "DBGrid4";
        QTest::newRow("student number") << "Button9"
                                        << "Edit9"
                                        << "SrDBGrid2";
    }
    void digitsOnlyFieldsRefuseOtherText()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, countLabelOrGrid);
        addReadings(threeReadings);
        openPage();
        click(button.toLatin1());
        QLineEdit *field = child<QLineEdit>(edit.toLatin1());
        auto *grid = child<SrDBGrid>(countLabelOrGrid.toLatin1());

        // A valid digit comes first so that there are rows to compare against later.
        QTest::keyClicks(field, "1");
        const QStringList before = shownRows(grid);
        QVERIFY(!before.isEmpty());
        QCOMPARE(m_dialogs->beeps(), 0);

        // A typed letter is dropped, beeps once, and shows the refusal text through the scripted
        // dialogs.
        QTest::keyClicks(field, "a");
        QCOMPARE(field->text(), QString("1"));
        QCOMPARE(m_dialogs->beeps(), 1);
        QCOMPARE(m_dialogs->texts(), QStringList { DigitsOnlyFilter::refusalText() });

        // Pasted text bypasses the keys: it is refused the same way and never reaches the list.
        QApplication::clipboard()->setText("2x");
        // The cursor moves to the end without selecting, so the paste is appended after "1".
        field->end(false);
        field->paste();
        // Pending events are processed before the checks.
        QCoreApplication::processEvents();
        // The whole pasted "2x" is refused, its digit included, and the grid rows stay as they
        // were.
        QCOMPARE(field->text(), QString("1"));
        QCOMPARE(m_dialogs->beeps(), 2);
        QCOMPARE(m_dialogs->texts(), QStringList(2, DigitsOnlyFilter::refusalText()));
        QCOMPARE(shownRows(grid), before);

        // Enter passes without a word.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(m_dialogs->beeps(), 2);
        QCOMPARE(m_dialogs->texts().size(), 2);
        QCOMPARE(field->text(), QString("1"));

        // Digits alone, but more than a number holds: the message says the number is too large.
        QTest::keyClicks(field, "000000000");
        // Nine more zeros make 1000000000, which is accepted without a beep.
        QCOMPARE(field->text(), QString("1000000000"));
        QCOMPARE(m_dialogs->beeps(), 2);
        field->selectAll();
        QTest::keyClicks(field, "3000000000");
        // Typed over the selection, 3000000000 fails only at its last digit: the field keeps
        // 300000000, and the message is the too-large text rather than the refusal.
        QCOMPARE(field->text(), QString("300000000"));
        QCOMPARE(m_dialogs->beeps(), 3);
        QCOMPARE(m_dialogs->texts().last(), DigitsOnlyFilter::tooLargeText());
        QApplication::clipboard()->setText("99999999999");
        field->selectAll();
        // A too-large paste over the whole selection is refused as a whole, so the previous value
        // stays.
        field->paste();
        QCoreApplication::processEvents();
        QCOMPARE(field->text(), QString("300000000"));
        QCOMPARE(m_dialogs->texts().last(), DigitsOnlyFilter::tooLargeText());
    }

    void deletingAReadingTouchesOnlyReadings()
    {
        // A book, a loan and two members are added so that the test can show the deletion leaves
        // those tables alone.
        addReadings(threeReadings);
        addMember(1, "A");
        addMember(2, "B");
        test::insertBook(m_data->connection(), "Liste", test::fullBook(1));
        QVariantMap loan = test::fullBook(2);
        loan.insert("OgrenciNo", 1);
        loan.insert("OgrenciAdi", "A");
        test::insertBook(m_data->connection(), "Odunc", loan);
        openPage();
        // Button6 can be clicked only after the access code and an idle pass.
        QTest::keyClicks(child<QLineEdit>("Edit13"), StatisticsPage::accessCode());
        m_page->updateIdleState();
        click("Button6");
        // Label45 counts the list's three readings.
        QCOMPARE(child<QLabel>("Label45")->text(), QString("3"));
        QVERIFY(child<QPushButton>("BitBtn4")->isEnabled());
        QCOMPARE(shownRows(child<SrDBGrid>("SrDBGrid3")),
            (QStringList { "1|A|Sabah", "1|A|Sabah", "2|B|Akşam" }));

        // Row 2 is member 2's reading, because the list is ordered by member number.
        clickRow(child<SrDBGrid>("SrDBGrid3"), 2);
        // The answer is scripted before the click, which asks exactly one question; No leaves all
        // three rows.
        m_dialogs->answer(QMessageBox::No);
        click("BitBtn4");
        QCOMPARE(m_dialogs->shown().size(), 1);
        const auto asked = m_dialogs->shown().first();
        QCOMPARE(asked.text,
            QString("Seçili kaydın silinmesi sadece istatistik sonuçlarını etkileyecektir "
                    "!\r\rOnaylıyor musunuz?"));
        QCOMPARE(asked.icon, Dialogs::Icon::Information);
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(count("OkumaSayisi"), 3);

        // Yes deletes only the selected row: B's reading goes, the book, loan and member rows
        // remain, and Label45 drops to 2.
        m_dialogs->answer(QMessageBox::Yes);
        click("BitBtn4");
        QCOMPARE(count("OkumaSayisi"), 2);
        QCOMPARE(m_data->connection()
                     .scalar("SELECT COUNT(*) FROM OkumaSayisi WHERE "
                             "OgrenciAdi = 'B'")
                     .toInt(),
            0);
        QCOMPARE(count("Liste"), 1);
        QCOMPARE(count("Odunc"), 1);
        QCOMPARE(count("Uyeler"), 2);
        QCOMPARE(child<QLabel>("Label45")->text(), QString("2"));

        // The counts see the deletion at once, without leaving the page.
        click("Button3");
        QCOMPARE(shownRows(child<SrDBGrid>("DBGrid2")), QStringList { "A|2" });
        click("Button5");
        QCOMPARE(shownRows(child<SrDBGrid>("DBGrid4")), QStringList { "Sabah|2" });
    }

    // Names and titles in mixed letter case, including the Turkish dotted and dotless I, must each
    // group into one row.
    void namesInAnotherLetterCaseCountOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("readers") << "Button3"
                                 << "DBGrid2" << QStringList { "Ayşe Kaya|3", "Işık Er|2" };
        QTest::newRow("books") << "Button5"
                               << "DBGrid4" << QStringList { "Çalıkuşu|4", "İnce Memed|1" };
    }
    void namesInAnotherLetterCaseCountOnce()
    {
        QFETCH(QString, button);
        QFETCH(QString, grid);
        QFETCH(QStringList, rows);
        // Reader counts are Ayşe Kaya 3 and Işık Er 2; book counts are Çalıkuşu 4 from all its
        // spellings and İnce Memed 1.
        addReadings({ { 1, "Ayşe Kaya", "Çalıkuşu", QDate(2026, 1, 1) },
            { 1, "AYŞE KAYA", "ÇALIKUŞU", QDate(2026, 1, 2) },
            { 1, "ayşe kaya", "çalıkuşu", QDate(2026, 1, 3) },
            { 2, "Işık Er", "Çalıkuşu", QDate(2026, 1, 4) },
            { 2, "IŞIK ER", "İnce Memed", QDate(2026, 1, 5) } });
        openPage();
        click(button.toLatin1());
        const QStringList shown = shownRows(child<SrDBGrid>(grid.toLatin1()));
        // Which spelling stands for the group is the store's choice; the count is not.
        QCOMPARE(shown.size(), rows.size());
        // Both sides pass through turkishFold, so any representative spelling is accepted while
        // the number of rows must match.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(turkishFold(shown.at(i)), turkishFold(rows.at(i)));
    }

    void countListsStartHighestFirstInTurkishOrder()
    {
        // Each reader gets the next member number and reads their own book as many times as
        // listed, on different days.
        QList<Reading> readings;
        const QList<QPair<QString, int>> readers = { { "İpek", 1 }, { "Zeki", 3 }, { "Ilgın", 1 },
            { "Çağla", 1 }, { "Dilek", 2 }, { "Cem", 1 }, { "Ömer", 1 }, { "Oya", 1 } };
        int member = 1;
        for (const auto &[name, times] : readers) {
            for (int i = 0; i < times; ++i)
                readings.append({ member, name, name + " Kitabı", QDate(2026, 1, 1 + i) });
            ++member;
        }
        addReadings(readings);
        openPage();
        click("Button3");
        QCOMPARE(shownRows(child<SrDBGrid>("DBGrid2")),
            (QStringList {
                "Zeki|3", "Dilek|2", "Cem|1", "Çağla|1", "Ilgın|1", "İpek|1", "Oya|1", "Ömer|1" }));
        click("Button5");
        // Each book has a single reader, so the book list follows the reader order.
        QCOMPARE(shownRows(child<SrDBGrid>("DBGrid4")),
            (QStringList { "Zeki Kitabı|3", "Dilek Kitabı|2", "Cem Kitabı|1", "Çağla Kitabı|1",
                "Ilgın Kitabı|1", "İpek Kitabı|1", "Oya Kitabı|1", "Ömer Kitabı|1" }));
    }

    void printButtonFollowsItsOwnList()
    {
        // A member without readings chosen on the member page leaves the readings filtered to
        // nothing; the count lists still have rows, and their "Yazdır" prints them.
        addReadings(threeReadings);
        // Member 3 has no readings, so typing 3 filters the readings dataset to nothing.
        addMember(3, "C");
        openPage();
        click("Button9");
        QTest::keyClicks(child<QLineEdit>("Edit9"), "3");
        QCOMPARE(m_data->qOkuma().recordCount(), 0);
        click("Button3");
        // The print buttons depend on their own count lists, which still have rows.
        QVERIFY(child<QPushButton>("BtnIst1")->isEnabled());
        click("Button5");
        QVERIFY(child<QPushButton>("BtnIst3")->isEnabled());

        // A limit that leaves the list empty leaves nothing to print.
        QTest::keyClicks(child<QLineEdit>("Edit8"), "5");
        // No book was read 5 times, so qSayi3 is empty and BtnIst3 is disabled; removing the digit
        // lifts the limit and enables it again.
        QCOMPARE(m_data->qSayi3().recordCount(), 0);
        QVERIFY(!child<QPushButton>("BtnIst3")->isEnabled());
        QTest::keyClick(child<QLineEdit>("Edit8"), Qt::Key_Backspace);
        QVERIFY(child<QPushButton>("BtnIst3")->isEnabled());
    }

    void readingListIgnoresTheMemberFilter()
    {
        addReadings(threeReadings);
        openPage();
        click("Button9");
        QTest::keyClicks(child<QLineEdit>("Edit9"), "2");
        QCOMPARE(m_data->qOkuma().recordCount(), 1);
        // Button6Click is called directly, without the access code; it drops the member filter and
        // reloads the list ordered by member number.
        m_page->Button6Click();
        QVERIFY(!m_data->qOkuma().filtered());
        QCOMPARE(
            m_data->qOkuma().sql(), QStringList { "SELECT * FROM OkumaSayisi Order By OgrenciNo" });
        QCOMPARE(child<QLabel>("Label45")->text(), QString("3"));
    }

    // With no readings the list is empty and the delete button is disabled; a direct delete on the
    // closed dataset asks nothing.
    void emptyReadingListCannotDelete()
    {
        openPage();
        m_page->Button6Click();
        QCOMPARE(child<QLabel>("Label45")->text(), QString("0"));
        QVERIFY(!child<QPushButton>("BitBtn4")->isEnabled());
        m_data->qOkuma().close();
        m_page->readingListPanel()->BitBtn4Click(); // nothing to ask about
        QCOMPARE(m_dialogs->shown().size(), 0);
    }

    // kind is the ReadingCount value each print button must send: 0 for readers, 1 for books.
    void printButtonsFollowTheReadings_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("print");
        QTest::addColumn<bool>("withReadings");
        QTest::addColumn<int>("kind");
        QTest::newRow("readers, none") << "Button3"
                                       << "BtnIst1" << false << 0;
        QTest::newRow("readers, some") << "Button3"
                                       << "BtnIst1" << true << 0;
        QTest::newRow("books, none") << "Button5"
                                     << "BtnIst3" << false << 1;
        QTest::newRow("books, some") << "Button5"
                                     << "BtnIst3" << true << 1;
    }
    void printButtonsFollowTheReadings()
    {
        QFETCH(QString, button);
        QFETCH(QString, print);
        QFETCH(bool, withReadings);
        QFETCH(int, kind);
        // Rows without readings only check that the print button is disabled.
        if (withReadings)
            addReadings(threeReadings);
        openPage();
        click(button.toLatin1());
        auto *printButton = child<QPushButton>(print.toLatin1());
        QCOMPARE(printButton->isEnabled(), withReadings);
        QCOMPARE(printButton->text(), QString("Yazdır"));
        if (!withReadings)
            return;
        // The spy records printRequested; one emission carrying the list's kind is expected.
        QSignalSpy printed(m_page.get(), &StatisticsPage::printRequested);
        click(print.toLatin1());
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().first().value<ReadingCount>(), ReadingCount(kind));
    }

    void returnedBookIsCountedAfterReopening()
    {
        addReadings(threeReadings);
        // A loan of book 5 to member 2 is not a reading yet, so B still counts 1.
        QVariantMap loan = test::fullBook(5);
        loan.insert("OgrenciNo", 2);
        loan.insert("OgrenciAdi", "B");
        test::insertBook(m_data->connection(), "Odunc", loan);
        openPage();
        click("Button3");
        QCOMPARE(shownRows(child<SrDBGrid>("DBGrid2")), (QStringList { "A|2", "B|1" }));

        // The current record is placed on the first and only loan before takeBack.
        m_data->qOdunc().first();
        circulation::takeBack(*m_data, QDate(2026, 3, 20));
        // Once the book is returned, the counts after activate give B 2, and the book list gains
        // the returned title.
        m_page->activate();
        click("Button3");
        QCOMPARE(shownRows(child<SrDBGrid>("DBGrid2")), (QStringList { "A|2", "B|2" }));
        QCOMPARE(
            barTexts(child<ReadingChart>("ReadersChart")->bars()), (QStringList { "A 2", "B 2" }));
        click("Button5");
        QStringList books = shownRows(child<SrDBGrid>("DBGrid4"));
        books.sort();
        QCOMPARE(books, (QStringList { "Akşam|1", "Kitap 5|1", "Sabah|2" }));
    }

    // Titles are compared exactly, leading spaces included; the two count grids share one
    // selected-text colour, and the other three grids share another.
    void gridsHaveTheirColumnsAndColours_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QColor>("selectedText");
        QTest::newRow("DBGrid2") << "DBGrid2"
                                 << QStringList { " Adı Soyadı", "Okuduğu Kitap Sayısı" }
                                 << QColor(0, 255, 0);
        QTest::newRow("DBGrid4") << "DBGrid4"
                                 << QStringList { " Okunan Kitabın Adı", "Okunma Sayısı" }
                                 << QColor(0, 255, 0);
        QTest::newRow("SrDBGrid3")
            << "SrDBGrid3" << QStringList { "Üye No", " Adı Soyadı", " Kitap Adı" }
            << QColor(255, 255, 0);
        QTest::newRow("SrDBGrid2")
            << "SrDBGrid2" << QStringList { "  Kitap Adı", " Tarih", "Sayfa" }
            << QColor(255, 255, 0);
        QTest::newRow("SrDBGrid4")
            << "SrDBGrid4" << QStringList { "Üye No", " Üye Adı" } << QColor(255, 255, 0);
    }
    // There is no openPage call: the page built in setUp already has its columns and colours.
    void gridsHaveTheirColumnsAndColours()
    {
        QFETCH(QString, grid);
        QFETCH(QStringList, titles);
        QFETCH(QColor, selectedText);
        auto *view = child<SrDBGrid>(grid.toLatin1());
        QStringList shown;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            shown.append(view->model()->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(shown, titles);
        QCOMPARE(view->color(), QColor(214, 223, 247));
        QCOMPARE(view->colorAlternative(), QColor(227, 234, 249));
        QCOMPARE(view->colorSelect(), QColor(Qt::black));
        QCOMPARE(view->colorSelectText(), selectedText);
    }
};

// QTEST_MAIN provides the QApplication; the moc include is needed for the Q_OBJECT class declared
// in this file.
QTEST_MAIN(TestStatisticsPage)
#include "test_statisticspage.moc"
