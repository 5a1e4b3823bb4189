#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace belvira {

class PagedDocument;
class ReportPreview;

/** Where a prepared list goes: a PDF file, the printer, or the preview window. */
namespace reportoutput {

/**
 * Writes every page to a PDF file at path; false (and errorText) when it cannot. With a
 * parent, a long list shows a progress bar whose "İptal" stops it: then nothing is left at
 * path and errorText stays empty.
 */
bool writePdf(const PagedDocument &document, const QString &path, QString *errorText = nullptr,
    QWidget *parent = nullptr);

/**
 * The print dialog first, with the default printer chosen; declining it prints nothing.
 * Prints the pages chosen there and tells the user when the printer cannot be used.
 * Returns true when the pages were sent.
 */
bool printWithDialog(QWidget *parent, const PagedDocument &document);

/**
 * Shows a list the way the direct-print option says: straight to the print dialog when
 * direct, else in a new preview window (returned; it deletes itself when closed).
 */
ReportPreview *show(
    QWidget *parent, std::shared_ptr<PagedDocument> document, const QString &title, bool direct);

} // namespace reportoutput
} // namespace belvira
