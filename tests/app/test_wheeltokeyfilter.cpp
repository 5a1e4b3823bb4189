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
        QApplication::setActiveWindow(&window);
    }
};
} // namespace

class TestWheelToKeyFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wheelMovesTheFocusedListOneRow_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("row");
        QTest::newRow("down one notch") << -120 << 6;
        QTest::newRow("up one notch") << 120 << 4;
        QTest::newRow("zero counts as down") << 0 << 6;
        QTest::newRow("a fine step still moves a whole row") << -15 << 6;
    }
    void wheelMovesTheFocusedListOneRow()
    {
        QFETCH(int, delta);
        QFETCH(int, row);
        WheelToKeyFilter filter;
        filter.install();
        WheelWindow w;
        w.list->setCurrentRow(5);
        w.list->setFocus();
        const int tableScroll = w.table->verticalScrollBar()->value();

        // Turned over the table: the focused list moves, the table does not scroll.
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
        QVERIFY(w.table->verticalScrollBar()->value() > before);
        QCOMPARE(w.list->currentRow(), 3);
    }
};

BELVIRA_APP_TEST_MAIN(TestWheelToKeyFilter)
#include "test_wheeltokeyfilter.moc"
