/*
 * Tests DatasetModel, the item model that shows a Dataset's rows through a list of GridColumns,
 * under the Turkish locale. The tests cover GridColumn::numberPattern formatting on its own,
 * windowed loading that grows once the store has counted the rows, display, edit, alignment and
 * header roles, and the model following the dataset's appends, edits, cancels, removals, re-sorts,
 * closes and reopens. They also cover header title styles, and a model whose dataset is destroyed.
 * Each test builds a WidgetFixture, gives the model its columns with setColumns, and only then
 * attaches the dataset with setDataset.
 */
#include "datasetmodel.h"
#include "gridcolumn.h"
#include "widgetfixture.h"

#include <QBrush>
#include <QFont>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace belvira;

namespace {
// Builds the four columns most tests use: field name first, title second, so column 0 reads field
// Ad under the title " Adı". Sayi is right-aligned with a centred title. Tutar is formatted with
// the "# Gün" pattern, so the value 5.0 shows as "5 Gün".
QVector<GridColumn> itemColumns()
{
    GridColumn name { u"Ad"_qs, u" Adı"_qs };
    GridColumn number { u"Sayi"_qs, u"Sayı"_qs };
    number.alignment = Qt::AlignRight;
    number.titleAlignment = Qt::AlignHCenter;
    GridColumn date { u"Tarih"_qs, u"Tarih"_qs };
    date.alignment = Qt::AlignHCenter;
    GridColumn days { u"Tutar"_qs, u"Gecikme"_qs };
    days.format = GridColumn::numberPattern(u"# Gün"_qs);
    return { name, number, date, days };
}

// Reads one column's display text from top to bottom, so a whole column's order can be checked
// with a single QCOMPARE.
QStringList columnTexts(const DatasetModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}
} // namespace

class TestDatasetModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected strings depend on this locale: the decimal separator is a comma ("1,50") and
    // dates read dd.MM.yyyy ("05.03.2024").
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void numberPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // A "#" place writes no digit for zero, so 0.0 gives only the suffix " Gün". The value 2.6
        // rounds to "3 Gün", while a null QVariant gives an empty string and not the bare suffix.
        QTest::newRow("zero shows no digit") << u"# Gün"_qs << QVariant(0.0) << u" Gün"_qs;
        QTest::newRow("five days") << u"# Gün"_qs << QVariant(5.0) << u"5 Gün"_qs;
        QTest::newRow("rounded") << u"# Gün"_qs << QVariant(2.6) << u"3 Gün"_qs;
        QTest::newRow("null shows nothing") << u"# Gün"_qs << QVariant() << QString();
        // A "0" place is always written, so 1.5 under "0.00" becomes "1,50" and 7 under "000"
        // becomes "007". Under "#.##" the value 0.5 drops its leading zero and reads ",5".
        QTest::newRow("two decimals") << u"0.00"_qs << QVariant(1.5) << u"1,50"_qs;
        QTest::newRow("optional decimals") << u"#.##"_qs << QVariant(0.5) << u",5"_qs;
        QTest::newRow("leading zeros") << u"000"_qs << QVariant(7) << u"007"_qs;
        QTest::newRow("negative") << u"#"_qs << QVariant(-3.0) << u"-3"_qs;
    }
    void numberPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(GridColumn::numberPattern(pattern)(value), expected);
    }

    // A long windowed list shows its first rows at once and the rest once the store has
    // counted them; a short one is counted by its first read.
    void windowedListGrowsWhenCounted_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("shownFirst");
        // The value -1 marks a list longer than the first read. Before counting ends, the test can
        // only check that the row count lies between two bounds.
        QTest::newRow("longer than the first read") << 700 << -1; // a screenful or more
        QTest::newRow("shorter") << 40 << 40;
        QTest::newRow("empty") << 0 << 0;
    }
    void windowedListGrowsWhenCounted()
    {
        QFETCH(int, rows);
        QFETCH(int, shownFirst);
        test::WidgetFixture fixture;
        fixture.dataset().setWindowed(true);
        DatasetModel model;
        model.setColumns(itemColumns());
        model.setDataset(&fixture.dataset());
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // The rows are opened after the model is attached, so the spy sees any growth that
        // follows.
        fixture.openWith(rows);
        QVERIFY(fixture.dataset().isWindowed());
        // The 700-row list first shows at least 60 rows but not all of them. The exact number is
        // not pinned down.
        if (shownFirst < 0)
            QVERIFY2(model.rowCount() >= 60 && model.rowCount() < rows,
                qPrintable(QString::number(model.rowCount())));
        else
            QCOMPARE(model.rowCount(), shownFirst);
        QCOMPARE(fixture.dataset().isEmpty(), rows == 0);
        // QTRY_COMPARE keeps processing events until the count reaches the full number of rows or
        // the wait times out.
        QTRY_COMPARE(model.rowCount(), rows);
        // Only the long list grows later, by exactly one rowsInserted. The short and empty lists
        // are complete at open and emit no insertion.
        QCOMPARE(inserted.count(), shownFirst < 0 ? 1 : 0);
        if (rows > 0) {
            // The fixture names row n "Öğe n" and gives it Sayi n. For 40 rows, the last row
            // therefore reads "Öğe 40" and the first row's Sayi reads "1".
            QCOMPARE(model.index(rows - 1, 0).data().toString(), u"Öğe %1"_qs.arg(rows));
            QCOMPARE(model.index(0, 1).data().toString(), u"1"_qs);
        }
        // Ordered anew (a title click), the list is counted again the same way.
        fixture.dataset().setSort(u"Sayi DESC"_qs);
        QTRY_COMPARE(model.rowCount(), rows);
        if (rows > 0) {
            // After sorting by Sayi descending, the first row shows the row count and the last row
            // shows 1. For 40 rows, that is "40" at the top and "1" at the bottom.
            QCOMPARE(model.index(0, 1).data().toString(), QString::number(rows));
            QCOMPARE(model.index(rows - 1, 1).data().toString(), u"1"_qs);
        }
    }

    void showsFieldsAsText()
    {
        test::WidgetFixture fixture;
        // The first row fills every column. The second row sets only Ad, so its other three cells
        // must be empty, not "0" or " Gün".
        fixture.addRow({ { u"Ad"_qs, u"Çalıkuşu"_qs }, { u"Sayi"_qs, 42 },
            { u"Tarih"_qs, QDate(2024, 3, 5) }, { u"Tutar"_qs, 5.0 } });
        fixture.addRow({ { u"Ad"_qs, u"Boş"_qs } }); // every other column null
        fixture.dataset().open();

        DatasetModel model;
        model.setColumns(itemColumns());
        model.setDataset(&fixture.dataset());

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.index(0, 0).data().toString(), u"Çalıkuşu"_qs);
        QCOMPARE(model.index(0, 1).data().toString(), u"42"_qs);
        QCOMPARE(model.index(0, 2).data().toString(), u"05.03.2024"_qs);
        QCOMPARE(model.index(0, 3).data().toString(), u"5 Gün"_qs);
        // The display role formats the date by the locale, while EditRole returns the raw QDate.
        QCOMPARE(model.index(0, 2).data(Qt::EditRole).toDate(), QDate(2024, 3, 5));
        for (int column = 1; column < 4; ++column)
            QCOMPARE(model.index(1, column).data().toString(), QString());

        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u" Adı"_qs);
        // The alignment role adds AlignVCenter to the column's horizontal alignment. The header's
        // alignment role does the same with titleAlignment.
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignHCenter | Qt::AlignVCenter));
    }

    void unknownFieldShowsNothing()
    {
        test::WidgetFixture fixture;
        fixture.openWith(2);
        DatasetModel model;
        // A column naming a field the dataset lacks maps to field index -1 and shows empty text,
        // while the other columns still read normally.
        model.setColumns({ { u"Yok"_qs, u"Yok"_qs }, { u"Ad"_qs, u"Ad"_qs } });
        model.setDataset(&fixture.dataset());
        QCOMPARE(model.fieldIndex(0), -1);
        QCOMPARE(model.index(0, 0).data().toString(), QString());
        QCOMPARE(model.index(1, 1).data().toString(), u"Öğe 2"_qs);
    }

    void followsEditsOfTheDataset()
    {
        test::WidgetFixture fixture;
        Dataset &items = fixture.openWith(3);
        DatasetModel model;
        model.setColumns(itemColumns());
        model.setDataset(&items);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // Appending to three rows inserts model row 3. The spy's second argument is the first
        // inserted row.
        items.append();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 3);
        QCOMPARE(model.rowCount(), 4);
        items.setValue(u"Ad"_qs, u"Yeni"_qs);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 3);
        QCOMPARE(model.index(3, 0).data().toString(), u"Yeni"_qs); // the edit buffer
        items.post();
        QCOMPARE(model.index(3, 0).data().toString(), u"Yeni"_qs);

        // Editing an existing row shows the buffer; cancel brings the stored value back.
        items.first();
        items.setValue(u"Sayi"_qs, 99);
        QCOMPARE(model.index(0, 1).data().toString(), u"99"_qs);
        // Cancel discards the edit buffer, so row 0 shows its stored Sayi of 1 again.
        items.cancel();
        QCOMPARE(model.index(0, 1).data().toString(), u"1"_qs);

        // An appended row that is cancelled disappears again.
        items.append();
        QCOMPARE(model.rowCount(), 5);
        // Cancelling an unposted append removes the provisional row: one rowsRemoved, and the
        // count goes back from 5 to 4.
        items.cancel();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 4);

        // Record number 2 is model row 1, as the removal signal shows. "Öğe 2" goes, leaving "Öğe
        // 1", "Öğe 3" and the posted "Yeni".
        items.setRecNo(2);
        items.remove();
        QCOMPARE(removed.count(), 2);
        QCOMPARE(removed.last().at(1).toInt(), 1);
        QCOMPARE(columnTexts(model, 0), (QStringList { u"Öğe 1"_qs, u"Öğe 3"_qs, u"Yeni"_qs }));
        // The removal also deletes the row from the table: 3 rows plus "Yeni" makes 4, minus one
        // leaves 3.
        QCOMPARE(fixture.connection().scalar(u"SELECT COUNT(*) FROM Ogeler"_qs).toInt(), 3);
    }

    void followsResets()
    {
        test::WidgetFixture fixture;
        Dataset &items = fixture.openWith(3);
        DatasetModel model;
        model.setColumns(itemColumns());
        model.setDataset(&items);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        items.setSort(u"Sayi DESC"_qs);
        // A re-sort resets the model exactly once, instead of moving rows.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(columnTexts(model, 1), (QStringList { u"3"_qs, u"2"_qs, u"1"_qs }));

        items.close();
        QCOMPARE(model.rowCount(), 0);
        // On a closed dataset, index(0, 0) is invalid, so its data is a null QVariant.
        QCOMPARE(model.index(0, 0).data(), QVariant());

        fixture.addRows(2);
        items.open();
        QCOMPARE(model.rowCount(), 5);
        // The sort, the close and the open each reset the model once, giving 3 resets. Reopening
        // picks up the 2 added rows: 3 + 2 = 5.
        QCOMPARE(resets.count(), 3);
    }

    void titleStyle()
    {
        DatasetModel model;
        model.setColumns(itemColumns());
        // Before any style is set, the header returns no font at all.
        QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::FontRole).isValid());
        model.setTitleStyle(1, true, QColor(128, 128, 128));
        QVERIFY(model.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
            QColor(128, 128, 128));
        // A second call replaces both the bold flag and the background.
        model.setTitleStyle(1, false, Qt::lightGray);
        QVERIFY(!model.isTitleBold(1));
        QCOMPARE(model.titleBackground(1), QColor(Qt::lightGray));
        // A column index outside the four columns is ignored.
        model.setTitleStyle(9, true, Qt::red); // no such column: nothing happens
        QVERIFY(!model.isTitleBold(9));
    }

    void datasetGoneLeavesAnEmptyModel()
    {
        test::WidgetFixture fixture;
        // A separate Dataset is held in a unique_ptr so the test can destroy it while the model
        // still points at it.
        auto items = std::make_unique<Dataset>(fixture.connection(), u"Other"_qs);
        items->setSql({ u"SELECT * FROM Ogeler"_qs });
        fixture.addRows(2);
        items->open();
        DatasetModel model;
        model.setColumns(itemColumns());
        model.setDataset(items.get());
        QCOMPARE(model.rowCount(), 2);
        // Once the dataset is destroyed, the model drops its pointer and reports no rows.
        items.reset();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.dataset(), nullptr);
    }
};

QTEST_MAIN(TestDatasetModel)
#include "test_datasetmodel.moc"
