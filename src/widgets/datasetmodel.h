#pragma once

#include "dataset.h"
#include "gridcolumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QVector>

namespace belvira {

/**
 * Shows a Dataset as a table: one row per record in the dataset's current order, one column
 * per GridColumn. Values are read from the dataset when a view asks for them, so a list of
 * 100,000 books costs nothing beyond the rows on screen. The current row shows the dataset's
 * edit buffer while it is being edited.
 *
 * The column titles carry a marking (bold, background) that the title-click sort sets.
 */
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }
    const GridColumn &gridColumn(int column) const { return m_columns.at(column); }
    /** The dataset's field index behind a column; -1 when the dataset has no such field. */
    int fieldIndex(int column) const;

    /** The text a cell shows. */
    QString displayText(int row, int column) const;
    /** The value behind a cell (the edit buffer for the row being edited). */
    QVariant value(int row, int column) const;

    /** Sets how a column title is drawn; an invalid background leaves the style's own. */
    void setTitleStyle(int column, bool bold, const QColor &background);
    bool isTitleBold(int column) const;
    QColor titleBackground(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TitleStyle
    {
        bool bold = false;
        QColor background;
    };

    void datasetAboutToReset();
    void datasetReset();
    void datasetRowInserted(int row);
    void datasetRowRemoved(int row);
    void datasetRowChanged(int row);
    void datasetCounted();
    void currentRowChanged();
    void resolveFields();
    int datasetRowCount() const;
    void resetAll();

    QPointer<Dataset> m_dataset;
    QVector<GridColumn> m_columns;
    QVector<int> m_fieldIndexes;
    QVector<TitleStyle> m_titleStyles;
    int m_rowCount = 0; ///< what the views were last told; follows the dataset's signals
    bool m_resetting = false;
};

} // namespace belvira
