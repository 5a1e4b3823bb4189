/*
 * Keeps a QTableView and a Dataset on the same current record. The view's model is a DatasetModel,
 * and SrGridDelegate paints each cell with cellStyle. Clicks, keys and wheel notches move the
 * dataset through moveDataset, then syncToDataset puts the view back where the dataset stands.
 * Model resets, row changes and the dataset's currentChanged also call syncToDataset. m_syncing
 * marks view changes made by the grid itself, so currentChanged does not send them back to the
 * dataset.
 */
#include "srdbgrid.h"

#include "dataset.h"
#include "datasetmodel.h"
#include "errorguard.h"
#include "srgriddelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace belvira {

namespace {
// A high-resolution wheel sends smaller deltas, which wheelEvent adds up to whole notches.
constexpr int WheelNotch = 120; // angle delta of one notch, in eighths of a degree
}

SrDBGrid::SrDBGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DatasetModel(this))
{
    setModel(m_model);
    setItemDelegate(new SrGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Row height is the font height plus the delegate's text margin on both sides, plus 2 pixels.
    verticalHeader()->setDefaultSectionSize(
        fontMetrics().height() + 2 * SrGridDelegate::TextMargin + 2);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // A reset (reopen, sort, filter) drops the view's current index; put it back on the record.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SrDBGrid::syncToDataset);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &SrDBGrid::syncToDataset);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &SrDBGrid::syncToDataset);
}

SrDBGrid::~SrDBGrid() = default;

void SrDBGrid::setDataset(Dataset *dataset, const QVector<GridColumn> &columns)
{
    // Drops every link from the previous dataset, so its signals no longer sync this grid.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_model->setColumns(columns);
    m_model->setDataset(dataset);
    if (m_dataset) {
        connect(m_dataset, &Dataset::currentChanged, this, &SrDBGrid::syncToDataset);
        // The current row's look depends on its editing state, which moves no row.
        connect(m_dataset, &Dataset::stateChanged, viewport(), qOverload<>(&QWidget::update));
    }
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &column = columns.at(i);
        // A width in pixels wins over displayChars. A column with neither keeps the view's default
        // width.
        if (column.width > 0)
            setColumnWidth(i, column.width);
        else if (column.displayChars > 0)
            setColumnWidth(i, widthForChars(column.displayChars, column.title));
    }
    syncToDataset();
}

bool SrDBGrid::isDatasetActive() const
{
    return m_dataset && m_dataset->isActive();
}

void SrDBGrid::setColour(QColor &member, const QColor &color)
{
    if (member == color)
        return;
    member = color;
    viewport()->update();
}

void SrDBGrid::setColor(const QColor &color)
{
    setColour(m_color, color);
}

void SrDBGrid::setColorAlternative(const QColor &color)
{
    setColour(m_colorAlternative, color);
}

void SrDBGrid::setColorSelect(const QColor &color)
{
    setColour(m_colorSelect, color);
}

void SrDBGrid::setColorSelectText(const QColor &color)
{
    setColour(m_colorSelectText, color);
}

void SrDBGrid::setDrawCellHook(DrawCellHook hook)
{
    m_drawCellHook = std::move(hook);
    viewport()->update();
}

void SrDBGrid::setGridColouring(bool on)
{
    if (m_gridColouring == on)
        return;
    m_gridColouring = on;
    viewport()->update();
}

bool SrDBGrid::isRowSelected(int row) const
{
    // Dataset records are 1-based and view rows 0-based, so record 3 is row 2.
    if (m_dataset)
        return m_dataset->isActive() && row == m_dataset->recNo() - 1;
    return currentIndex().isValid() && currentIndex().row() == row;
}

SrDBGrid::CellStyle SrDBGrid::cellStyle(int row, int column, const QFont &font) const
{
    const bool selected = isRowSelected(row);
    CellStyle style;
    style.font = font;
    style.background = selected ? palette().color(QPalette::Highlight) : m_color;
    style.text = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);

    // The hook runs before the grid colouring. With colouring on, its background on even records
    // and its colours on the current row are overwritten.
    if (m_drawCellHook)
        m_drawCellHook(row, column, selected, style);

    if (m_gridColouring) {
        const int recordNumber = row + 1;
        // Records 2, 4, 6 and so on, which are rows 1, 3, 5, get the alternative colour.
        if (recordNumber % 2 == 0)
            style.background = m_colorAlternative;
        if (selected) {
            style.background = m_colorSelect;
            style.text = m_colorSelectText;
        }
    }
    return style;
}

int SrDBGrid::widthForChars(int chars, const QString &title) const
{
    const QFontMetrics metrics = fontMetrics();
    const int average = metrics.averageCharWidth();
    // With 10 chars and an average width of 7: 70 - 3 + 3 = 70 pixels. A title plus 8 pixels wins
    // when it is wider.
    const int forText = chars * average - average / 2 + 3;
    const int forTitle = title.isEmpty() ? 0 : metrics.horizontalAdvance(title) + 8;
    return std::max(forText, forTitle);
}

void SrDBGrid::syncToDataset()
{
    if (!m_dataset || m_syncing)
        return;
    // Set while this method moves the view, so currentChanged does not turn the view's move into a
    // dataset move.
    m_syncing = true;
    const int row = m_dataset->isActive() ? m_dataset->recNo() - 1 : -1;
    if (row >= 0 && row < m_model->rowCount() && m_model->columnCount() > 0) {
        // Keeps the current column, skipping hidden columns to the right. The last column is taken
        // even if hidden.
        int column = currentIndex().isValid() ? currentIndex().column() : 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
        const QModelIndex index = m_model->index(row, column);
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    m_syncing = false;
    viewport()->update();
}

int SrDBGrid::moveDataset(const std::function<void()> &move)
{
    const int before = m_dataset->recNo();
    runGuarded(move);
    syncToDataset(); // also after a refused move: the view shows where the dataset stands
    // Returns 0 when the move was refused or nothing was left to move past, for example on the
    // first record.
    return m_dataset->recNo() - before;
}

int SrDBGrid::rowsPerPage() const
{
    // Both max calls keep the page size at least 1, even with a zero row height or a viewport
    // shorter than one row.
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / rowHeight);
}

bool SrDBGrid::wheelNotch(bool down, QWheelEvent *event)
{
    bool handled = false;
    const QPoint globalPos = event->globalPosition().toPoint();
    if (down)
        Q_EMIT wheelDown(event->modifiers(), globalPos, &handled);
    else
        Q_EMIT wheelUp(event->modifiers(), globalPos, &handled);
    if (handled)
        return true;
    if (!isDatasetActive())
        return false;
    const int delta = down ? m_moveByRows : -m_moveByRows;
    return moveDataset([this, delta] { m_dataset->moveBy(delta); }) != 0;
}

void SrDBGrid::wheelEvent(QWheelEvent *event)
{
    m_wheelAccumulator += event->angleDelta().y();
    bool handled = false;
    // Positive y is the wheel turned away, which moves up. Whatever is left under one notch stays
    // for the next event.
    while (std::abs(m_wheelAccumulator) >= WheelNotch) {
        const bool down = m_wheelAccumulator < 0;
        m_wheelAccumulator += down ? WheelNotch : -WheelNotch;
        if (wheelNotch(down, event))
            handled = true;
    }
    // Unhandled at the first or last record, so the window around may use the wheel.
    event->setAccepted(handled);
}

void SrDBGrid::keyPressEvent(QKeyEvent *event)
{
    if (!isDatasetActive()) {
        QTableView::keyPressEvent(event);
        return;
    }
    Dataset *dataset = m_dataset;
    std::function<void()> move;
    switch (event->key()) {
    case Qt::Key_Up:
        move = [dataset] {
            dataset->moveBy(-1);
        };
        break;
    case Qt::Key_Down:
        move = [dataset] {
            dataset->moveBy(1);
        };
        break;
    case Qt::Key_PageUp:
        // The page size is taken when the key is pressed, from the viewport's current height.
        move = [dataset, rows = rowsPerPage()] {
            dataset->moveBy(-rows);
        };
        break;
    case Qt::Key_PageDown:
        move = [dataset, rows = rowsPerPage()] {
            dataset->moveBy(rows);
        };
        break;
    case Qt::Key_Home:
        move = [dataset] {
            dataset->first();
        };
        break;
    case Qt::Key_End:
        move = [dataset] {
            dataset->last();
        };
        break;
    default:
        // Other keys go to the table view. If they move its current index, currentChanged makes
        // the dataset follow.
        QTableView::keyPressEvent(event);
        return;
    }
    moveDataset(move);
    event->accept();
}

void SrDBGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The dataset moves before the view handles the press. Clicking the current record skips this
    // and only reaches the view.
    if (index.isValid() && isDatasetActive() && index.row() != m_dataset->recNo() - 1) {
        const int target = index.row() + 1;
        moveDataset([this, target] { m_dataset->setRecNo(target); });
        if (m_dataset->recNo() != target) {
            // The press does not reach the view, so the view does not move its current index to
            // the clicked row.
            event->accept(); // refused: the view stays on the dataset's record
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void SrDBGrid::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The view moves its current index off the rows going away; the dataset has already
    // chosen its own current record, so that move must not reach the dataset as a second one.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
    m_syncing = wasSyncing;
}

void SrDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Nothing to do for the grid's own syncing, an invalid index, a closed dataset, or a row that
    // already is the current record.
    if (m_syncing || !current.isValid() || !isDatasetActive()
        || current.row() == m_dataset->recNo() - 1)
        return;
    // The view moved by some other way (a programmatic change, a key the grid does not
    // handle itself): the dataset follows, and if it refuses the view is put back.
    const int target = current.row() + 1;
    runGuarded([this, target] { m_dataset->setRecNo(target); });
    if (m_dataset->recNo() != target)
        QMetaObject::invokeMethod(this, &SrDBGrid::syncToDataset, Qt::QueuedConnection);
    viewport()->update();
}

} // namespace belvira
