#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace belvira {

/**
 * An A4 sheet of sticky labels: rows × columns of equal labels between the margins, with
 * optional gaps between them, all in millimetres from the paper's top-left corner. The first
 * sheet may be partly used: printing starts at startPosition (1 = top left, counted along the
 * rows), later sheets at the first label.
 */
struct LabelSheet
{
    int rows = 8;
    int columns = 3;
    double topMargin = 13;
    double bottomMargin = 13;
    double leftMargin = 7;
    double rightMargin = 7;
    double columnGap = 2.5;
    double rowGap = 0;
    int startPosition = 1;

    /** Labels smaller than this in either direction cannot hold a readable barcode. */
    static constexpr double MinimumLabelWidth = 25;
    static constexpr double MinimumLabelHeight = 15;

    static QSizeF paperSize() { return { 210, 297 }; }

    /** A4 portrait, no margins: the labels are placed on the paper itself. */
    static QPageLayout pageLayout();

    int labelsPerPage() const { return rows * columns; }
    QSizeF labelSize() const;
    /** Whether the labels fit the paper, are large enough and the start lies on the sheet. */
    bool isValid() const;
    /** The rectangle of the label in cell (from 0, along the rows) of a page. */
    QRectF labelRect(int cell) const;

    struct Place
    {
        int page = 0;
        int cell = 0;
    };
    /** Where the label with index (from 0) of a run lands, counting from startPosition. */
    Place place(int index) const;
    /** The pages a run of count labels takes; at least one. */
    int pageCount(int count) const;
};

/** Ten member cards of 85 × 54 mm (a bank card's size), two across. */
LabelSheet memberCardSheet();

} // namespace belvira
