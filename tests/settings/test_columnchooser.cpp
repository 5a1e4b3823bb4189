/*
 * Tests for the column chooser dialog, which shows one check box per table column, where a ticked
 * box means the column is hidden. Each test builds a chooser from a visibility array and then
 * inspects or clicks its boxes and buttons. Pressing the apply button emits visibilityApplied with
 * the ticks turned back into visibility, and the dialog stays open. ColumnChooser::choose runs the
 * same dialog modally and calls its callback once per apply press. Because choose blocks, the last
 * test queues its clicks on a zero-delay timer so they run inside the modal loop.
 */
#include "columnchooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace belvira;
using Visibility = LocalSettings::ColumnVisibility;

namespace {
// Baseline array with every column shown, from which the tests switch off single columns.
Visibility allVisible()
{
    Visibility v;
    v.fill(true);
    return v;
}

// Finds a box by its object name "hideColumn<N>". The result is null when no such box exists,
// which is why showsOneBoxPerColumn checks it before reading its text.
QCheckBox *box(ColumnChooser &chooser, int column)
{
    return chooser.findChild<QCheckBox *>(u"hideColumn%1"_qs.arg(column));
}

/** Clicks a box on its indicator (the box is wider than its indicator and text). */
void click(QCheckBox *box)
{
    // QTest::mouseClick would otherwise aim at the widget's centre, so the point six pixels from
    // the left edge, halfway down, lands on the indicator instead.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}
} // namespace

class TestColumnChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsOneBoxPerColumn()
    {
        ColumnChooser chooser(allVisible());
        // Object name and window title are compared as exact strings, including the leading blank
        // of the title.
        QCOMPARE(chooser.objectName(), u"TForm4"_qs);
        QCOMPARE(chooser.windowTitle(), u" Görüntülecek Alan Seçimi"_qs);
        QVERIFY(chooser.findChild<QLabel *>()->text()
            == u"Tabloda görüntülenmeyecek alanları (Sütunları) belirleyin!"_qs);
        const QStringList captions { u"Demirbaş No"_qs, u"Kitap Adı"_qs, u"Yazarı"_qs,
            u"Çeviren"_qs, u"Türü"_qs, u"Cilt Sayısı"_qs, u"Adet"_qs, u"Basım Yılı"_qs,
            u"Fiyatı"_qs, u"Ebatları"_qs, u"Sayfası"_qs };
        // Captions are indexed by column, so the eleven-entry list must keep pace with
        // LocalSettings::ColumnCount.
        for (int column = 0; column < LocalSettings::ColumnCount; ++column) {
            QVERIFY(box(chooser, column));
            QCOMPARE(box(chooser, column)->text(), captions[column]);
        }
    }

    void hiddenColumnsStartTicked()
    {
        Visibility v = allVisible();
        // Hidden columns 0 and 10 must start ticked, and every other box must start clear.
        v[0] = false;
        v[10] = false;
        ColumnChooser chooser(v);
        for (int column = 0; column < LocalSettings::ColumnCount; ++column)
            QCOMPARE(box(chooser, column)->isChecked(), column == 0 || column == 10);
    }

    void onaylaAppliesAndStaysOpen()
    {
        ColumnChooser chooser(allVisible());
        chooser.show();
        QSignalSpy applied(&chooser, &ColumnChooser::visibilityApplied);
        click(box(chooser, 4)); // "Türü"
        click(box(chooser, 8)); // "Fiyatı"
        QCOMPARE(applied.count(), 0); // ticking alone changes nothing yet
        QTest::mouseClick(chooser.findChild<QPushButton *>(u"applyButton"_qs), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        Visibility expected = allVisible();
        expected[4] = false;
        expected[8] = false;
        // first().first() is the first argument of the first emission. Only the two clicked
        // columns, 4 and 8, may come back hidden.
        QCOMPARE(applied.first().first().value<Visibility>(), expected);
        QVERIFY(chooser.isVisible());
    }

    void onaylaWithNoBoxTickedShowsAll()
    {
        Visibility v;
        // Every column starts hidden except column 1, so ten boxes start ticked.
        v.fill(false);
        v[1] = true;
        ColumnChooser chooser(v);
        chooser.show();
        for (int column = 0; column < LocalSettings::ColumnCount; ++column) {
            // Only ticked boxes are clicked. Clicking column 1's clear box would tick it and hide
            // that column again.
            if (box(chooser, column)->isChecked())
                click(box(chooser, column));
        }
        // The spy is attached after the unticking, so it counts only the apply press.
        QSignalSpy applied(&chooser, &ColumnChooser::visibilityApplied);
        QTest::mouseClick(chooser.findChild<QPushButton *>(u"applyButton"_qs), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.first().first().value<Visibility>(), allVisible());
    }

    void chooseRunsModallyAndKapatCloses()
    {
        QList<Visibility> applied;
        // Inside the modal loop: tick "Yazarı", press "Onayla" twice, then "Kapat".
        QTimer::singleShot(0, [] {
            auto *chooser = qobject_cast<ColumnChooser *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            click(box(*chooser, 2));
            auto *apply = chooser->findChild<QPushButton *>(u"applyButton"_qs);
            QTest::mouseClick(apply, Qt::LeftButton);
            QTest::mouseClick(apply, Qt::LeftButton);
            auto *close = chooser->findChild<QPushButton *>(u"closeButton"_qs);
            QCOMPARE(close->text(), u"Kapat"_qs);
            QTest::mouseClick(close, Qt::LeftButton);
        });
        // choose returns only after the close button is pressed. Each of the two apply presses
        // appends one array.
        ColumnChooser::choose(
            nullptr, allVisible(), [&](const Visibility &v) { applied.append(v); });
        QCOMPARE(applied.size(), 2);
        Visibility expected = allVisible();
        expected[2] = false;
        // Both presses carry the same ticks, so checking the first array suffices: only column 2
        // is hidden.
        QCOMPARE(applied.first(), expected);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets need.
QTEST_MAIN(TestColumnChooser)
#include "test_columnchooser.moc"
