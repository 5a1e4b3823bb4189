/*
 * Qt Test suite that drives the dataset-bound grid the way a user and the program would. Each test
 * gets a new fixture and grid from init, and cleanup destroys them again. showGrid binds the
 * fixture's records, shows the window and waits until it is on screen. The tests then turn the
 * wheel, click, press keys or change the dataset directly, and check the dataset, the view's
 * current row and the painted pixels against each other. Colours are read from a fresh grab of the
 * viewport, so they only mean something once the window has been exposed.
 */
#include "datasetmodel.h"
#include "scripteddialogs.h"
#include "srdbgrid.h"
#include "widgetfixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace belvira;

namespace {
// Owner-hook colours that differ from every grid default, so a sampled pixel shows which side set
// it.
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 200);

// The third value is the width in pixels, as columnWidthsAndHiding checks; 200 leaves room to the
// right of short texts for paintedBackground to sample.
QVector<GridColumn> wideColumns()
{
    return { { u"Ad"_qs, u"Adı"_qs, 200 }, { u"Sayi"_qs, u"Sayı"_qs, 200 } };
}

/** Sends one wheel turn to the grid's viewport; returns whether it was accepted. */
bool turnWheel(SrDBGrid &grid, int angleDelta, Qt::KeyboardModifiers modifiers = {})
{
    // The point lies inside row 0 of the viewport; the angle delta is vertical, and Qt counts 120
    // per wheel notch.
    const QPointF pos(20, 20);
    QWheelEvent event(pos, grid.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, angleDelta),
        Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &event);
    // The wheel tests expect this flag to show whether the grid used the turn: true when it moved
    // or a handler took it, false otherwise.
    return event.isAccepted();
}

/** The background a row was painted with, read right of its text in the first column. */
QColor paintedBackground(SrDBGrid &grid, int row)
{
    // grab() paints the viewport into a pixmap now, so a colour set just before is already visible
    // without waiting for an update.
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    // The pixel 5 in from the cell's right edge at mid-height is clear of the left-aligned text
    // and of the border line.
    return image.pixelColor(cell.right() - 5, cell.center().y());
}
} // namespace

class TestSrDBGrid : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::WidgetFixture> m_fixture;
    std::unique_ptr<SrDBGrid> m_grid;

    // The dataset belongs to the fixture and stays valid until cleanup. qFatal ends the run,
    // because no pixel check can work on a window that was never exposed.
    Dataset &showGrid(int records)
    {
        Dataset &items = m_fixture->openWith(records);
        m_grid->setDataset(&items, wideColumns());
        m_grid->resize(500, 300);
        m_grid->show();
        if (!QTest::qWaitForWindowExposed(m_grid.get()))
            qFatal("grid window not exposed");
        return items;
    }
    void clickRow(int row)
    {
        // Rows are 0-based and recNo is 1-based, so clickRow(3) is expected to make record 4
        // current.
        const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 0));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private Q_SLOTS:
    // Set once for the whole run, so every test sees the Turkish default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        m_fixture = std::make_unique<test::WidgetFixture>();
        m_grid = std::make_unique<SrDBGrid>();
    }
    void cleanup()
    {
        // The grid goes first because it still points at a dataset that the fixture owns.
        m_grid.reset();
        m_fixture.reset();
    }

    void defaultProperties()
    {
        QCOMPARE(m_grid->property("Color").value<QColor>(), QColor(214, 223, 247));
        QCOMPARE(m_grid->property("ColorAlternative").value<QColor>(), QColor(227, 234, 249));
        QCOMPARE(m_grid->property("ColorSelect").value<QColor>(), QColor(Qt::white));
        QCOMPARE(m_grid->property("ColorSelectText").value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(m_grid->property("MoveByRows").toInt(), 1);
        QCOMPARE(m_grid->selectionBehavior(), QAbstractItemView::SelectRows);

        // setProperty returns true only for a property the class declares, so these checks also
        // prove the names exist.
        QVERIFY(m_grid->setProperty("ColorSelect", QColor(Qt::black)));
        QVERIFY(m_grid->setProperty("ColorSelectText", QColor(Qt::yellow)));
        QCOMPARE(m_grid->colorSelect(), QColor(Qt::black));
        QCOMPARE(m_grid->colorSelectText(), QColor(Qt::yellow));
    }

    void alternatingRowsAndSelectedRow()
    {
        Dataset &items = showGrid(3);
        const QColor color = m_grid->color();
        const QColor alternative = m_grid->colorAlternative();

        // Record 2 is row 1. The selection colour replaces that row's alternate colour, and rows 0
        // and 2 keep the base colour.
        items.setRecNo(2);
        QCOMPARE(paintedBackground(*m_grid, 0), color);
        QCOMPARE(paintedBackground(*m_grid, 1), m_grid->colorSelect());
        QCOMPARE(paintedBackground(*m_grid, 2), color);
        // The first argument is the row. Only the selected row's text takes ColorSelectText; other
        // rows use the palette's text colour.
        QCOMPARE(m_grid->cellStyle(1, 1).text, m_grid->colorSelectText());
        QCOMPARE(m_grid->cellStyle(0, 1).text, m_grid->palette().color(QPalette::Text));

        // With the selection moved to row 2, row 1 shows the alternative colour, so odd-indexed
        // rows alternate.
        items.setRecNo(3);
        QCOMPARE(paintedBackground(*m_grid, 0), color);
        QCOMPARE(paintedBackground(*m_grid, 1), alternative);
        QCOMPARE(paintedBackground(*m_grid, 2), m_grid->colorSelect());

        // A new colour shows at the next paint.
        m_grid->setColorAlternative(QColor(250, 240, 200));
        QCOMPARE(paintedBackground(*m_grid, 1), QColor(250, 240, 200));
    }

    void ownerHookRunsFirstAndTheGridWins()
    {
        Dataset &items = showGrid(4);
        items.setRecNo(3);
        QList<int> selectedRowsSeen;
        // The hook colours every cell, but the expectations below show the grid overwrites it:
        // alternate rows and the selected row get the grid's colours, and only even, unselected
        // rows keep green.
        m_grid->setDrawCellHook([&](int row, int, bool selected, SrDBGrid::CellStyle &style) {
            style.background = Green;
            style.text = Blue;
            if (selected)
                selectedRowsSeen.append(row);
        });

        QCOMPARE(paintedBackground(*m_grid, 0), Green); // the grid leaves odd rows alone
        QCOMPARE(paintedBackground(*m_grid, 1), m_grid->colorAlternative());
        QCOMPARE(paintedBackground(*m_grid, 2), m_grid->colorSelect());
        QCOMPARE(paintedBackground(*m_grid, 3), m_grid->colorAlternative());
        QCOMPARE(m_grid->cellStyle(0, 0).text, Blue);
        QCOMPARE(m_grid->cellStyle(2, 0).text, m_grid->colorSelectText());
        QVERIFY(!selectedRowsSeen.isEmpty());
        // The selected flag passed to the hook is true only for row 2, record 3.
        QVERIFY(std::all_of(
            selectedRowsSeen.cbegin(), selectedRowsSeen.cend(), [](int row) { return row == 2; }));

        // Without the grid's colouring the owner's colours are what is painted.
        m_grid->setGridColouring(false);
        for (int row = 0; row < 4; ++row)
            QCOMPARE(paintedBackground(*m_grid, row), Green);
        QCOMPARE(m_grid->cellStyle(2, 0).text, Blue);
    }

    void wheelMovesTheDataset_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("angleDelta");
        QTest::addColumn<int>("moveByRows");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("accepted");
        // The columns are the start record, the delta, the rows per notch, the record afterwards
        // and whether the event was accepted.
        QTest::newRow("one notch down") << 1 << -120 << 1 << 2 << true;
        QTest::newRow("down at the last record") << 10 << -120 << 1 << 10 << false;
        QTest::newRow("one notch up") << 5 << 120 << 1 << 4 << true;
        QTest::newRow("up at the first record") << 1 << 120 << 1 << 1 << false;
        QTest::newRow("three rows a notch") << 1 << -120 << 3 << 4 << true;
        // Record 9 plus 3 rows would be 12, which is clamped to the last record 10. The turn is
        // still accepted because it moved.
        QTest::newRow("clamped at the end") << 9 << -120 << 3 << 10 << true;
        QTest::newRow("two notches at once") << 1 << -240 << 1 << 3 << true;
        // Half a notch is 0 whole notches, so nothing moves, no signal fires and the event is
        // ignored.
        QTest::newRow("less than a notch") << 1 << -60 << 1 << 1 << false;
    }
    void wheelMovesTheDataset()
    {
        QFETCH(int, start);
        QFETCH(int, angleDelta);
        QFETCH(int, moveByRows);
        QFETCH(int, expected);
        QFETCH(bool, accepted);
        Dataset &items = showGrid(10);
        m_grid->setMoveByRows(moveByRows);
        items.setRecNo(start);
        QSignalSpy downs(m_grid.get(), &SrDBGrid::wheelDown);
        QSignalSpy ups(m_grid.get(), &SrDBGrid::wheelUp);

        QCOMPARE(turnWheel(*m_grid, angleDelta), accepted);
        QCOMPARE(items.recNo(), expected);
        QCOMPARE(m_grid->currentIndex().row(), expected - 1);
        // Integer division: -60 gives 0 and -240 gives 2. One signal per whole notch is expected
        // even when the record cannot move, as at the last record.
        const int notches = std::abs(angleDelta) / 120;
        QCOMPARE(downs.count(), angleDelta < 0 ? notches : 0);
        QCOMPARE(ups.count(), angleDelta > 0 ? notches : 0);
    }

    void wheelHandlerCanTakeTheEvent()
    {
        Dataset &items = showGrid(10);
        Qt::KeyboardModifiers seen;
        // A handler that sets *handled takes the turn: the event counts as accepted and the
        // dataset stays on record 1. The modifiers reach the handler unchanged.
        connect(m_grid.get(), &SrDBGrid::wheelDown, this,
            [&](Qt::KeyboardModifiers modifiers, const QPoint &, bool *handled) {
                seen = modifiers;
                *handled = true;
            });
        QVERIFY(turnWheel(*m_grid, -120, Qt::ShiftModifier));
        QCOMPARE(seen, Qt::KeyboardModifiers(Qt::ShiftModifier));
        QCOMPARE(items.recNo(), 1);
    }

    void wheelWithoutAnActiveDatasetIsIgnored()
    {
        m_grid->resize(300, 200);
        // Here the grid has never been given a dataset.
        QVERIFY(!turnWheel(*m_grid, -120)); // no dataset at all

        Dataset &items = showGrid(5);
        items.close();
        test::ScriptedDialogs dialogs;
        // A closed dataset ignores both directions and must not beep.
        QVERIFY(!turnWheel(*m_grid, -120));
        QVERIFY(!turnWheel(*m_grid, 120));
        QCOMPARE(dialogs.beeps(), 0);
    }

    void viewFollowsTheDataset()
    {
        Dataset &items = showGrid(10);
        QCOMPARE(m_grid->currentIndex().row(), 0);
        items.setRecNo(5);
        QCOMPARE(m_grid->currentIndex().row(), 4);
        QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(m_grid->selectionModel()->selectedRows().at(0).row(), 4);

        // A client sort keeps the record and the view stays on it.
        items.setSort(u"Sayi DESC"_qs);
        QCOMPARE(m_grid->currentIndex().row(), items.recNo() - 1);
        QVERIFY(m_grid->isRowSelected(items.recNo() - 1));

        items.close();
        // Closing leaves no current index, and reopening puts the view back on row 0.
        QVERIFY(!m_grid->currentIndex().isValid());
        items.open();
        QCOMPARE(m_grid->currentIndex().row(), 0);
    }

    void removingARowKeepsGridAndDatasetTogether_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("expected");
        // Each case gives the record to remove and the record expected afterwards. Removing the
        // last record (10) falls back to 9, because no record follows it.
        QTest::newRow("first row") << 1 << 1;
        QTest::newRow("a middle row") << 4 << 4;
        QTest::newRow("second to last") << 9 << 9;
        QTest::newRow("last row") << 10 << 9;
    }
    void removingARowKeepsGridAndDatasetTogether()
    {
        QFETCH(int, removed);
        QFETCH(int, expected);
        Dataset &items = showGrid(10);
        m_grid->setFocus();
        items.setRecNo(removed);
        items.remove();
        // The row that took the removed one's place is current, in the view and the dataset.
        QCOMPARE(items.recNo(), expected);
        QCOMPARE(m_grid->currentIndex().row(), expected - 1);
        // This relies on Sayi holding each record's starting position. Removing 4 makes record 4
        // the one with Sayi 5; removing 10 makes record 9 the one with Sayi 9.
        const int number = expected < removed ? expected : expected + 1;
        QCOMPARE(items.value(u"Sayi"_qs).toInt(), number);
        // Events posted by the removal are delivered here, and the current record must not change
        // because of them.
        QApplication::processEvents();
        QCOMPARE(items.recNo(), expected);

        // The next command acts on that row.
        items.remove();
        QCOMPARE(items.recordCount(), 8);
        QCOMPARE(m_fixture->connection()
                     .scalar(u"SELECT COUNT(*) FROM Ogeler WHERE Sayi = %1"_qs.arg(number))
                     .toInt(),
            0);
    }

    void datasetFollowsTheView()
    {
        Dataset &items = showGrid(10);
        clickRow(3);
        QCOMPARE(items.recNo(), 4);
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QCOMPARE(items.recNo(), 5);
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(items.recNo(), 4);
        QTest::keyClick(m_grid.get(), Qt::Key_End);
        QCOMPARE(items.recNo(), 10);
        QCOMPARE(m_grid->currentIndex().row(), 9);
        QTest::keyClick(m_grid.get(), Qt::Key_Home);
        QCOMPARE(items.recNo(), 1);
        // How far PageDown moves depends on how many rows fit in the 300-pixel grid, so only "past
        // record 2" is checked.
        QTest::keyClick(m_grid.get(), Qt::Key_PageDown);
        QVERIFY(items.recNo() > 2);
        QCOMPARE(m_grid->currentIndex().row(), items.recNo() - 1);
        QTest::keyClick(m_grid.get(), Qt::Key_PageUp);
        QCOMPARE(items.recNo(), 1);

        // Moving the current index from code, even to column 1, moves the dataset as well: row 6
        // becomes record 7.
        m_grid->setCurrentIndex(m_grid->model()->index(6, 1));
        QCOMPARE(items.recNo(), 7);
    }

    void refusedMoveKeepsTheViewOnTheRecord()
    {
        Dataset &items = showGrid(5);
        // This trigger makes every UPDATE on the table fail with the text 'refused', which the
        // dialog text is checked for.
        m_fixture->connection().exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON Ogeler "
                                     u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);
        test::ScriptedDialogs dialogs;
        items.setValue(u"Ad"_qs, u"Değişti"_qs);

        clickRow(3); // leaving the row posts it, which the store refuses
        // Each refused save is said in words (no beep), with the store's reason.
        QCOMPARE(dialogs.beeps(), 0);
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(dialogs.lastText().contains(u"refused"_qs));
        QCOMPARE(items.recNo(), 1);
        QVERIFY(items.isEditing());
        QCOMPARE(m_grid->currentIndex().row(), 0);
        QVERIFY(m_grid->isRowSelected(0));

        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        // Each later attempt to leave the row, by key or by wheel, posts again and shows one more
        // dialog. The wheel turn is reported as not accepted.
        QCOMPARE(dialogs.shown().size(), 2);
        QCOMPARE(items.recNo(), 1);
        QVERIFY(!turnWheel(*m_grid, -120));
        QCOMPARE(dialogs.shown().size(), 3);
        QCOMPARE(m_grid->currentIndex().row(), 0);

        // Cancelling drops the pending edit, so the next click can move.
        items.cancel();
        clickRow(3);
        QCOMPARE(items.recNo(), 4);
    }

    void columnWidthsAndHiding()
    {
        Dataset &items = m_fixture->openWith(2);
        // A width given in display characters; columnWidth(1) must equal widthForChars for 30
        // characters with "Ad" as the second argument.
        GridColumn chars { u"Ad"_qs, u"Ad"_qs };
        chars.displayChars = 30;
        m_grid->setDataset(&items, { { u"Sayi"_qs, u"No"_qs, 50 }, chars });
        QCOMPARE(m_grid->columnWidth(0), 50);
        QCOMPARE(m_grid->columnWidth(1), m_grid->widthForChars(30, u"Ad"_qs));
        QVERIFY(m_grid->columnWidth(1) > m_grid->widthForChars(10));
        // Hiding only affects the view. The model still returns column 1's value for record 2.
        m_grid->setColumnHidden(0, true);
        QVERIFY(m_grid->isColumnHidden(0));
        QCOMPARE(m_grid->datasetModel()->index(1, 1).data().toString(), u"Öğe 2"_qs);
    }
};

QTEST_MAIN(TestSrDBGrid)
#include "test_srdbgrid.moc"
