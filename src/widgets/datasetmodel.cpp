/*
 * Adapts a Dataset to Qt's table model: rows are records, columns come from GridColumn definitions
 * resolved to field indexes, and cells are read from the dataset on demand. m_rowCount is the
 * count the views were last told; the dataset's reset, insert, remove, count and change signals
 * move it through begin/end calls. Any insert or remove that does not match the dataset's own
 * count falls back to a full reset, and m_resetting brackets an announced reset so that no row
 * signals land inside it.
 */
#include "datasetmodel.h"

#include "dataset.h"
#include "error.h"
#include "fieldtext.h"

#include <QBrush>
#include <QFont>

namespace belvira {

DatasetModel::DatasetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DatasetModel::setDataset(Dataset *dataset)
{
    // The same dataset needs no rebinding, so the views are spared a reset.
    if (dataset == m_dataset)
        return;
    beginResetModel();
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        connect(m_dataset, &Dataset::aboutToReset, this, &DatasetModel::datasetAboutToReset);
        connect(m_dataset, &Dataset::reset, this, &DatasetModel::datasetReset);
        connect(m_dataset, &Dataset::rowInserted, this, &DatasetModel::datasetRowInserted);
        connect(m_dataset, &Dataset::rowRemoved, this, &DatasetModel::datasetRowRemoved);
        connect(m_dataset, &Dataset::rowChanged, this, &DatasetModel::datasetRowChanged);
        connect(m_dataset, &Dataset::recordCountKnown, this, &DatasetModel::datasetCounted);
        connect(m_dataset, &Dataset::fieldChanged, this, &DatasetModel::currentRowChanged);
        connect(m_dataset, &Dataset::stateChanged, this, &DatasetModel::currentRowChanged);
        // A destroyed dataset leaves the model with no rows and every column unresolved (-1), so
        // value() and displayText() find no field.
        connect(m_dataset, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_rowCount = 0;
            m_fieldIndexes.fill(-1);
            endResetModel();
        });
    }
    resolveFields();
    m_rowCount = datasetRowCount();
    endResetModel();
}

void DatasetModel::setColumns(const QVector<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_titleStyles = QVector<TitleStyle>(columns.size());
    resolveFields();
    endResetModel();
}

int DatasetModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldIndexes.size() ? m_fieldIndexes.at(column) : -1;
}

QVariant DatasetModel::value(int row, int column) const
{
    const int field = fieldIndex(column);
    // No dataset, an unmapped column, a row outside what the views know, or an inactive dataset
    // gives an empty value.
    if (!m_dataset || field < 0 || row < 0 || row >= m_rowCount || !m_dataset->isActive())
        return QVariant();
    const std::optional<int> count = m_dataset->knownRecordCount();
    // A known record count caps the readable rows even while m_rowCount is still larger.
    if (count && row >= *count)
        return QVariant();
    // recNo() is 1-based: while record 3 is edited, row 2 reads the edit buffer instead of the
    // stored data.
    if (m_dataset->isEditing() && row == m_dataset->recNo() - 1)
        return m_dataset->value(field);
    return m_dataset->valueAt(row, field);
}

QString DatasetModel::displayText(int row, int column) const
{
    const QVariant v = value(row, column);
    const GridColumn &def = m_columns.at(column);
    // A column formatter gets the raw value, even an invalid one, and takes precedence over the
    // field type's text.
    if (def.format)
        return def.format(v);
    const int field = fieldIndex(column);
    if (field < 0)
        return QString();
    return fieldDisplayText(m_dataset->field(field).type, v);
}

void DatasetModel::setTitleStyle(int column, bool bold, const QColor &background)
{
    if (column < 0 || column >= m_titleStyles.size())
        return;
    m_titleStyles[column] = { bold, background };
    // Only that title repaints, since headerDataChanged names one section.
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

bool DatasetModel::isTitleBold(int column) const
{
    return column >= 0 && column < m_titleStyles.size() && m_titleStyles.at(column).bold;
}

QColor DatasetModel::titleBackground(int column) const
{
    return column >= 0 && column < m_titleStyles.size() ? m_titleStyles.at(column).background
                                                        : QColor();
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.at(section).title;
    case Qt::TextAlignmentRole:
        return int(m_columns.at(section).titleAlignment | Qt::AlignVCenter);
    case Qt::FontRole:
        // Bold titles get a default-constructed font with only the weight set; other titles return
        // nothing and keep the view's font.
        if (m_titleStyles.at(section).bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::BackgroundRole:
        if (m_titleStyles.at(section).background.isValid())
            return QBrush(m_titleStyles.at(section).background);
        return QVariant();
    default:
        return QVariant();
    }
}

void DatasetModel::datasetAboutToReset()
{
    // A second announcement before the reset arrives must not nest another beginResetModel.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void DatasetModel::datasetReset()
{
    if (!m_resetting)
        beginResetModel(); // a reset without its announcement: still tell the views
    // Columns are resolved again because after a reset the dataset may have different fields or a
    // different active state.
    resolveFields();
    m_rowCount = datasetRowCount();
    m_resetting = false;
    endResetModel();
}

void DatasetModel::datasetRowInserted(int row)
{
    // Row signals inside an announced reset are ignored; the final count comes with the reset.
    if (m_resetting)
        return;
    // Anything but exactly one more row means the signals and the data went apart: start over.
    if (datasetRowCount() != m_rowCount + 1 || row < 0 || row > m_rowCount) {
        resetAll();
        return;
    }
    // Example: with 10 rows known and the dataset now at 11, an insert at any row from 0 to 10
    // adds one row there.
    beginInsertRows(QModelIndex(), row, row);
    ++m_rowCount;
    endInsertRows();
}

void DatasetModel::datasetRowRemoved(int row)
{
    if (m_resetting)
        return;
    // Mirrors the insert check: the dataset must now have exactly one row fewer, and row must be
    // one the views know.
    if (datasetRowCount() != m_rowCount - 1 || row < 0 || row >= m_rowCount) {
        resetAll();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    --m_rowCount;
    endRemoveRows();
}

void DatasetModel::datasetCounted()
{
    // The rows after the first ones shown come (or go) now that the store counted them.
    if (m_resetting)
        return;
    const int count = datasetRowCount();
    // Example: with 50 rows shown, a count of 120 inserts rows 50..119, and a count of 30 removes
    // rows 30..49.
    if (count > m_rowCount) {
        beginInsertRows(QModelIndex(), m_rowCount, count - 1);
        m_rowCount = count;
        endInsertRows();
    } else if (count < m_rowCount) {
        beginRemoveRows(QModelIndex(), count, m_rowCount - 1);
        m_rowCount = count;
        endRemoveRows();
    }
}

void DatasetModel::datasetRowChanged(int row)
{
    if (m_resetting || row < 0 || row >= m_rowCount || m_columns.isEmpty())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, m_columns.size() - 1));
}

void DatasetModel::currentRowChanged()
{
    // recNo() is 1-based, so record 1 refreshes row 0; datasetRowChanged drops rows out of range.
    if (m_dataset && m_dataset->isActive())
        datasetRowChanged(m_dataset->recNo() - 1);
}

void DatasetModel::resolveFields()
{
    m_fieldIndexes.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        // Only an active dataset resolves names; otherwise each column maps to -1, which value()
        // treats as empty.
        m_fieldIndexes[i] = (m_dataset && m_dataset->isActive())
            ? m_dataset->fieldIndex(m_columns.at(i).field)
            : -1;
    }
}

int DatasetModel::datasetRowCount() const
{
    if (!m_dataset || !m_dataset->isActive())
        return 0;
    try {
        return m_dataset->shownRecordCount();
    } catch (const DbError &error) {
        // Views ask from their painting: a list the store cannot count now shows no rows.
        qWarning("%s: kayıtlar sayılamadı: %s", qPrintable(m_dataset->objectName()),
            qPrintable(error.message()));
        return 0;
    }
}

void DatasetModel::resetAll()
{
    beginResetModel();
    resolveFields();
    m_rowCount = datasetRowCount();
    endResetModel();
}

} // namespace belvira
