/*
 * Sends a paged document out as a PDF file, to a printer chosen in a dialog, or into a preview
 * window. Only the PDF path shows page progress, and a cancelled PDF is deleted; printing shows an
 * error when the document could not be printed.
 */
#include "reportoutput.h"

#include "busycursor.h"
#include "dialogs.h"
#include "pageddocument.h"
#include "reportpreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>

namespace belvira::reportoutput {

using namespace Qt::StringLiterals;

namespace {
/** A progress bar over the pages of a long list (shown only when it takes a while). */
class PageProgress
{
public:
    PageProgress(QWidget *parent, int pages)
    {
        // Without a parent there is no dialog, and callback() then gives an empty progress, so the
        // job cannot be stopped.
        if (!parent)
            return;
        m_dialog = std::make_unique<QProgressDialog>(
            u"Liste hazırlanıyor…"_s, u"İptal"_s, 0, pages, parent);
        m_dialog->setObjectName(u"ReportProgress"_s);
        m_dialog->setWindowTitle(u"Belvira"_s);
        m_dialog->setWindowModality(Qt::WindowModal);
        // The dialog appears only if the job is still running after half a second.
        m_dialog->setMinimumDuration(500);
    }

    PagedDocument::Progress callback()
    {
        if (!m_dialog)
            return {};
        // The lambda keeps this, so the PageProgress must outlive the print call, as it does in
        // writePdf.
        return [this](int done, int total) {
            // Every tenth page is plenty for the bar and keeps the event loop out of the way.
            if (done % 10 == 0 || done == total) {
                m_dialog->setLabelText(u"Sayfa %1 / %2"_s.arg(done).arg(total));
                m_dialog->setValue(done);
            }
            return !m_dialog->wasCanceled();
        };
    }
    bool cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
} // namespace

bool writePdf(
    const PagedDocument &document, const QString &path, QString *errorText, QWidget *parent)
{
    bool written = false;
    PageProgress progress(parent, document.pageCount());
    {
        BusyCursor busy;
        QPdfWriter writer(path);
        writer.setCreator(u"Belvira"_s);
        writer.setTitle(document.documentTitle());
        writer.setResolution(1200);
        written = document.print(writer, 1, 0, progress.callback());
    }
    // A cancelled job gives false with no error text, and its file is removed.
    if (progress.cancelled()) {
        QFile::remove(path);
        return false;
    }
    // QPdfWriter says nothing about a file it could not write; what reached the disk does.
    const QFileInfo file(path);
    if (written && file.exists() && file.size() > 0)
        return true;
    if (errorText)
        *errorText = u"PDF dosyası yazılamadı:\n%1"_s.arg(QDir::toNativeSeparators(path));
    return false;
}

bool printWithDialog(QWidget *parent, const PagedDocument &document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document.pageLayout());
    printer.setFromTo(1, document.pageCount());
    printer.setDocName(document.documentTitle());
    if (!dialogs().choosePrinter(parent, &printer))
        return false;
    // Only an explicit page range is passed on; otherwise every page prints, from 1 to the end
    // (0).
    const bool range = printer.printRange() == QPrinter::PageRange;
    bool printed = false;
    {
        BusyCursor busy;
        printed
            = document.print(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0);
    }
    if (!printed)
        dialogs().error(
            parent, u"Liste yazıcıya gönderilemedi. Yazıcıyı denetleyip yeniden deneyin."_s);
    return printed;
}

ReportPreview *show(
    QWidget *parent, std::shared_ptr<PagedDocument> document, const QString &title, bool direct)
{
    // Direct output skips the preview and returns null; otherwise the preview deletes itself when
    // closed and blocks the whole application while open.
    if (direct) {
        printWithDialog(parent, *document);
        return nullptr;
    }
    auto *preview = new ReportPreview(std::move(document), title, parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->show();
    return preview;
}

} // namespace belvira::reportoutput
