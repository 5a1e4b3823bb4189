#pragma once

#include <QColor>
#include <QObject>

namespace belvira {

class SrDBGrid;

/**
 * The title-click sort and the title cursor shared by the sortable lists. One TitleSort is
 * one sort memory: the index of the column last marked as sorted (0 at start). Grids that
 * share a memory are attached to the same TitleSort.
 *
 * A click on a column title un-marks the remembered column, marks the clicked one (bold
 * title on grey) and sorts the grid's dataset on its field: ascending, or descending when
 * the dataset is already sorted ascending on that field (the other way round for a column
 * marked descendingFirst).
 */
class TitleSort : public QObject
{
    Q_OBJECT

public:
    explicit TitleSort(QObject *parent = nullptr);

    /** Sorts grid on title clicks and shows the hand cursor over its titles. */
    void attach(SrDBGrid *grid);

    /** The column index the memory holds. */
    int markedColumn() const { return m_markedColumn; }

    /**
     * What a click on the title of column does; throws when the dataset refuses the sort
     * (the marking stays). Does nothing on a grid without a dataset.
     */
    void titleClicked(SrDBGrid *grid, int column);

    /**
     * The sort expression that follows current for a click on field; a field not sorted yet
     * starts descending when descendingFirst is set.
     */
    static QString nextSortExpression(
        const QString &current, const QString &field, bool descendingFirst = false);

    static QColor markedBackground() { return QColor(128, 128, 128); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateTitleCursor(QWidget *headerViewport, const QPoint &pos);

    int m_markedColumn = 0;
};

} // namespace belvira
