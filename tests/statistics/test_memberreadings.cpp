/*
 * Tests the one-member sub-page reached by Button9. Typing a student number into Edit9 filters the
 * shared qOkuma dataset, fills the count labels, the member name and the readings grid, and
 * enables the copy buttons. Each test seeds readings and members through the fixture, opens the
 * page, then drives it with keys and clicks, calling updateIdleState where the main window's idle
 * pass would run. A row click in the member grid SrDBGrid4 sets the number, the readings grid
 * SrDBGrid2 sorts by its titles, and edits in the reading fields are written when another sub-page
 * is opened.
 */
#include "connection.h"
#include "dataset.h"
#include "datasetmodel.h"
#include "srdbgrid.h"
#include "statisticsfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace belvira;
using namespace belvira::test;

/** One member's readings: the student-number filter, the member list, the reading fields. */
class TestMemberReadings : public QObject, private StatisticsFixture
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before and cleanup after every test function, so each test gets a new
    // temporary database and page.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void memberNumberFiltersAndCounts()
    {
        // Member 12 has three of the four readings and member 7 has one, so filtering on 12 must
        // give 3, not 4.
        addReadings({ { 12, "Ayşe Kaya", "Sabah", QDate(2026, 1, 5) },
            { 7, "Ali Veli", "Gece", QDate(2026, 1, 6) },
            { 12, "Ayşe Kaya", "Akşam", QDate(2026, 1, 7) },
            { 12, "Ayşe Kaya", "Öğle", QDate(2026, 1, 8) } });
        openPage();
        click("Button9");
        QLineEdit *number = child<QLineEdit>("Edit9");
        QCOMPARE(number->text(), QString());
        // Entering the sub-page leaves the number empty and the readings dataset closed until a
        // number is typed.
        QVERIFY(!m_data->qOkuma().isActive());

        QTest::keyClicks(number, "12");
        m_page->updateIdleState();
        Dataset &readings = m_data->qOkuma();
        QVERIFY(readings.filtered());
        // The typed number becomes a plain equality filter on OgrenciNo.
        QCOMPARE(readings.filter(), QString("OgrenciNo = 12"));
        QCOMPARE(child<QLabel>("Label47")->text(), QString("3"));
        QCOMPARE(child<QLabel>("Label39")->text(), QString("Kitap Okudu."));
        QCOMPARE(child<QLabel>("stripMemberName")->text(), QString("Ayşe Kaya"));
        QCOMPARE(child<SrDBGrid>("SrDBGrid2")->datasetModel()->rowCount(), 3);
        QVERIFY(child<QToolButton>("SpeedButton5")->isEnabled());
        QVERIFY(child<QToolButton>("SpeedButton7")->isEnabled());

        // A number nobody has: no rows, and the idle pass empties the count labels.
        QTest::keyClick(number, Qt::Key_Backspace);
        QTest::keyClick(number, Qt::Key_Backspace);
        QTest::keyClicks(number, "99");
        // Right after typing, Label47 shows "0" for the empty result; only the idle pass blanks
        // the labels and disables both copy buttons, which need a current record.
        QCOMPARE(child<QLabel>("Label47")->text(), QString("0"));
        m_page->updateIdleState();
        QCOMPARE(child<QLabel>("Label47")->text(), QString());
        QCOMPARE(child<QLabel>("Label39")->text(), QString());
        QVERIFY(!child<QToolButton>("SpeedButton5")->isEnabled());
        QVERIFY(!child<QToolButton>("SpeedButton7")->isEnabled());

        // "X" empties the number and closes the list.
        QTest::keyClicks(number, "7");
        click("SpeedButton4");
        QCOMPARE(number->text(), QString());
        QVERIFY(!readings.isActive());
        QCOMPARE(child<QLabel>("Label47")->text(), QString());
    }

    void clearingTheMemberClearsTheListsFilter()
    {
        addReadings({ { 12, "Ayşe Kaya", "Sabah", QDate(2026, 1, 5) },
            { 7, "Ali Veli", "Gece", QDate(2026, 1, 6) } });
        openPage();
        click("Button9");
        QTest::keyClicks(child<QLineEdit>("Edit9"), "12");
        Dataset &readings = m_data->qOkuma();
        QVERIFY(readings.filtered());
        click("SpeedButton4");
        // The member is cleared: whatever reads the list next sees every record.
        QVERIFY(!readings.filtered());
        QCOMPARE(readings.filter(), QString());
        // Clearing the member closes the dataset, so it is reopened here; a count of 2 covers both
        // members' readings, showing that no filter is left.
        readings.open();
        QCOMPARE(readings.recordCount(), 2);
    }

    void memberListClickShowsThatMemberByDate()
    {
        addMember(3, "Can Er");
        addMember(7, "Ali Veli");
        addMember(12, "Ayşe Kaya");
        addReadings({ { 7, "Ali Veli", "Gece", QDate(2026, 3, 1) },
            { 12, "Ayşe Kaya", "Sabah", QDate(2026, 1, 5) },
            { 7, "Ali Veli", "Deniz", QDate(2026, 1, 2) },
            { 7, "Ali Veli", "Bulut", QDate(2026, 2, 9) } });
        openPage();
        click("Button9");
        auto *members = child<SrDBGrid>("SrDBGrid4");
        // Members are listed as number|name, in the order 3, 7, 12.
        QCOMPARE(shownRows(members), (QStringList { "3|Can Er", "7|Ali Veli", "12|Ayşe Kaya" }));

        // Row 1 is member 7, whose three readings come out earliest first whatever their insertion
        // order; pages are 100 plus the title length, so Gece shows 104.
        clickRow(members, 1);
        QCOMPARE(child<QLineEdit>("Edit9")->text(), QString("7"));
        QCOMPARE(child<QLabel>("Label47")->text(), QString("3"));
        QCOMPARE(child<QLabel>("Label39")->text(), QString("Kitap Okudu."));
        Dataset &readings = m_data->qOkuma();
        // The SQL orders by Tarih, and the member is applied as a filter on top of it rather than
        // inside the SQL.
        QCOMPARE(readings.sql(), QStringList { "SELECT * FROM OkumaSayisi Order By Tarih" });
        QVERIFY(readings.filtered());
        QCOMPARE(shownRows(child<SrDBGrid>("SrDBGrid2")),
            (QStringList {
                "Deniz|02.01.2026|105", "Bulut|09.02.2026|105", "Gece|01.03.2026|104" }));

        // Another member: still by date, now that member's books.
        clickRow(members, 2);
        QCOMPARE(child<QLineEdit>("Edit9")->text(), QString("12"));
        QCOMPARE(child<QLabel>("Label47")->text(), QString("1"));
        QCOMPARE(shownRows(child<SrDBGrid>("SrDBGrid2")), QStringList { "Sabah|05.01.2026|105" });
    }

    void memberGridsShareOneSortMemory()
    {
        addMember(3, "Can Er");
        addMember(7, "Ali Veli");
        addReadings(threeReadings);
        openPage();
        click("Button9");
        // Number 1 picks member "A" from threeReadings, who has two readings for the date sort to
        // reorder.
        QTest::keyClicks(child<QLineEdit>("Edit9"), "1");
        auto *readingsGrid = child<SrDBGrid>("SrDBGrid2");
        auto *members = child<SrDBGrid>("SrDBGrid4");
        // Column 1 holds the names, so Ali Veli comes before Can Er; the bold title marks the
        // sorted column.
        clickTitle(members, 1);
        QCOMPARE(shownRows(members), (QStringList { "7|Ali Veli", "3|Can Er" }));
        QVERIFY(members->datasetModel()->isTitleBold(1));
        // A first click on the date title sorts ascending and a second click reverses it, as the
        // dataset's sort string shows.
        clickTitle(readingsGrid, 1);
        QCOMPARE(m_data->qOkuma().sort(), QString("Tarih ASC"));
        QVERIFY(readingsGrid->datasetModel()->isTitleBold(1));
        clickTitle(readingsGrid, 1);
        QCOMPARE(m_data->qOkuma().sort(), QString("Tarih DESC"));
    }

    void readingFieldsEditAndCopy()
    {
        addReadings(threeReadings);
        openPage();
        click("Button9");
        // Member 2 has the single reading Akşam, so the fields show that record.
        QTest::keyClicks(child<QLineEdit>("Edit9"), "2");
        m_page->updateIdleState(); // the copy buttons light up once there is a record
        auto *title = child<QLineEdit>("readingTitle");
        auto *kind = child<QLineEdit>("readingKind");
        auto *pages = child<QLineEdit>("readingPages");
        QCOMPARE(title->text(), QString("Akşam"));
        QVERIFY(kind->isReadOnly());
        QCOMPARE(kind->text(), QString("Roman"));

        // SpeedButton5 copies the title and SpeedButton7 copies the page count, which is 105 for
        // the five-letter title.
        click("SpeedButton5");
        QCOMPARE(QApplication::clipboard()->text(), QString("Akşam"));
        click("SpeedButton7");
        QCOMPARE(QApplication::clipboard()->text(), pages->text());

        // A corrected title and page count reach the reading record; leaving the sub-page
        // writes them.
        title->selectAll();
        // typeText is used because the title holds letters outside Latin-1; keyClicks is enough
        // for the digits below.
        typeText(title, "Akşam Yıldızı");
        pages->selectAll();
        QTest::keyClicks(pages, "240");
        // Opening another sub-page writes the edited title and page count to the reading record
        // before it switches.
        click("Button3");
        QSqlQuery row = m_data->connection().query(
            "SELECT KitapAdi, Sayfa FROM OkumaSayisi WHERE OgrenciNo = 2");
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QString("Akşam Yıldızı"));
        QCOMPARE(row.value(1).toInt(), 240);
    }
};

// QTEST_MAIN provides the QApplication that the widgets and the clipboard need; the moc include is
// required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMemberReadings)
#include "test_memberreadings.moc"
