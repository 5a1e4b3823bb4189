/*
 * Works out a label sheet's geometry in millimetres. labelSize shares the paper left after the
 * margins and gaps equally among the columns and rows, and labelRect places one cell using that
 * size. place and pageCount map a run's index onto a page and cell, counting from startPosition.
 * labelRect and place divide by columns or labelsPerPage, so they expect at least one row and one
 * column, which isValid checks.
 */
#include "labelsheet.h"

#include <QPageSize>
#include <algorithm>

namespace belvira {

QPageLayout LabelSheet::pageLayout()
{
    QPageLayout layout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    // Labels sit where the sheet has them, even where a printer would keep a margin of its own.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// With the defaults: width (210 − 7 − 7 − 2 × 2.5) / 3 ≈ 63.67 mm, height (297 − 13 − 13) / 8 =
// 33.875 mm.
QSizeF LabelSheet::labelSize() const
{
    if (rows < 1 || columns < 1)
        return {};
    const QSizeF paper = paperSize();
    const double width
        = (paper.width() - leftMargin - rightMargin - (columns - 1) * columnGap) / columns;
    const double height = (paper.height() - topMargin - bottomMargin - (rows - 1) * rowGap) / rows;
    return { width, height };
}

bool LabelSheet::isValid() const
{
    if (rows < 1 || columns < 1 || startPosition < 1 || startPosition > labelsPerPage())
        return false;
    // Negative margins or gaps are refused even when they would make the labels larger.
    if (std::min({ topMargin, bottomMargin, leftMargin, rightMargin, columnGap, rowGap }) < 0)
        return false;
    const QSizeF size = labelSize();
    return size.width() >= MinimumLabelWidth && size.height() >= MinimumLabelHeight;
}

QRectF LabelSheet::labelRect(int cell) const
{
    const QSizeF size = labelSize();
    // Cells count along the rows: with 3 columns, cell 4 is row 1, column 1.
    const int row = cell / columns;
    const int column = cell % columns;
    return QRectF(leftMargin + column * (size.width() + columnGap),
        topMargin + row * (size.height() + rowGap), size.width(), size.height());
}

// (210 − 15 − 15 − 10) / 2 = 85 mm wide and (297 − 13.5 − 13.5) / 5 = 54 mm high.
LabelSheet memberCardSheet()
{
    LabelSheet sheet;
    sheet.rows = 5;
    sheet.columns = 2;
    sheet.topMargin = sheet.bottomMargin = 13.5;
    sheet.leftMargin = sheet.rightMargin = 15;
    sheet.columnGap = 10;
    sheet.rowGap = 0;
    return sheet;
}

LabelSheet::Place LabelSheet::place(int index) const
{
    // Starting at label 23 of a 24-label sheet, index 2 gives slot 24, which is page 1, cell 0.
    const int slot = startPosition - 1 + index;
    return { slot / labelsPerPage(), slot % labelsPerPage() };
}

int LabelSheet::pageCount(int count) const
{
    // An empty run still counts as one page.
    if (count <= 0)
        return 1;
    return place(count - 1).page + 1;
}

} // namespace belvira
