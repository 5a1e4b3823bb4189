/*
 * Qt Test suite for TitleSort, which turns a click on a grid's column title into a sort on that
 * grid's dataset and marks the sorted title. The marking is bold text on a grey background, held
 * in the grid's DatasetModel and read by the header through FontRole. nextSortExpression is
 * checked as a pure function of the current sort text. The other tests attach TitleSort to real
 * grids and click header sections at their position on screen. One TitleSort can serve several
 * grids; it keeps a single marked-column index across all of them.
 */
#include "datasetmodel.h"
#include "errorguard.h"
#include "scripteddialogs.h"
#include "srdbgrid.h"
#include "titlesort.h"
#include "widgetfixture.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

using namespace belvira;

namespace {
QVector<GridColumn> columns()
{
    // "Yok" names a field that the dataset does not have, which refusedSortBeepsAndKeepsTheMarking
    // relies on.
    return { { u"Ad"_qs, u"Adı"_qs, 120 }, { u"Sayi"_qs, u"Sayı"_qs, 120 },
        { u"Yok"_qs, u"Yok"_qs, 120 } };
}

void clickTitle(SrDBGrid &grid, int column)
{
    QHeaderView *header = grid.horizontalHeader();
    // sectionViewportPosition allows for horizontal scrolling, so the click lands in the middle of
    // the section that is shown.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

void moveOver(QWidget *widget, const QPoint &pos)
{
    // A move with no button held, which is what the header viewport receives when the pointer
    // passes over it.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Collects Sayi as text, in the dataset's current row order, so the order after a sort can be
// compared.
QStringList numbers(const Dataset &items)
{
    QStringList result;
    for (int row = 0; row < items.recordCount(); ++row)
        result.append(items.valueAt(row, items.fieldIndex(u"Sayi"_qs)).toString());
    return result;
}
} // namespace

class TestTitleSort : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::WidgetFixture> m_fixture;

    void showGrid(SrDBGrid &grid, Dataset &items)
    {
        grid.setDataset(&items, columns());
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<test::WidgetFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void nextSortExpression_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descendingFirst");
        QTest::addColumn<QString>("expected");
        // If the current sort text starts with the field, its direction is flipped. Otherwise the
        // new sort is ASC, or DESC when descendingFirst is set.
        QTest::newRow("unsorted") << QString() << u"Ad"_qs << false << u"Ad ASC"_qs;
        QTest::newRow("ascending on it") << u"Ad ASC"_qs << u"Ad"_qs << false << u"Ad DESC"_qs;
        QTest::newRow("descending on it") << u"Ad DESC"_qs << u"Ad"_qs << false << u"Ad ASC"_qs;
        QTest::newRow("on another field") << u"Sayi DESC"_qs << u"Ad"_qs << false << u"Ad ASC"_qs;
        // The test is on the text: a field whose name starts another's counts as sorted.
        QTest::newRow("name is a prefix")
            << u"KitapAdi ASC"_qs << u"Kitap"_qs << false << u"Kitap DESC"_qs;
        QTest::newRow("count, unsorted") << QString() << u"Sayi"_qs << true << u"Sayi DESC"_qs;
        QTest::newRow("count, on another field")
            << u"Ad ASC"_qs << u"Sayi"_qs << true << u"Sayi DESC"_qs;
        QTest::newRow("count, descending on it")
            << u"Sayi DESC"_qs << u"Sayi"_qs << true << u"Sayi ASC"_qs;
        QTest::newRow("count, ascending on it")
            << u"Sayi ASC"_qs << u"Sayi"_qs << true << u"Sayi DESC"_qs;
    }
    void nextSortExpression()
    {
        QFETCH(QString, current);
        QFETCH(QString, field);
        QFETCH(bool, descendingFirst);
        QFETCH(QString, expected);
        QCOMPARE(TitleSort::nextSortExpression(current, field, descendingFirst), expected);
    }

    void clicksToggleAndMoveTheMarking()
    {
        Dataset &items = m_fixture->openWith(3);
        SrDBGrid grid;
        TitleSort sort;
        sort.attach(&grid);
        showGrid(grid, items);
        DatasetModel *model = grid.datasetModel();
        const QColor buttonFace = grid.palette().color(QPalette::Button);

        // Three clicks on the same title go ASC, DESC, ASC. The rows really reorder, and the title
        // stays marked with grey 128,128,128 and bold.
        clickTitle(grid, 1);
        QCOMPARE(items.sort(), u"Sayi ASC"_qs);
        QCOMPARE(numbers(items), (QStringList { u"1"_qs, u"2"_qs, u"3"_qs }));
        clickTitle(grid, 1);
        QCOMPARE(items.sort(), u"Sayi DESC"_qs);
        QCOMPARE(numbers(items), (QStringList { u"3"_qs, u"2"_qs, u"1"_qs }));
        clickTitle(grid, 1);
        QCOMPARE(items.sort(), u"Sayi ASC"_qs);
        QVERIFY(model->isTitleBold(1));
        QCOMPARE(model->titleBackground(1), QColor(128, 128, 128));
        QCOMPARE(sort.markedColumn(), 1);

        // Clicking another title moves the marking: the old title gets the palette's Button colour
        // back and loses its bold text.
        clickTitle(grid, 0);
        QCOMPARE(items.sort(), u"Ad ASC"_qs);
        QVERIFY(model->isTitleBold(0));
        QCOMPARE(model->titleBackground(0), QColor(128, 128, 128));
        QVERIFY(!model->isTitleBold(1));
        QCOMPARE(model->titleBackground(1), buttonFace);
        QCOMPARE(sort.markedColumn(), 0);
        // What the header paints comes from these.
        QVERIFY(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    }

    void twoGridsShareOneMemory()
    {
        Dataset &items = m_fixture->openWith(3);
        // A second dataset on the same connection and table, so both grids show the same records.
        Dataset members(m_fixture->connection(), u"Members"_qs);
        members.setSql({ u"SELECT * FROM Ogeler"_qs });
        members.open();
        SrDBGrid left;
        SrDBGrid right;
        TitleSort shared;
        shared.attach(&left);
        shared.attach(&right);
        showGrid(left, items);
        showGrid(right, members);

        // Left grid: column 1 is sorted and marked, and markedColumn becomes 1.
        clickTitle(left, 1);
        QCOMPARE(shared.markedColumn(), 1);
        clickTitle(right, 0);
        // The click acted on the right grid and its dataset, un-marking the remembered index
        // there; the left grid keeps its look.
        QCOMPARE(shared.markedColumn(), 0);
        QCOMPARE(members.sort(), u"Ad ASC"_qs);
        QCOMPARE(items.sort(), u"Sayi ASC"_qs);
        QVERIFY(right.datasetModel()->isTitleBold(0));
        QCOMPARE(right.datasetModel()->titleBackground(1), right.palette().color(QPalette::Button));
        QVERIFY(left.datasetModel()->isTitleBold(1));
    }

    void refusedSortBeepsAndKeepsTheMarking()
    {
        Dataset &items = m_fixture->openWith(3);
        SrDBGrid grid;
        TitleSort sort;
        sort.attach(&grid);
        showGrid(grid, items);
        clickTitle(grid, 1);

        test::ScriptedDialogs dialogs;
        // The counter is read before the click, so only the increase caused by this click is
        // checked.
        const int errorsBefore = unhandledErrorCount();
        clickTitle(grid, 2); // a column whose field the dataset does not have
        QCOMPARE(dialogs.beeps(), 1);
        QCOMPARE(unhandledErrorCount(), errorsBefore + 1);
        QVERIFY(dialogs.texts().isEmpty());
        // The sort text does not change, yet the marking still moves to column 2 and leaves column
        // 1.
        QCOMPARE(items.sort(), u"Sayi ASC"_qs);
        QVERIFY(grid.datasetModel()->isTitleBold(2));
        QVERIFY(!grid.datasetModel()->isTitleBold(1));
        QCOMPARE(sort.markedColumn(), 2);
    }

    void gridWithoutDatasetIsLeftAlone()
    {
        SrDBGrid grid;
        TitleSort sort;
        sort.attach(&grid);
        // titleClicked is called directly because the grid has no dataset and is not shown.
        // markedColumn reads 0 afterwards.
        sort.titleClicked(&grid, 0);
        QCOMPARE(sort.markedColumn(), 0);
    }

    void handCursorOverTitles()
    {
        Dataset &items = m_fixture->openWith(3);
        SrDBGrid grid;
        TitleSort sort;
        sort.attach(&grid);
        showGrid(grid, items);
        QWidget *titles = grid.horizontalHeader()->viewport();
        QHeaderView *header = grid.horizontalHeader();

        // 40 pixels into title 1 is inside the section, away from its borders, so the hand cursor
        // is expected there.
        moveOver(titles, QPoint(header->sectionViewportPosition(1) + 40, header->height() / 2));
        QVERIFY(titles->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(titles->cursor().shape(), Qt::PointingHandCursor);

        // On the border between two titles the header's resize cursor must show through.
        moveOver(titles,
            QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) - 1,
                header->height() / 2));
        // On the last pixel of a section the attribute is cleared, so the header's own resize
        // cursor can show through.
        QVERIFY(!titles->testAttribute(Qt::WA_SetCursor));

        // The hand cursor stays on the titles only; the grid's cell area keeps the arrow.
        QCOMPARE(grid.viewport()->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestTitleSort)
#include "test_titlesort.moc"
