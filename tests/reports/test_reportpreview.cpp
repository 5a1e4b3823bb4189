// The preview window and the direct-print path, with the print, page-setup and save
// dialogs answered by the script.
#include "librarydata.h"
#include "pdftext.h"
#include "reportdocument.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using test::PdfText;

class TestReportPreview : public QObject
{
    Q_OBJECT

private:
    // Folder holding the library files and every PDF the tests write. It is released last in
    // cleanup, after the data that lives in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LibraryData> m_data;
    // Tests queue an answer here (answerSaveFile, answerPrinter, answerPageSetup) before
    // triggering an action, then read back shown() and printDialogs().
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;

    /** The book list with count books, as the book-list print prepares it. */
    std::shared_ptr<ReportDocument> books(int count)
    {
        // Inserts books 1 to count into the "Liste" table; a count of 0 inserts none.
        for (int n = 1; n <= count; ++n)
            test::insertBook(m_data->connection(), "Liste", test::fullBook(n));
        // The query is opened only after the inserts, so the report reads the rows just added.
        m_data->query1().open();
        auto doc = std::make_shared<ReportDocument>(reportdefs::books(), m_data->query1());
        doc->setText("MemoOkul", "Okul");
        doc->setText("MemoListe", "8 / B Belvira Kitap Listesi");
        // A fixed print date keeps the printed text the same on every run.
        doc->setPrintDate(QDate(2026, 3, 14));
        return doc;
    }
    // A failed QVERIFY2 here returns from this helper only, though Qt Test still records the
    // failure for the calling test.
    static void trigger(ReportPreview *preview, const QString &action)
    {
        auto *a = preview->findChild<QAction *>(action);
        QVERIFY2(a, qPrintable(action));
        a->trigger();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_data = std::make_unique<LibraryData>(m_dir->path());
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    // Previews are shown with a null parent, so they outlive the test unless deleted here.
    // QPointer turns null if deleting one widget also deletes another in the list, and qDeleteAll
    // then skips it.
    void cleanup()
    {
        QList<QPointer<QWidget>> previews;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "ReportPreview")
                previews.append(w);
        }
        qDeleteAll(previews);
        m_dialogs.reset();
        m_data.reset();
        m_dir.reset();
    }

    // The default layout holds 44 rows a page: 200 books make 5 pages (4 × 44 = 176, with 24 on
    // the last).
    void previewPaintsOnlyThePagesShown()
    {
        ReportPreview *preview = reportoutput::show(nullptr, books(200), "Kitap Listesi", false);
        QVERIFY(preview);
        QCOMPARE(preview->objectName(), "ReportPreview");
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->document().pageCount(), 5);
        QCOMPARE(preview->findChild<QLabel *>("PreviewPageCount")->text().trimmed(), "/ 5");
        // QTRY waits for painting; at first only the page on screen is painted.
        QTRY_COMPARE(preview->paintedPages(), 1);
        QVERIFY(!preview->findChild<QAction *>("PreviewPrior")->isEnabled());

        trigger(preview, "PreviewNext");
        // currentPage is zero-based.
        QCOMPARE(preview->currentPage(), 1);
        QTRY_COMPARE(preview->paintedPages(), 2);
        trigger(preview, "PreviewLast");
        QCOMPARE(preview->currentPage(), 4);
        QVERIFY(!preview->findChild<QAction *>("PreviewNext")->isEnabled());
        // The spin box counts from 1, so value 3 is page index 2.
        preview->findChild<QSpinBox *>("PreviewPageNumber")->setValue(3);
        QCOMPARE(preview->currentPage(), 2);
        trigger(preview, "PreviewFirst");
        QCOMPARE(preview->currentPage(), 0);
        // After visiting pages 1, 2, 5, 3 and 1 again, the painted count stays within the 5 pages.
        QTRY_VERIFY(preview->paintedPages() <= 5);

        // The opening zoom is the reference: zoom-in must go above it and fit-page below it. The
        // failure message prints both zooms and the window size.
        const double fitted = preview->zoom();
        trigger(preview, "PreviewZoomIn");
        QVERIFY(preview->zoom() > fitted);
        trigger(preview, "PreviewFitPage");
        QVERIFY2(preview->zoom() < fitted,
            qPrintable(QString("%1 %2 %3x%4")
                           .arg(preview->zoom())
                           .arg(fitted)
                           .arg(preview->width())
                           .arg(preview->height())));
    }

    void previewSavesTheWholeListAsPdf()
    {
        ReportPreview *preview = reportoutput::show(nullptr, books(50), "Kitap Listesi", false);
        // The path has no extension; the PDF is read back from path + ".pdf". The suggested name
        // is built from the title given to show.
        const QString path = m_dir->filePath("liste");
        m_dialogs->answerSaveFile(path);
        trigger(preview, "PreviewPdf");
        QCOMPARE(m_dialogs->shown().last().caption, "PDF Olarak Kaydet");
        QVERIFY2(m_dialogs->shown().last().text.endsWith("Kitap Listesi.pdf"),
            qPrintable(m_dialogs->shown().last().text));
        const PdfText pdf = PdfText::read(path + ".pdf");
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 2);
        // Page index 1 is the second of 2 pages (50 books at 44 a page); its last line is the
        // footer.
        QCOMPARE(pdf.lines(1).last(), "Sayfa: 2");
    }

    void cancelledSaveWritesNothing()
    {
        ReportPreview *preview = reportoutput::show(nullptr, books(3), "Kitap Listesi", false);
        // No save answer is queued, so the single dialog shown writes nothing.
        trigger(preview, "PreviewPdf");
        QCOMPARE(QDir(m_dir->path()).entryList({ "*.pdf" }), QStringList());
        QCOMPARE(m_dialogs->shown().size(), 1);
    }

    void unwritablePdfIsReported()
    {
        ReportPreview *preview = reportoutput::show(nullptr, books(3), "Kitap Listesi", false);
        // The folders in this path don't exist, so writing fails and a critical message is
        // expected.
        m_dialogs->answerSaveFile(m_dir->filePath("yok/olmayan/klasör/liste.pdf"));
        trigger(preview, "PreviewPdf");
        QCOMPARE(m_dialogs->shown().last().icon, Dialogs::Icon::Critical);
        QVERIFY(m_dialogs->lastText().startsWith("PDF dosyası yazılamadı"));
    }

    void previewPrintsThroughThePrintDialog()
    {
        ReportPreview *preview = reportoutput::show(nullptr, books(50), "Kitap Listesi", false);
        const QString path = m_dir->filePath("yazici.pdf");
        // The printer is answered with a file path, so the printout lands there as a PDF that can
        // be read back.
        m_dialogs->answerPrinter(path);
        trigger(preview, "PreviewPrint");
        QCOMPARE(m_dialogs->printDialogs(), 1);
        const PdfText pdf = PdfText::read(path);
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 2);
    }

    void pageSetupLaysThePagesOutAgain()
    {
        ReportPreview *preview = reportoutput::show(nullptr, books(50), "Kitap Listesi", false);
        trigger(preview, "PreviewLast");
        QCOMPARE(preview->document().pageCount(), 2);
        QCOMPARE(preview->currentPage(), 1);
        // A4 portrait with 5 mm margins all round: 297 - 10 - 27 - 6 = 254 mm, 50 rows of 5 mm.
        m_dialogs->answerPageSetup(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        trigger(preview, "PreviewPageSetup");
        QCOMPARE(m_dialogs->printDialogs(), 1);
        // 254 mm of body at 5 mm a row gives 50 rows, so the 50 books fit on one page.
        QCOMPARE(preview->document().rowsPerPage(), 50);
        QCOMPARE(preview->document().pageCount(), 1);
        // With one page left, the current page is back at index 0 and the label reads "/ 1".
        QCOMPARE(preview->currentPage(), 0);
        QCOMPARE(preview->findChild<QLabel *>("PreviewPageCount")->text().trimmed(), "/ 1");

        const QString path = m_dir->filePath("a4.pdf");
        m_dialogs->answerSaveFile(path);
        trigger(preview, "PreviewPdf");
        const PdfText pdf = PdfText::read(path);
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        // Four header lines precede the rows, so index 4 + 49 is the 50th row.
        QCOMPARE(pdf.lines(0).value(4 + 49), "0050 Kitap 50 Yazar 50 Roman");
    }

    void printDialogPageRangeIsPrinted()
    {
        ReportPreview *preview = reportoutput::show(nullptr, books(120), "Kitap Listesi", false);
        const QString path = m_dir->filePath("aralik.pdf");
        // Prints pages 2 to 2. With 44 rows a page, page 2 of 3 starts at book 45 and keeps its
        // footer "Sayfa: 2".
        m_dialogs->answerPrinter(path, 2, 2);
        trigger(preview, "PreviewPrint");
        const PdfText pdf = PdfText::read(path);
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.lines(0).value(4), "0045 Kitap 45 Yazar 45 Roman");
        QCOMPARE(pdf.lines(0).last(), "Sayfa: 2");
    }

    // Prints straight to a PDF writer with no preview. The callback gets done and total after each
    // page; returning false at 2 of 5 stops the print, print returns false and no third call
    // follows.
    void progressCanStopALongList()
    {
        const auto doc = books(200);
        QPdfWriter writer(m_dir->filePath("durdur.pdf"));
        QList<int> seen;
        const bool finished = doc->print(writer, 1, 0, [&](int done, int total) {
            seen.append(done);
            return !(done == 2 && total == 5);
        });
        QVERIFY(!finished);
        QCOMPARE(seen, QList<int>({ 1, 2 }));
    }

    // One run accepts the print dialog, the other declines it.
    void directPrintShowsThePrintDialogFirst_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("printed") << true;
        QTest::newRow("declined") << false;
    }
    void directPrintShowsThePrintDialogFirst()
    {
        QFETCH(bool, accept);
        const QString path = m_dir->filePath("direkt.pdf");
        // An empty printer answer declines the dialog.
        m_dialogs->answerPrinter(accept ? path : QString());
        // Direct print returns no preview whether the dialog was accepted or declined.
        QVERIFY(!reportoutput::show(nullptr, books(3), "Kitap Listesi", true));
        QCOMPARE(m_dialogs->printDialogs(), 1);
        QCOMPARE(QFile::exists(path), accept);
        // Any preview that direct print created must not be visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "ReportPreview" || !w->isVisible());
        if (accept) {
            const PdfText pdf = PdfText::read(path);
            QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
            QCOMPARE(pdf.lines(0).value(4), "0001 Kitap 1 Yazar 1 Roman");
        }
    }
};

QTEST_MAIN(TestReportPreview)
#include "test_reportpreview.moc"
