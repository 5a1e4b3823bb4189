/*
 * Shows one page of a PagedDocument as a sheet of paper on a dark background. The page is rendered
 * into an offscreen RGB image that is cached by page number and zoom. setPage resizes the widget
 * to the paper plus a border and schedules a repaint. paintEvent asks pageImage for the image,
 * which is rendered again only when the page or zoom differs from the cached one. invalidate drops
 * the cache, and m_painted counts the images actually rendered.
 */
#include "reportpageview.h"

#include "pageddocument.h"

#include <QPainter>

namespace belvira {

ReportPageView::ReportPageView(const PagedDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("PreviewPage"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

int ReportPageView::resolution(double zoom) const
{
    // Whole dots per inch, as a paint device reports them, so that size and drawing agree.
    return std::max(8, qRound(logicalDpiX() * zoom));
}

QSize ReportPageView::paperSize(double zoom) const
{
    const QSizeF paper = m_document.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Example: at 96 dpi and zoom 1 there are 96 / 25.4 ≈ 3.78 pixels per millimetre, so an A4
    // width of 210 mm becomes 794 pixels.
    const double pixelsPerMm = resolution(zoom) / 25.4;
    return QSize(qRound(paper.width() * pixelsPerMm), qRound(paper.height() * pixelsPerMm));
}

void ReportPageView::setPage(int page, double zoom)
{
    m_page = page;
    m_zoom = zoom;
    const QSize paper = paperSize(zoom);
    setFixedSize(paper.width() + 2 * Gap, paper.height() + 2 * Gap);
    update();
}

void ReportPageView::invalidate()
{
    m_imagePage = -1;
    setPage(m_page, m_zoom);
}

const QImage &ReportPageView::pageImage()
{
    if (m_imagePage == m_page && m_imageZoom == m_zoom)
        return m_image;
    const QSize paper = paperSize(m_zoom);
    const int dpi = resolution(m_zoom);
    m_image = QImage(paper, QImage::Format_RGB32);
    // The image's resolution is the zoomed screen's: the fonts' point sizes follow it.
    m_image.setDotsPerMeterX(qRound(dpi / 0.0254));
    m_image.setDotsPerMeterY(qRound(dpi / 0.0254));
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    const QRectF printable = m_document.pageLayout().paintRect(QPageLayout::Millimeter);
    // The origin moves to the top-left corner of the printable area, so paintPage draws in
    // coordinates measured from the margins.
    painter.translate(printable.left() * dpi / 25.4, printable.top() * dpi / 25.4);
    m_document.paintPage(painter, m_page);
    painter.end();
    m_imagePage = m_page;
    m_imageZoom = m_zoom;
    ++m_painted;
    return m_image;
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage &image = pageImage();
    // A black rectangle 3 pixels right of and below the paper, drawn first, shows as a shadow.
    painter.fillRect(QRect(Gap + 3, Gap + 3, image.width(), image.height()), Qt::black);
    painter.drawImage(Gap, Gap, image);
}

} // namespace belvira
