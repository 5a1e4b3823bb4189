#pragma once

#include <QStyledItemDelegate>

namespace belvira {

class SrDBGrid;

/** Paints the cells of an SrDBGrid in the colours the grid computes for them. */
class SrGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SrGridDelegate(SrDBGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    /** Space left free between a cell's border and its text, on every side. */
    static constexpr int TextMargin = 2;

private:
    SrDBGrid *m_grid;
};

} // namespace belvira
