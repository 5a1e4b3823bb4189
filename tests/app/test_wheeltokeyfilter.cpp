/*
 * Checks that WheelToKeyFilter, once installed, turns vertical wheel turns anywhere in the window
 * into row moves of whichever list or table has focus. The widget under the pointer does not
 * scroll. Partial deltas add up until they reach one notch of 120, and a turn in the other
 * direction starts the count afresh. A focused control that ignores arrows is left alone, and
 * sideways turns pass through. turnWheel sends one synthetic wheel event at the centre of a
 * widget. WheelWindow builds a shown, active window holding a 40-row list, a 40-by-2 table and a
 * line edit.
 */
#include "appfixture.h"
#include "wheeltokeyfilter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {
/** One wheel turn over widget, delivered as the window system would. */
void turnWheel(QWidget *widget, int delta)
{
    const QPointF at = widget->rect().center();
    // Only angleDelta is set, to (0, delta), with no pixel delta. Negative values turn downwards,
    // which raises the row.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

/** A window with a focused list, a table beside it and a line edit. */
struct WheelWindow
{
    QWidget window;
    QListWidget *list = new QListWidget;
    QTableView *table = new QTableView;
    QStandardItemModel model { 40, 2 };
    QLineEdit *edit = new QLineEdit;

    WheelWindow()
    {
        auto layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(table);
        layout->addWidget(edit);
        for (int i = 0; i < 40; ++i)
            list->addItem(u"Kitap %1"_s.arg(i));
        table->setModel(&model);
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is made active so that setFocus in the tests actually gives focus.
        QApplication::setActiveWindow(&window);
    }
};
} // namespace

class TestWheelToKeyFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wheelMovesTheFocusedListOneRowANotch_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("row");
        QTest::newRow("down one notch") << QList<int> { -120 } << 6;
        QTest::newRow("up one notch") << QList<int> { 120 } << 4;
        QTest::newRow("two notches at once") << QList<int> { -240 } << 7;
        QTest::newRow("zero moves nothing") << QList<int> { 0 } << 5;
        QTest::newRow("a touchpad's fine step moves nothing yet") << QList<int> { -15 } << 5;
        // Eight steps of -15 add up to -120, which is one notch: the row goes from 5 to 6.
        QTest::newRow("eight fine steps make one notch") << QList<int>(8, -15) << 6;
        // Forty steps of -30 come to -1200, which is ten notches: the row goes from 5 to 15.
        QTest::newRow("a flick of forty steps") << QList<int>(40, -30) << 15;
        // The -100 is dropped when the direction flips. Then 100 + 20 makes one notch up, so the
        // row goes from 5 to 4. Summing everything instead would give 20 and leave the row at 5.
        QTest::newRow("a turn back starts a new notch") << QList<int> { -100, 100, 20 } << 4;
        // Twelve steps of 20 come to 240, two notches up: the row goes from 5 to 3.
        QTest::newRow("up in fine steps") << QList<int>(12, 20) << 3;
    }
    void wheelMovesTheFocusedListOneRowANotch()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(int, row);
        WheelToKeyFilter filter;
        filter.install();
        WheelWindow w;
        w.list->setCurrentRow(5);
        w.list->setFocus();
        // The table's scroll position is recorded so that the test can prove the wheel over the
        // table did not scroll it.
        const int tableScroll = w.table->verticalScrollBar()->value();

        // Turned over the table: the focused list moves, the table does not scroll.
        for (const int delta : deltas)
            turnWheel(w.table->viewport(), delta);
        QCOMPARE(w.list->currentRow(), row);
        QCOMPARE(w.table->verticalScrollBar()->value(), tableScroll);
    }

    void wheelMovesTheFocusedTableOneRow()
    {
        WheelToKeyFilter filter;
        filter.install();
        WheelWindow w;
        w.table->setCurrentIndex(w.model.index(0, 1));
        w.table->setFocus();
        // Two notches down take the current row from 0 to 2. The later notch up over the list
        // still moves the focused table, back to row 1.
        turnWheel(w.table->viewport(), -120);
        turnWheel(w.table->viewport(), -120);
        QCOMPARE(w.table->currentIndex(), w.model.index(2, 1));
        turnWheel(w.list->viewport(), 120);
        QCOMPARE(w.table->currentIndex(), w.model.index(1, 1));
    }

    void controlThatIgnoresArrowsIsLeftAlone()
    {
        WheelToKeyFilter filter;
        filter.install();
        WheelWindow w;
        w.list->setCurrentRow(3);
        w.edit->setText(u"Çalıkuşu"_s);
        w.edit->setCursorPosition(2);
        w.edit->setFocus();
        // The list under the wheel neither changes its row nor scrolls, and the focused edit keeps
        // its text and cursor.
        turnWheel(w.list->viewport(), -120);
        QCOMPARE(w.edit->text(), u"Çalıkuşu"_s);
        QCOMPARE(w.edit->cursorPosition(), 2);
        QCOMPARE(w.list->currentRow(), 3);
        QCOMPARE(w.list->verticalScrollBar()->value(), 0);
    }

    void onlyVerticalTurnsAreTranslated_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("delivered");
        // Vertical turns move the focused list from row 3 to row 4, and the receiver never sees
        // the wheel. A sideways turn leaves the row at 3 and reaches the receiver once.
        QTest::newRow("vertical: translated, swallowed") << QPoint(0, -120) << 4 << 0;
        QTest::newRow("sideways: passes through") << QPoint(-120, 0) << 3 << 1;
    }
    void onlyVerticalTurnsAreTranslated()
    {
        QFETCH(QPoint, delta);
        QFETCH(int, row);
        QFETCH(int, delivered);
        class WheelRecorder : public QWidget
        {
        public:
            int wheels = 0;

        protected:
            void wheelEvent(QWheelEvent *event) override
            {
                ++wheels;
                event->accept();
            }
        };
        WheelToKeyFilter filter;
        filter.install();
        WheelWindow w;
        WheelRecorder recorder;
        w.list->setCurrentRow(3);
        w.list->setFocus();
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), delta, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes straight to a separate, unshown widget, yet the focused list in w still
        // moves. The filter acts on the focus, not on the widget receiving the event.
        QApplication::sendEvent(&recorder, &wheel);
        QCOMPARE(w.list->currentRow(), row);
        QCOMPARE(recorder.wheels, delivered);
    }

    void withoutTheFilterTheWheelScrolls()
    {
        // The check above means something only if the table would scroll on its own.
        WheelWindow w;
        w.list->setCurrentRow(3);
        w.list->setFocus();
        const int before = w.table->verticalScrollBar()->value();
        turnWheel(w.table->viewport(), -120);
        // Without the filter, a downward notch over the table raises its scroll value and leaves
        // the list's row alone.
        QVERIFY(w.table->verticalScrollBar()->value() > before);
        QCOMPARE(w.list->currentRow(), 3);
    }
};

BELVIRA_APP_TEST_MAIN(TestWheelToKeyFilter)
#include "test_wheeltokeyfilter.moc"
