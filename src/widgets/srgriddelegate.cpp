/*
 * Paints each grid cell in the background, text colour and font from SrDBGrid::cellStyle. The text
 * is single-line and aligned as the model's alignment role says.
 */
#include "srgriddelegate.h"

#include "srdbgrid.h"

#include <QPainter>

namespace belvira {

SrGridDelegate::SrGridDelegate(SrDBGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

void SrGridDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const SrDBGrid::CellStyle style = m_grid->cellStyle(index.row(), index.column(), option.font);

    painter->save();
    painter->fillRect(option.rect, style.background);
    painter->setFont(style.font);
    painter->setPen(style.text);
    // TextMargin is kept free on every side, so the text never touches the cell border.
    const QRect textRect = option.rect.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin);
    // Clipping to the cell keeps long text from painting over the cells next to it.
    painter->setClipRect(option.rect);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    painter->drawText(
        textRect, int(alignment) | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace belvira
