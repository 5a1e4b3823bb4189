#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace belvira {

/**
 * Anything printed page by page: the preview, the printer and the PDF writer need no more
 * than the page layout, the page count and a painter for one page. Printed lists, label
 * sheets and letters all go out through it.
 */
class PagedDocument
{
public:
    explicit PagedDocument(QPageLayout layout = {})
        : m_layout(std::move(layout))
    {
    }
    virtual ~PagedDocument() = default;

    /** The paper, orientation and margins; the document's own unless the user set up the page. */
    QPageLayout pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }

    /** Pages to print; at least one. */
    virtual int pageCount() const = 0;
    /**
     * Paints page (from 0) with the painter's origin at the top-left of the printable area, in
     * the units of the painter's device.
     */
    virtual void paintPage(QPainter &painter, int page) const = 0;
    /** The title a PDF file and a print job carry. */
    virtual QString documentTitle() const = 0;
    /** The file name (without .pdf) offered when the document is saved. */
    virtual QString fileName() const = 0;

    /** Told after each page the pages done and the pages to print; false stops the printing. */
    using Progress = std::function<bool(int done, int total)>;

    /**
     * Prints pages fromPage..toPage (from 1; 0 means to the last) on device, in the
     * document's page layout. False when the device cannot be painted on or progress stopped.
     */
    bool print(QPagedPaintDevice &device, int fromPage = 1, int toPage = 0,
        const Progress &progress = {}) const;

    /** The family every text is drawn in: Arial where installed, else Liberation Sans. */
    static QString fontFamily();

private:
    QPageLayout m_layout;
};

} // namespace belvira
