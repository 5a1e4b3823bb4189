#pragma once

#include "dataset.h"
#include "gridcolumn.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace belvira {

class DatasetModel;

/**
 * The data grid of the program's lists: a table over a Dataset whose rows alternate between
 * two background colours, with a colour pair of its own for the current row, and whose
 * current row is always the dataset's current record.
 *
 * Clicks, the arrow and page keys and the mouse wheel move the dataset; the dataset moving
 * moves the view. A move the dataset refuses (the row being left cannot be posted) ends in
 * the error guard and the view stays on the dataset's record.
 */
class SrDBGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QColor ColorAlternative READ colorAlternative WRITE setColorAlternative)
    Q_PROPERTY(QColor ColorSelect READ colorSelect WRITE setColorSelect)
    Q_PROPERTY(QColor ColorSelectText READ colorSelectText WRITE setColorSelectText)
    Q_PROPERTY(int MoveByRows READ moveByRows WRITE setMoveByRows)

public:
    /** How one cell is painted. */
    struct CellStyle
    {
        QColor background;
        QColor text;
        QFont font;
    };
    /**
     * The owner's cell-drawing step: runs for every cell before the grid's own colouring and
     * may change the style; row is 0-based in the dataset's current order.
     */
    using DrawCellHook = std::function<void(int row, int column, bool selected, CellStyle &style)>;

    explicit SrDBGrid(QWidget *parent = nullptr);
    ~SrDBGrid() override;

    /** Shows dataset with these columns; widths and alignments come from the gridColumns. */
    void setDataset(Dataset *dataset, const QVector<GridColumn> &columns);
    Dataset *dataset() const { return m_dataset; }
    DatasetModel *datasetModel() const { return m_model; }
    /** True when the grid has a dataset and it is open. */
    bool isDatasetActive() const;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor colorAlternative() const { return m_colorAlternative; }
    void setColorAlternative(const QColor &color);
    QColor colorSelect() const { return m_colorSelect; }
    void setColorSelect(const QColor &color);
    QColor colorSelectText() const { return m_colorSelectText; }
    void setColorSelectText(const QColor &color);
    int moveByRows() const { return m_moveByRows; }
    void setMoveByRows(int rows) { m_moveByRows = rows; }

    void setDrawCellHook(DrawCellHook hook);
    /**
     * With the grid colouring off the grid paints like an ordinary one (its Color, the
     * highlight for the current row) and the owner's hook alone decides the colours.
     */
    void setGridColouring(bool on);
    bool gridColouring() const { return m_gridColouring; }

    /** The style a cell is painted with: prepared, then the owner's hook, then the grid's rules. */
    CellStyle cellStyle(int row, int column, const QFont &font) const;
    CellStyle cellStyle(int row, int column) const { return cellStyle(row, column, font()); }
    /** The row drawn as selected: the dataset's current record (the view's without a dataset). */
    bool isRowSelected(int row) const;

    /** Pixels for a column whose field shows chars characters, as the grid's font measures. */
    int widthForChars(int chars, const QString &title = QString()) const;

    /** Shows the view on the dataset's current record. */
    void syncToDataset();

Q_SIGNALS:
    /**
     * Fired for each wheel notch before the grid moves the dataset; set *handled to stop it.
     * globalPos is the pointer's position on the screen.
     */
    void wheelDown(Qt::KeyboardModifiers modifiers, const QPoint &globalPos, bool *handled);
    void wheelUp(Qt::KeyboardModifiers modifiers, const QPoint &globalPos, bool *handled);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    void setColour(QColor &member, const QColor &color);
    /** Runs a move of the dataset under the error guard; returns how many rows it moved. */
    int moveDataset(const std::function<void()> &move);
    /** One wheel notch: true when it was handled (by the owner or by moving the dataset). */
    bool wheelNotch(bool down, QWheelEvent *event);
    int rowsPerPage() const;

    DatasetModel *m_model;
    QPointer<Dataset> m_dataset;
    DrawCellHook m_drawCellHook;
    QColor m_color { 214, 223, 247 };
    QColor m_colorAlternative { 227, 234, 249 };
    QColor m_colorSelect { Qt::white };
    QColor m_colorSelectText { 255, 0, 0 };
    int m_moveByRows = 1;
    bool m_gridColouring = true;
    bool m_syncing = false;
    int m_wheelAccumulator = 0;
};

} // namespace belvira
