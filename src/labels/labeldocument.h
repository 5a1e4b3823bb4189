#pragma once

#include "labelsheet.h"
#include "pageddocument.h"

#include <QString>
#include <QVector>

namespace belvira {

/** What one label shows: a title line, the number as a barcode and in figures, a caption. */
struct LabelItem
{
    QString number; ///< the inventory or member number, as a scanner must read it back
    QString title; ///< the book's title or the member's name
    QString caption; ///< the school's name or the member's class
};

/**
 * Labels laid out on A4 label sheets, one page per sheet. The same painter serves the
 * preview, the printer and the PDF file, and the barcodes are vector shapes, so a printed
 * label is as sharp as the printer allows.
 */
class LabelDocument : public PagedDocument
{
public:
    LabelDocument(QVector<LabelItem> items, const LabelSheet &sheet, const QString &title);

    const LabelSheet &sheet() const { return m_sheet; }
    const QVector<LabelItem> &items() const { return m_items; }

    int pageCount() const override;
    void paintPage(QPainter &painter, int page) const override;
    QString documentTitle() const override { return m_title; }
    QString fileName() const override { return m_title; }

private:
    void paintLabel(QPainter &painter, const QRectF &rect, const LabelItem &item) const;

    QVector<LabelItem> m_items;
    LabelSheet m_sheet;
    QString m_title;
};

} // namespace belvira
