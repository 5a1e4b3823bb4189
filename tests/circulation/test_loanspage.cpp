/*
 * Tests the loans page's grid of Odunc rows. It checks the column titles and alignments, the
 * overdue text and red text colour, the painted selected row, the due-date filter that Button7
 * toggles, refused dates, the count label and button states, sorting by title click, and the
 * archive button wired to the UyeArsiv1 action. LoansSetup writes loans into the fixture first;
 * create() then opens the shared data, builds and shows the page, connects UyeArsiv1 the way the
 * main window does, and calls activateFromMenu. Loans added after create() are counted only once
 * activate() or activateFromMenu() runs again.
 */
#include "archivecommands.h"
#include "circulation.h"
#include "dataset.h"
#include "lendingfixture.h"
#include "librarydata.h"
#include "loanspage.h"
#include "scripteddialogs.h"
#include "srdbgrid.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

using namespace belvira;

namespace {
/** The loans page over loans written by the test, wired to UyeArsiv1 as the main window does. */
struct LoansSetup
{
    // Members are destroyed in reverse order, so uyeArsiv1 goes first, then the page, and only
    // after it the dialogs and the fixture whose data the page reads.
    test::LendingFixture fixture;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<LoansPage> page;
    QAction uyeArsiv1;

    /** A loan of book n to member n, due on due. */
    void addLoan(int n, const QDate &due)
    {
        // Book n is lent to member n, named "Üye n", 15 days before its due date.
        fixture.addLoan(n, n, QString("Üye %1").arg(n), due.addDays(-15), due);
    }
    // Call create() after the addLoan calls, since the page counts and shows the loans when it is
    // activated.
    void create()
    {
        fixture.openShared();
        page = std::make_unique<LoansPage>(fixture.data());
        uyeArsiv1.setObjectName("UyeArsiv1");
        // Triggering the action runs UyeArsiv1Execute on the shared data with the page.
        // setCommands lets the page find the action by the name UyeArsiv1 and returns nullptr for
        // any other name.
        QObject::connect(&uyeArsiv1, &QAction::triggered, page.get(),
            [this] { archivecommands::UyeArsiv1Execute(fixture.data(), page.get()); });
        page->setCommands(
            [this](const QString &name) { return name == "UyeArsiv1" ? &uyeArsiv1 : nullptr; });
        page->resize(1000, 400);
        page->show();
        // A page that was never exposed only logs a warning, so the checks that follow still run.
        if (!QTest::qWaitForWindowExposed(page.get()))
            qWarning("the loans page was not exposed");
        // The menu path also enables Button8 and resets Notebook2 and TabSet2 to their first page
        // (see countsAndButtonsWhenShown).
        page->activateFromMenu();
    }
    SrDBGrid *grid() const { return page->findChild<SrDBGrid *>("DBGrid5"); }
    QLineEdit *date() const { return page->findChild<QLineEdit *>("MaskEdit1"); }
    QPushButton *button(const char *name) const { return page->findChild<QPushButton *>(name); }
    QString count() const { return page->findChild<QLabel *>("Label43")->text(); }
    Dataset &loans() { return fixture.data().qOdunc(); }
    // The edit is cleared and the caret put at 0 so the digits fill the mask from its start, and
    // the mask adds the dots: "01032026" displays as "01.03.2026".
    void typeDate(const QString &digits)
    {
        date()->setFocus();
        date()->clear();
        date()->setCursorPosition(0);
        QTest::keyClicks(date(), digits);
    }
    /** The colour the grid paints at the inner bottom-right corner of a cell. */
    QColor paintedBackground(int row, int column)
    {
        // The colour is read from the grabbed viewport, so it is the colour actually painted
        // rather than model data, sampled 2 pixels inside the cell's bottom-right corner to stay
        // off its edge.
        const QImage image = grid()->viewport()->grab().toImage();
        const QRect cell = grid()->visualRect(grid()->model()->index(row, column));
        return image.pixelColor(cell.bottomRight() - QPoint(2, 2));
    }
};
} // namespace

class TestLoansPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The grid has seven columns. The two date columns and the overdue column have centred titles
    // and the member name is left aligned. An empty date mask displays as "  .  .    ".
    void columnsTitlesAndAlignments()
    {
        LoansSetup s;
        s.create();
        QAbstractItemModel *model = s.grid()->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles,
            QStringList({ "D.Baş No", "Kitap Adı", "Aldığı Tarih", "İade Edeceği T.", "Gecikme",
                " Üyenin: Adı Soyadı", "Üye No" }));
        // Only the horizontal bits of the title alignment are compared.
        const auto titleAlign = [&](int c) {
            return Qt::Alignment(
                       model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
                & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(titleAlign(2), Qt::AlignHCenter);
        QCOMPARE(titleAlign(3), Qt::AlignHCenter);
        QCOMPARE(titleAlign(4), Qt::AlignHCenter);
        QCOMPARE(titleAlign(5), Qt::AlignLeft);
        QCOMPARE(s.page->findChild<QTabBar *>("TabSet2")->tabText(0),
            QString("ÖĞRENCİLERDEKİ ÖDÜNÇ KİTAPLAR "));
        QCOMPARE(s.date()->displayText(), QString("  .  .    "));
        QCOMPARE(s.button("Button7")->text(), QString("Eşit/Eski Tarihleri Süz"));
    }

    // offset is the due day minus today. A loan due yesterday shows "1 Gün" and one due today
    // shows " Gün" with no number; both are red. A loan not yet due shows no text and stays black.
    void overdueTextAndColour_data()
    {
        QTest::addColumn<int>("offset"); // due day minus today
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("due yesterday") << -1 << "1 Gün" << QColor(Qt::red);
        QTest::newRow("due today") << 0 << " Gün" << QColor(Qt::red);
        QTest::newRow("due tomorrow") << 1 << "" << QColor(Qt::black);
    }
    // The second loan, due 30 days out, sorts after the tested one, so row 0 is always the tested
    // loan. The colour applies to the text of every cell of the row, and the later row stays
    // black.
    void overdueTextAndColour()
    {
        QFETCH(int, offset);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        LoansSetup s;
        const QDate today = test::LendingFixture::fixedToday();
        s.addLoan(1, today.addDays(offset));
        s.addLoan(2, today.addDays(30)); // sorts after, by due day
        s.create();
        QAbstractItemModel *model = s.grid()->model();
        QCOMPARE(model->data(model->index(0, 4)).toString(), text);
        QCOMPARE(model->data(model->index(1, 4)).toString(), QString());
        QCOMPARE(model->data(model->index(0, 3)).toString(),
            today.addDays(offset).toString("dd.MM.yyyy"));
        for (int c = 0; c < model->columnCount(); ++c) {
            QCOMPARE(s.grid()->cellStyle(0, c).text, colour); // every cell of the row
            QCOMPARE(s.grid()->cellStyle(1, c).text, QColor(Qt::black));
        }
    }

    // The first row starts selected and is painted selectedRowColour while the others are white,
    // and an overdue selected row keeps its red text. Clicking the second row moves the loans
    // dataset to record 2, and the painted selection follows it.
    void selectedRowIsLightSkyBlue()
    {
        LoansSetup s;
        const QDate today = test::LendingFixture::fixedToday();
        s.addLoan(1, today.addDays(-3));
        s.addLoan(2, today.addDays(3));
        s.create();
        QCOMPARE(s.paintedBackground(0, 1), LoansPage::selectedRowColour());
        QCOMPARE(s.paintedBackground(1, 1), QColor(Qt::white));
        QCOMPARE(s.grid()->cellStyle(0, 0).text, QColor(Qt::red)); // selected and overdue

        const QRect second = s.grid()->visualRect(s.grid()->model()->index(1, 1));
        QTest::mouseClick(s.grid()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(s.loans().recNo(), 2);
        QCOMPARE(s.paintedBackground(1, 1), LoansPage::selectedRowColour());
        QCOMPARE(s.paintedBackground(0, 1), QColor(Qt::white));
    }

    // With the date set to the due day of loan 2, the filter keeps the loans due on or before that
    // date, so the count goes from 3 to 2 and Button7 reads "Sırala". Hiding and showing the page,
    // activate() and activateFromMenu() all keep the filter on the dataset. A second click removes
    // it, restores the caption, the count of 3 and the empty mask, and shows no message.
    void filterToggleSurvivesReopening()
    {
        LoansSetup s;
        s.addLoan(1, QDate(2026, 2, 20));
        s.addLoan(2, QDate(2026, 3, 1));
        s.addLoan(3, QDate(2026, 3, 10));
        s.create();
        QCOMPARE(s.count(), QString("3"));

        s.typeDate("01032026");
        QCOMPARE(s.date()->displayText(), QString("01.03.2026"));
        QTest::mouseClick(s.button("Button7"), Qt::LeftButton);
        QCOMPARE(s.button("Button7")->text(), QString("Sırala"));
        QCOMPARE(s.count(), QString("2"));
        QCOMPARE(s.grid()->model()->rowCount(), 2);

        s.page->hide();
        s.page->show();
        s.page->activate();
        QCOMPARE(s.button("Button7")->text(), QString("Sırala"));
        QCOMPARE(s.count(), QString("2"));
        s.page->activateFromMenu();
        QCOMPARE(s.count(), QString("2"));
        QVERIFY(circulation::showsLoansDueBy(s.loans()));

        QTest::mouseClick(s.button("Button7"), Qt::LeftButton);
        QCOMPARE(s.button("Button7")->text(), QString("Eşit/Eski Tarihleri Süz"));
        QCOMPARE(s.count(), QString("3"));
        QCOMPARE(s.date()->displayText(), QString("  .  .    "));
        QVERIFY(s.dialogs.shown().isEmpty());
    }

    // Fewer than eight digits give the incomplete-date text. Eight digits naming a day or month
    // that does not exist give impossibleDateText with the date as typed, dots included.
    void badDatesAreRefused_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("message");
        const QString incomplete = LoansPage::dateRefusalText();
        QTest::newRow("empty") << "" << incomplete;
        QTest::newRow("no year") << "0103" << incomplete;
        QTest::newRow("short year") << "0103202" << incomplete;
        QTest::newRow("no such day") << "31022026" << LoansPage::impossibleDateText("31.02.2026");
        QTest::newRow("no such month") << "01132026" << LoansPage::impossibleDateText("01.13.2026");
        QTest::newRow("day zero") << "00032026" << LoansPage::impossibleDateText("00.03.2026");
    }
    // A refused date beeps once, leaves the button caption unchanged and leaves the dataset's SQL
    // unchanged and still active, so the count stays 1.
    void badDatesAreRefused()
    {
        QFETCH(QString, digits);
        QFETCH(QString, message);
        LoansSetup s;
        s.addLoan(1, QDate(2026, 2, 20));
        s.create();
        const QStringList sql = s.loans().sql();
        s.typeDate(digits);
        QTest::mouseClick(s.button("Button7"), Qt::LeftButton);
        QCOMPARE(s.dialogs.texts(), QStringList({ message }));
        QCOMPARE(s.dialogs.beeps(), 1);
        QCOMPARE(s.button("Button7")->text(), QString("Eşit/Eski Tarihleri Süz"));
        QCOMPARE(s.loans().sql(), sql);
        QVERIFY(s.loans().isActive());
        QCOMPARE(s.count(), QString("1"));
    }

    // With no loans, the count is 0 and both buttons are disabled. After activate() a new loan is
    // counted and the print button is enabled, but only activateFromMenu() enables Button8.
    void countsAndButtonsWhenShown()
    {
        LoansSetup s;
        s.create();
        QCOMPARE(s.count(), QString("0"));
        QVERIFY(!s.button("BtnOduncP")->isEnabled());
        QVERIFY(!s.button("Button8")->isEnabled());
        QCOMPARE(s.button("BtnOduncP")->toolTip(), QString("Listeyi Yazdır"));
        QCOMPARE(s.button("BtnOduncP")->statusTip(), QString("Ödünç kitap listesini yazdır"));

        s.addLoan(1, QDate(2026, 3, 5));
        s.page->activate(); // from the tool-bar button: the archive button is left alone
        QCOMPARE(s.count(), QString("1"));
        QVERIFY(s.button("BtnOduncP")->isEnabled());
        QVERIFY(!s.button("Button8")->isEnabled());

        auto notebook = s.page->findChild<QStackedWidget *>("Notebook2");
        notebook->setCurrentIndex(1);
        s.page->activateFromMenu();
        QVERIFY(s.button("Button8")->isEnabled());
        QCOMPARE(notebook->currentIndex(), 0);
        QCOMPARE(s.page->findChild<QTabBar *>("TabSet2")->currentIndex(), 0);
    }

    // Each click on the Gecikme title toggles the dataset's sort on Fark between ASC and DESC and
    // shows the title in bold.
    void titleClickSorts()
    {
        LoansSetup s;
        s.addLoan(1, QDate(2026, 3, 5));
        s.addLoan(2, QDate(2026, 2, 5));
        s.create();
        QHeaderView *header = s.grid()->horizontalHeader();
        // The point lies 5 pixels inside section 4, at half the header's height.
        const QPoint overdueTitle(header->sectionViewportPosition(4) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, overdueTitle);
        QCOMPARE(s.loans().sort(), QString("Fark ASC"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, overdueTitle);
        QCOMPARE(s.loans().sort(), QString("Fark DESC"));
        QCOMPARE(s.grid()->model()->data(s.grid()->model()->index(0, 4)).toString(),
            QString("24 Gün")); // due 5 February, today 1 March
        QCOMPARE(
            s.grid()->model()->headerData(4, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(),
            true);
    }

    // Answering Yes moves book 0001 to Zayi, removes its loan and writes no reading row. After the
    // action is disabled, a click on the enabled Button8 asks no question, and the new loan stays
    // in Odunc.
    void archiveButtonRunsTheCommand()
    {
        LoansSetup s;
        s.addLoan(1, QDate(2026, 3, 5));
        s.create();
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.button("Button8"), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(), QString("'Kitap 1' adlı kitap Arşive gönderilsin mi?"));
        QCOMPARE(s.fixture.numbers("Zayi"), QStringList({ "0001" }));
        QCOMPARE(s.fixture.count("Odunc"), 0);
        QCOMPARE(s.fixture.count("OkumaSayisi"), 0);
        QCOMPARE(s.count(), QString("1")); // the count is set when the page is shown

        // Without the right to UyeArsiv1 the button, even when enabled, archives nothing.
        s.addLoan(2, QDate(2026, 3, 6));
        s.uyeArsiv1.setEnabled(false);
        s.page->activateFromMenu();
        QVERIFY(s.button("Button8")->isEnabled());
        QTest::mouseClick(s.button("Button8"), Qt::LeftButton);
        QCOMPARE(s.fixture.count("Odunc"), 1);
        QCOMPARE(s.dialogs.shown().size(), 1);
    }
};

// QTEST_MAIN creates the QApplication that the page needs and runs every slot.
QTEST_MAIN(TestLoansPage)
#include "test_loanspage.moc"
