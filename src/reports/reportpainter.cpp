// Painting one page of a prepared list: the title band, the header strip, the boxed detail
// rows and the page footer, in millimetres converted to the device's own units.
#include "reportdocument.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace belvira {

namespace {

using namespace Qt::StringLiterals;

/** Millimetres to the painter's device units, and the fonts of a list. */
class PagePainter
{
public:
    // m_unitsPerMm comes from the device's horizontal logical DPI, so the same code draws at
    // screen size in the preview image and at printer resolution on paper; at 600 dpi that is
    // about 23.6 units per millimetre. Each column's font and metrics are built once per page,
    // using the column's own height or the list's detail height when it is 0 or less.
    PagePainter(QPainter &painter, const ReportDefinition &definition)
        : m_painter(painter)
        , m_definition(definition)
        , m_unitsPerMm(painter.device()->logicalDpiX() / 25.4)
    {
        for (const ReportColumn &column : definition.columns) {
            const QFont f
                = font(column.fontHeight > 0 ? column.fontHeight : definition.detailFontHeight);
            m_columnFonts.append(f);
            m_columnMetrics.append(QFontMetricsF(f, painter.device()));
        }
    }

    double mm(double value) const { return value * m_unitsPerMm; }
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(mm(left), mm(top), mm(width), mm(height));
    }

    QFont font(double height, bool bold = false, bool underline = false) const
    {
        QFont f(ReportDocument::fontFamily());
        // The height is turned into a point size by pointsOfHeight; since point sizes follow the
        // device's resolution, the preview image's DPI is set from the zoom.
        f.setPointSizeF(pointsOfHeight(height));
        f.setBold(bold);
        f.setUnderline(underline);
        // Unhinted glyphs keep the same widths at every resolution: the preview shows the
        // layout the paper gets.
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }

    /** One line of text in box, cut at the last character that fits (nothing spills over). */
    void line(const QRectF &box, Qt::Alignment alignment, const QString &text)
    {
        if (!text.isEmpty())
            line(box, alignment, text, QFontMetricsF(m_painter.font(), m_painter.device()));
    }
    void line(const QRectF &box, Qt::Alignment alignment, const QString &text,
        const QFontMetricsF &metrics)
    {
        if (text.isEmpty())
            return;
        QString shown = text;
        // Measuring is as dear as drawing: only a text that might not fit is measured.
        const bool mayOverflow = metrics.maxWidth() * shown.size() > box.width();
        if (mayOverflow && metrics.horizontalAdvance(shown) > box.width()) {
            // Characters are dropped from the end one at a time, measuring again each time, until
            // the rest fits or nothing is left.
            while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > box.width())
                shown.chop(1);
        }
        // The width was already cut above; TextDontClip still lets glyphs show when the box is
        // shorter than the font.
        m_painter.drawText(box, int(alignment) | Qt::TextSingleLine | Qt::TextDontClip, shown);
    }

    void frame(const QRectF &box, double penMm)
    {
        m_painter.setPen(QPen(Qt::black, mm(penMm)));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(box);
    }

    /**
     * The captions over their columns, never cut: a centred column's caption is centred over
     * it (kept inside the band), every other caption starts where its column starts.
     */
    void captions(const QColor &colour)
    {
        const ReportDefinition &d = m_definition;
        m_painter.setPen(colour);
        m_painter.setFont(font(d.captionFontHeight, true));
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        for (const ReportColumn &column : d.columns) {
            const double width = metrics.horizontalAdvance(column.caption);
            double left = mm(column.left);
            if (column.alignment & Qt::AlignHCenter)
                left = (mm(column.left) + mm(d.columnRight(column)) - width) / 2;
            // The caption must start between 0 and bandWidth minus its width; e.g. a caption 30
            // wide in a band 100 wide starts between 0 and 70. A caption wider than the band gets
            // an upper bound of 0 and starts at 0.
            left = std::clamp(left, 0.0, std::max(0.0, mm(d.bandWidth) - width));
            const QRectF box(
                left, mm(d.captionTop), width + 1, mm(d.stripTop + d.stripHeight - d.captionTop));
            m_painter.drawText(box,
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                column.caption);
        }
    }

    void schoolAndListTitle(const ReportDocument &document)
    {
        const ReportDefinition &d = m_definition;
        m_painter.setPen(Qt::black);
        m_painter.setFont(font(19, true));
        // The school name grows downwards with its text, centred over the band.
        m_painter.drawText(rect(0, d.schoolTop, d.bandWidth, d.listTop - d.schoolTop),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
            document.text(u"MemoOkul"_s));
        m_painter.setFont(font(16, true, true));
        line(rect(0, d.listTop, d.bandWidth, 6), Qt::AlignHCenter | Qt::AlignTop,
            document.text(u"MemoListe"_s));
        m_painter.setFont(font(11));
        line(rect(0, d.dateTop, d.bandWidth, 4), Qt::AlignRight | Qt::AlignTop,
            document.printDate().toString(u"dd.MM.yyyy"_s));
        frame(rect(0, d.stripTop, d.bandWidth, d.stripHeight), 0.4);
        captions(Qt::black);
    }

    void boxedHeading()
    {
        const ReportDefinition &d = m_definition;
        // The heading box fills the space above the header strip and ends 2 mm before stripTop.
        const QRectF box = rect(0, 0, d.bandWidth, d.stripTop - 2);
        frame(box, 0.3);
        m_painter.setPen(Qt::black);
        m_painter.setFont(font(16, true));
        line(box, Qt::AlignCenter, d.heading);
        // The strip is filled black, which is why the captions are then drawn in white.
        m_painter.fillRect(rect(0, d.stripTop, d.bandWidth, d.stripHeight), Qt::black);
        captions(Qt::white);
    }

    void detailRow(const ReportDocument &document, int row, double top)
    {
        const ReportDefinition &d = m_definition;
        frame(rect(0, top, d.bandWidth, d.detailHeight), 0.2);
        m_painter.setPen(Qt::black);
        for (int c = 0; c < d.columns.size(); ++c) {
            const ReportColumn &column = d.columns.at(c);
            // The font is set only when a column's font differs from the previous column's, so
            // neighbouring columns with the same font share one switch per row.
            if (c == 0 || m_columnFonts.at(c) != m_columnFonts.at(c - 1))
                m_painter.setFont(m_columnFonts.at(c));
            const QRectF box
                = rect(column.left, top, d.columnRight(column) - column.left, d.detailHeight);
            // The column's metrics built in the constructor are passed along, so no metrics are
            // created per row.
            line(box, column.alignment | Qt::AlignVCenter, document.cell(row, c),
                m_columnMetrics.at(c));
        }
    }

    void footer(int page, double printableHeight)
    {
        const ReportDefinition &d = m_definition;
        m_painter.setPen(Qt::black);
        m_painter.setFont(font(d.footerFontHeight));
        // The footer takes the last footerHeight millimetres of the printable height, with the
        // page number counted from 1.
        line(rect(0, printableHeight - d.footerHeight, d.bandWidth, d.footerHeight),
            Qt::AlignRight | Qt::AlignVCenter, u"Sayfa: "_s + QString::number(page + 1));
    }

private:
    QPainter &m_painter;
    const ReportDefinition &m_definition;
    double m_unitsPerMm;
    QVector<QFont> m_columnFonts;
    QVector<QFontMetricsF> m_columnMetrics;
};

} // namespace

void ReportDocument::paintPage(QPainter &painter, int page) const
{
    // A page outside 0 to pageCount() - 1 draws nothing.
    if (page < 0 || page >= pageCount())
        return;
    // save and restore give the caller back its pen, font and render hints after the page.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter p(painter, m_definition);
    if (m_definition.title == ReportDefinition::Title::BoxedHeading)
        p.boxedHeading();
    else
        p.schoolAndListTitle(*this);
    const int perPage = rowsPerPage();
    // Rows are split evenly by rowsPerPage; e.g. with 40 per page, page 2 (from 0) shows rows 80
    // to 119, and the last page stops at m_rowCount.
    const int first = page * perPage;
    const int last = std::min(m_rowCount, first + perPage);
    for (int row = first; row < last; ++row)
        p.detailRow(
            *this, row, m_definition.titleHeight + (row - first) * m_definition.detailHeight);
    p.footer(page, pageLayout().paintRect(QPageLayout::Millimeter).height());
    painter.restore();
}

} // namespace belvira
