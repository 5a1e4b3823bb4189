// Label sheets and member cards: where each label lands on the paper (read back from the PDF),
// what a scanner reads from the printed barcodes (zbarimg on a rendered page), and the window.
#include "../reports/pdftext.h"
#include "barcodescan.h"
#include "code128.h"
#include "labeldocument.h"
#include "labelsheetwindow.h"
#include "scripteddialogs.h"

#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using belvira::test::PdfText;
using belvira::test::ScriptedDialogs;

namespace {
/** Items whose numbers and titles are single words, so pdftotext gives each as one word. */
QVector<LabelItem> numberedItems(int count, int firstNumber = 1)
{
    QVector<LabelItem> items;
    for (int i = 0; i < count; ++i) {
        // Numbers are zero-padded to four digits, so count 3 from 1 gives "0001" to "0003"; each
        // title is "Kitap" glued to the number.
        const QString number = QString("%1").arg(firstNumber + i, 4, 10, QChar('0'));
        items.append({ number, "Kitap" + number, "Yeşilvadi" });
    }
    return items;
}

} // namespace

class TestLabelSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both are external programs; without them the barcode and PDF checks cannot run, so the
        // whole case fails up front.
        QVERIFY2(!QStandardPaths::findExecutable("zbarimg").isEmpty(),
            "zbarimg (zbar-tools) is needed to read the barcodes back");
        QVERIFY(!QStandardPaths::findExecutable("pdftotext").isEmpty());
    }

    void sheetGeometry_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("columnGap");
        QTest::addColumn<double>("rowGap");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("3x8 from the first label")
            << 8 << 3 << 13.0 << 7.0 << 2.5 << 0.0 << 1 << 24 << 1;
        // 25 labels on a 24-cell sheet spill one label onto a second page.
        QTest::newRow("3x8 one over a sheet")
            << 8 << 3 << 13.0 << 7.0 << 2.5 << 0.0 << 1 << 25 << 2;
        // Start 14 uses the 0-based slots 13 to 24; slot 24 is cell 0 of page 2, so 12 labels
        // still take two pages.
        QTest::newRow("half-used sheet: start at 14")
            << 8 << 3 << 13.0 << 7.0 << 2.5 << 0.0 << 14 << 12 << 2;
        QTest::newRow("2x5 wide margins and gaps")
            << 5 << 2 << 20.0 << 15.0 << 10.0 << 5.0 << 3 << 9 << 2;
        // Start 40 is the last cell of a 40-cell sheet, so the second label opens page 2.
        QTest::newRow("4x10 no margins") << 10 << 4 << 0.0 << 0.0 << 0.0 << 0.0 << 40 << 2 << 2;
    }

    /** Every label's number stands inside its own cell of the sheet, on its own page. */
    void sheetGeometry()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(double, top);
        QFETCH(double, left);
        QFETCH(double, columnGap);
        QFETCH(double, rowGap);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(int, pages);
        LabelSheet sheet;
        sheet.rows = rows;
        sheet.columns = columns;
        sheet.topMargin = sheet.bottomMargin = top;
        sheet.leftMargin = sheet.rightMargin = left;
        sheet.columnGap = columnGap;
        sheet.rowGap = rowGap;
        sheet.startPosition = start;
        QVERIFY(sheet.isValid());

        QTemporaryDir dir;
        const LabelDocument document(numberedItems(count), sheet, "Kitap Etiketleri");
        // The page count is checked on the document and again on the PDF as pdftotext reads it.
        QCOMPARE(document.pageCount(), pages);
        const PdfText pdf = PdfText::render(document, dir.filePath("labels.pdf"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), pages);
        // This check passes only when page 0 has at least one word read back.
        const QSizeF paper = pdf.words(0).isEmpty() ? QSizeF() : QSizeF(210, 297);
        QVERIFY(!paper.isEmpty());

        for (int i = 0; i < count; ++i) {
            // Slots are 0-based across pages: page = slot / cells per page and cell = slot %
            // cells. For example, with 3×8 and start 14, i = 0 gives slot 13 on page 0, column 13
            // % 3 = 1, row 13 / 3 = 4.
            const int slot = start - 1 + i;
            const int page = slot / (rows * columns);
            const int cell = slot % (rows * columns);
            // The cell rectangle is the margin plus whole label-and-gap steps; a number counts as
            // placed when the centre of its word box lies inside.
            const QRectF expected(left + (cell % columns) * (sheet.labelSize().width() + columnGap),
                top + (cell / columns) * (sheet.labelSize().height() + rowGap),
                sheet.labelSize().width(), sheet.labelSize().height());
            const QString number = items(i);
            const test::PdfWord word = pdf.find(page, number);
            QVERIFY2(!word.box.isEmpty(), qPrintable(number + " is not on its page"));
            QVERIFY2(expected.contains(word.box.center()),
                qPrintable(QString("%1 at (%2, %3), cell %4 is (%5, %6) %7 x %8")
                               .arg(number)
                               .arg(word.box.center().x())
                               .arg(word.box.center().y())
                               .arg(cell)
                               .arg(expected.x())
                               .arg(expected.y())
                               .arg(expected.width())
                               .arg(expected.height())));
            // The title line is above the number, in the same cell.
            const test::PdfWord title = pdf.find(page, "Kitap" + number);
            QVERIFY(expected.contains(title.box.center()));
            QVERIFY(title.box.center().y() < word.box.center().y());
        }
        // Nothing is printed on the used part of a half-used sheet.
        const QRectF firstCell = sheet.labelRect(0);
        if (start > 1) {
            for (const test::PdfWord &word : pdf.words(0))
                QVERIFY2(!firstCell.contains(word.box.center()), qPrintable(word.text));
        }
    }

    void invalidSheets_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("start");
        QTest::newRow("labels too low") << 20 << 3 << 10.0 << 1;
        QTest::newRow("labels too narrow") << 8 << 6 << 30.0 << 1;
        QTest::newRow("margins eat the paper") << 2 << 2 << 100.0 << 1;
        // A 3×8 sheet has 24 cells, so start 25 is past the end; positions are 1-based, so 0 is
        // before the start.
        QTest::newRow("start past the sheet") << 8 << 3 << 10.0 << 25;
        QTest::newRow("start before the sheet") << 8 << 3 << 10.0 << 0;
    }

    void invalidSheets()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(double, margin);
        QFETCH(int, start);
        LabelSheet sheet;
        sheet.rows = rows;
        sheet.columns = columns;
        // One margin value is used on all four sides, and the gaps stay at the LabelSheet
        // defaults.
        sheet.topMargin = sheet.bottomMargin = sheet.leftMargin = sheet.rightMargin = margin;
        sheet.startPosition = start;
        QVERIFY(!sheet.isValid());
    }

    void barcodesScanBack_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("inventory numbers, 3x8")
            << QStringList { "0001", "0427", "1234", "9999", "0010" } << 8 << 3;
        QTest::newRow("member numbers, 2x5 cards")
            << QStringList { "7", "42", "1053", "2147483647" } << 5 << 2;
        QTest::newRow("letters and digits") << QStringList { "A-12", "7b", "0000" } << 10 << 4;
    }

    /** What a scanner reads from the printed sheet equals the numbers, each once. */
    void barcodesScanBack()
    {
        QFETCH(QStringList, numbers);
        QFETCH(int, rows);
        QFETCH(int, columns);
        LabelSheet sheet;
        sheet.rows = rows;
        sheet.columns = columns;
        QVector<LabelItem> items;
        for (const QString &number : numbers)
            items.append({ number, "Çalıkuşu ve Şeker Portakalı Öğretmen Günlüğü", "8 / B" });
        const LabelDocument document(items, sheet, "Üye Kartları");
        // All rows fit on one sheet, so page 0 alone holds every barcode.
        QCOMPARE(document.pageCount(), 1);
        QTemporaryDir dir;
        QStringList expected = numbers;
        // scanBarcodes sorts its output, so the expected list is sorted too; a missing or doubled
        // symbol changes the list.
        expected.sort();
        QCOMPARE(test::scanBarcodes(test::renderPage(document, 0), dir.path()), expected);
    }

    /** The bars are zint's Code 128 shapes, not a bitmap; a text outside Latin-1 has none. */
    void code128Symbols()
    {
        const Code128 code("0427");
        QVERIFY(code.isValid());
        // Start C, two digit pairs, check, stop: 57 modules and two quiet zones of 10.
        QCOMPARE(code.modules(), 77);
        QVERIFY(code.bars().size() > 10);
        // An empty text gives no valid symbol either.
        QVERIFY(!Code128(QString()).isValid());
        QVERIFY(!Code128("Ş12").isValid());
    }

    /** The window's boxes make the sheet; the start position follows the sheet's size. */
    void windowSheetAndChoice()
    {
        ScriptedDialogs dialogs;
        // The third argument holds 0-based selected rows, so 4 and 9 choose "0005" and "0010".
        LabelSheetWindow window("Kitap Etiketleri", numberedItems(30), { 4, 9 });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window must fit on a 1024 × 768 screen.
        QVERIFY(window.width() <= 1024 && window.height() <= 768);
        auto *rows = window.findChild<QSpinBox *>("RowsBox");
        auto *columns = window.findChild<QSpinBox *>("ColumnsBox");
        auto *start = window.findChild<QSpinBox *>("StartPositionBox");
        auto *top = window.findChild<QDoubleSpinBox *>("TopMarginBox");
        auto *selected = window.findChild<QRadioButton *>("SelectedRowsChoice");
        auto *whole = window.findChild<QRadioButton *>("WholeListChoice");
        auto *pdfButton = window.findChild<QPushButton *>("PdfButton");
        auto *summary = window.findChild<QLabel *>("LabelSummary");
        // Controls are found by object name, so renaming one in the window breaks these lookups.
        QVERIFY(rows && columns && start && top && selected && whole && pdfButton && summary);

        QVERIFY(selected->isChecked()); // with rows selected, they are what is printed
        QCOMPARE(window.chosenItems().size(), 2);
        QCOMPARE(window.chosenItems().at(0).number, "0005");
        QCOMPARE(window.chosenItems().at(1).number, "0010");
        whole->click();
        QCOMPARE(window.chosenItems().size(), 30);
        QCOMPARE(summary->text(), "30 etiket, 2 yaprak");

        rows->setValue(5);
        columns->setValue(2);
        // The start position's maximum follows rows × columns: 5 × 2 = 10.
        QCOMPARE(start->maximum(), 10);
        start->setValue(10);
        top->setValue(20);
        const LabelSheet sheet = window.sheet();
        QCOMPARE(sheet.rows, 5);
        QCOMPARE(sheet.columns, 2);
        QCOMPARE(sheet.startPosition, 10);
        QCOMPARE(sheet.topMargin, 20.0);
        QCOMPARE(summary->text(), "30 etiket, 4 yaprak"); // 1 + 10 + 10 + 9

        // Labels too small to hold a barcode: nothing can be printed until the sheet is fixed.
        rows->setValue(20);
        // The button comes back only after both boxes return to 3 columns and 8 rows.
        columns->setValue(6);
        QVERIFY(!pdfButton->isEnabled());
        columns->setValue(3);
        rows->setValue(8);
        QVERIFY(pdfButton->isEnabled());

        QTemporaryDir dir;
        const QString path = dir.filePath("etiketler.pdf");
        // The scripted dialogs answer the next save-file question with this path, so PdfButton
        // writes there without a real dialog.
        dialogs.answerSaveFile(path);
        // Going back to the selection prints only "0005" and "0010", which fit on one page.
        selected->click();
        pdfButton->click();
        const PdfText pdf = PdfText::read(path);
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.count(0, "0005"), 1);
        QCOMPARE(pdf.count(0, "0010"), 1);
        QCOMPARE(pdf.count(0, "0001"), 0);
    }

    /** A list with no selection prints the whole list; an empty list prints nothing. */
    void windowWithoutSelection()
    {
        // With no selection the selected-rows choice is disabled and the whole list is chosen.
        LabelSheetWindow window("Üye Kartları", numberedItems(3), {});
        QVERIFY(!window.findChild<QRadioButton *>("SelectedRowsChoice")->isEnabled());
        QVERIFY(window.findChild<QRadioButton *>("WholeListChoice")->isChecked());
        QCOMPARE(window.chosenItems().size(), 3);
        // With no items, both the preview and the PDF buttons are disabled.
        LabelSheetWindow empty("Üye Kartları", {}, {});
        QVERIFY(!empty.findChild<QPushButton *>("PreviewButton")->isEnabled());
        QVERIFY(!empty.findChild<QPushButton *>("PdfButton")->isEnabled());
    }

private:
    // Gives the same four-digit, zero-padded number that numberedItems gives from 1, so items(0)
    // is "0001".
    static QString items(int i) { return QString("%1").arg(i + 1, 4, 10, QChar('0')); }
};

QTEST_MAIN(TestLabelSheet)
#include "test_labelsheet.moc"
