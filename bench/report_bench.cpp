// Printing the book list: from the press of "Yazdır" to the first page in the preview, paging
// through the preview, and the whole list written as PDF, with its peak memory, at each
// catalogue size given (default 100,000 books).
#include "benchutil.h"
#include "catalogue.h"
#include "librarydata.h"
#include "reportdocument.h"
#include "reportoutput.h"
#include "reportpreview.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>

using namespace belvira;
using namespace belvira::bench;

namespace {
/** Starts the peak-memory count afresh (Linux: "5" to clear_refs resets VmHWM). */
void resetPeakMemory()
{
    // Where the file cannot be opened for writing, nothing is written and the peak count is left
    // as it was.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

/** Lets the preview paint until it has painted painted pages in all. */
void waitForPaint(const ReportPreview &preview, int painted)
{
    // The count is a running total for the preview's whole life, not for this call. The first page
    // makes 1, next-page step k waits for 1 + k, and the final jump waits for 22. Each pass waits
    // at most 50 ms for events, then checks again.
    while (preview.paintedPages() < painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

std::shared_ptr<ReportDocument> bookList(Dataset &books)
{
    // The document is held by a shared pointer so that it outlives the preview deleted below and
    // can then be written as PDF.
    auto document = std::make_shared<ReportDocument>(reportdefs::books(), books);
    document->setText(QStringLiteral("MemoOkul"), QStringLiteral("Yeşilvadi İlköğretim Okulu"));
    document->setText(QStringLiteral("MemoListe"), QStringLiteral("8 / B Belvira Kitap Listesi"));
    document->setPrintDate(QDate::currentDate());
    return document;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QList<int> sizes;
    // Arguments that are not positive integers are dropped. For example, "abc 50000 -3" gives
    // {50000}, and if none are left the list falls back to 100,000.
    for (int i = 1; i < argc; ++i) {
        if (const int n = QByteArray(argv[i]).toInt(); n > 0)
            sizes.append(n);
    }
    if (sizes.isEmpty())
        sizes = { 100000 };
    for (int count : sizes) {
        QTemporaryDir dir;
        {
            LibraryData data(dir.path());
            generateCatalogue(data.connection(), { count });
        }
        LibraryData data(dir.path());
        Dataset &books = data.query1();
        books.open();
        // The open is not timed here; the zero and "(done)" only mark that the list is open.
        report(QStringLiteral("open Query1 (%1 books)").arg(count), 0, "(done)");

        std::shared_ptr<ReportDocument> document;
        ReportPreview *preview = nullptr;
        // The time covers building the document, showing the preview and waiting until its first
        // page is painted.
        const double firstMs = timeMs([&] {
            document = bookList(books);
            preview = reportoutput::show(nullptr, document, QStringLiteral("Kitap Listesi"), false);
            waitForPaint(*preview, 1);
        });
        report(QStringLiteral("press to first page in the preview (%1 pages)")
                   .arg(document->pageCount()),
            firstMs, "ms");

        double worstMs = 0;
        double totalMs = 0;
        constexpr int Steps = 20;
        // Each step waits for its own page to be painted, so the mean and the worst include
        // painting, not just the page change.
        for (int step = 1; step <= Steps; ++step) {
            const double ms = timeMs([&] {
                preview->nextPage();
                waitForPaint(*preview, 1 + step);
            });
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
        }
        report(QStringLiteral("next page, painted: mean of %1").arg(Steps), totalMs / Steps, "ms");
        report(QStringLiteral("next page, painted: worst of %1").arg(Steps), worstMs, "ms");
        const double lastMs = timeMs([&] {
            preview->lastPage();
            waitForPaint(*preview, 2 + Steps);
        });
        report(QStringLiteral("jump to the last page, painted"), lastMs, "ms");
        // Deleting the preview leaves the document alive for the PDF write.
        delete preview;

        const QString path = dir.filePath(QStringLiteral("liste.pdf"));
        // Memory is read before the peak is reset, so the later peak reflects the PDF write alone
        // where the reset works.
        const double before = residentMb();
        resetPeakMemory();
        bool written = false;
        const std::clock_t cpuStart = std::clock();
        const double pdfMs = timeMs([&] { written = reportoutput::writePdf(*document, path); });
        const double pdfCpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        report(QStringLiteral("whole list to PDF (%1 pages)%2")
                   .arg(document->pageCount())
                   .arg(written ? QString() : QStringLiteral(" FAILED")),
            pdfMs, "ms");
        report(QStringLiteral("  of which processor time"), pdfCpuMs, "ms");
        report(QStringLiteral("resident memory before writing"), before, "MB");
        report(QStringLiteral("peak resident memory while writing"), peakResidentMb(), "MB");
        report(QStringLiteral("PDF file size"), QFileInfo(path).size() / 1048576.0, "MB");
    }
    return 0;
}
