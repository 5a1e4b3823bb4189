/*
 * Paints label sheets one page at a time. paintPage uses LabelSheet::place to find the items that
 * land on the requested page and turns each label's millimetre rectangle into device units.
 * paintLabel then stacks a bold title line, a centred barcode, the number in figures and a caption
 * inside that rectangle. Every size is worked out from the painter's device DPI at paint time, so
 * one document serves preview, printer and PDF.
 */
#include "labeldocument.h"

#include "code128.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace belvira {

namespace {
constexpr double Padding = 2; ///< mm kept free inside each label's edges
// About 2.835 points per millimetre.
constexpr double PointsPerMm = 72.0 / 25.4;

// A 5 mm line gives 5 × 0.7 × 2.835 ≈ 9.9 pt; very short lines are held at 4 pt.
QFont labelFont(double heightMm, bool bold)
{
    QFont font(PagedDocument::fontFamily());
    // A line's text takes about 70% of its height, leaving room for accents such as Ş and Ğ.
    font.setPointSizeF(std::max(4.0, heightMm * 0.7 * PointsPerMm));
    font.setBold(bold);
    return font;
}
} // namespace

LabelDocument::LabelDocument(
    QVector<LabelItem> items, const LabelSheet &sheet, const QString &title)
    : PagedDocument(LabelSheet::pageLayout())
    , m_items(std::move(items))
    , m_sheet(sheet)
    , m_title(title)
{
}

int LabelDocument::pageCount() const
{
    return m_sheet.pageCount(m_items.size());
}

void LabelDocument::paintPage(QPainter &painter, int page) const
{
    // At 300 dpi this is about 11.81 device units per millimetre.
    const double unitsPerMm = painter.device()->logicalDpiX() / 25.4;
    painter.save();
    // The sheet is measured from the paper's corner, whatever margins the page setup has.
    const QRectF printable = pageLayout().paintRect(QPageLayout::Millimeter);
    painter.translate(-printable.left() * unitsPerMm, -printable.top() * unitsPerMm);
    // place() grows with the index, so items for earlier pages are skipped and the loop ends at
    // the first item of a later page.
    for (int index = 0; index < m_items.size(); ++index) {
        const LabelSheet::Place place = m_sheet.place(index);
        if (place.page < page)
            continue;
        if (place.page > page)
            break;
        const QRectF mm = m_sheet.labelRect(place.cell);
        paintLabel(painter,
            QRectF(mm.left() * unitsPerMm, mm.top() * unitsPerMm, mm.width() * unitsPerMm,
                mm.height() * unitsPerMm),
            m_items.at(index));
    }
    painter.restore();
}

void LabelDocument::paintLabel(QPainter &painter, const QRectF &rect, const LabelItem &item) const
{
    const double unitsPerMm = painter.device()->logicalDpiX() / 25.4;
    const double padding = Padding * unitsPerMm;
    const QRectF inner = rect.adjusted(padding, padding, -padding, -padding);
    // A line is 5 mm high at most, or 17% of the inner height on small labels. A 33.9 mm label has
    // an inner height of 29.9 mm after 2 mm padding on each side; 17% of that is 5.1 mm, so the 5
    // mm cap applies.
    const double line = std::min(5.0 * unitsPerMm, inner.height() * 0.17);
    const double numberLine = std::min(4.5 * unitsPerMm, inner.height() * 0.15);
    const QRectF titleRect(inner.left(), inner.top(), inner.width(), line);
    const QRectF captionRect(inner.left(), inner.bottom() - line, inner.width(), line);
    const QRectF numberRect(
        inner.left(), captionRect.top() - numberLine, inner.width(), numberLine);
    const double gap = 0.5 * unitsPerMm;
    // The barcode gets whatever height is left between the title (plus a 0.5 mm gap) and the
    // number line.
    const QRectF barRect(inner.left(), titleRect.bottom() + gap, inner.width(),
        numberRect.top() - titleRect.bottom() - gap);

    const auto drawLine
        = [&painter, unitsPerMm](const QRectF &box, const QString &text, bool bold) {
              const QFont font = labelFont(box.height() / unitsPerMm, bold);
              painter.setFont(font);
              const QFontMetricsF metrics(font, painter.device());
              // Text too wide for the box is cut and ends with an ellipsis, so it stays on one
              // line.
              const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
              painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown);
          };

    painter.setPen(Qt::black);
    drawLine(titleRect, item.title, true);
    const Code128 code(item.number);
    // A number zint cannot encode leaves the bar area blank, but the number and caption are still
    // printed.
    if (code.isValid()) {
        // Modules of 0.5 mm at most: a short number stays compact and easy to scan.
        const double width = std::min(barRect.width(), code.modules() * 0.5 * unitsPerMm);
        code.paint(painter,
            QRectF(barRect.center().x() - width / 2, barRect.top(), width, barRect.height()));
    }
    drawLine(numberRect, item.number, false);
    drawLine(captionRect, item.caption, false);
}

} // namespace belvira
