/*
 * Connects the title bar of one or more grids to a shared sort memory. attach makes the header
 * sections clickable, watches the header viewport for mouse moves, and sends each title click
 * through a guarded lambda to titleClicked. titleClicked moves the bold-on-grey mark from the
 * remembered column to the clicked one and sets the dataset's sort to what nextSortExpression
 * gives. The event filter keeps the viewport's cursor a pointing hand over titles, but leaves the
 * header's own cursor showing near a section border.
 */
#include "titlesort.h"

#include "dataset.h"
#include "datasetmodel.h"
#include "errorguard.h"
#include "srdbgrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

namespace belvira {

TitleSort::TitleSort(QObject *parent)
    : QObject(parent)
{
}

void TitleSort::attach(SrDBGrid *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    // Without clickable sections the header never emits sectionClicked, and attach relies on that
    // signal.
    header->setSectionsClickable(true);
    // Tracking on both the header and its viewport makes MouseMove arrive with no button held, so
    // the cursor follows the pointer.
    header->setMouseTracking(true);
    header->viewport()->setMouseTracking(true);
    header->viewport()->installEventFilter(this);
    grid->viewport()->setCursor(Qt::ArrowCursor);
    connect(header, &QHeaderView::sectionClicked, this,
        guarded([this, grid = QPointer<SrDBGrid>(grid)](int column) {
            if (grid)
                titleClicked(grid, column);
        }));
}

QString TitleSort::nextSortExpression(
    const QString &current, const QString &field, bool descendingFirst)
{
    const QString ascending = field + QLatin1String(" ASC");
    const QString descending = field + QLatin1String(" DESC");
    // Worked example: with current "NAME ASC" and field NAME the result is "NAME DESC", and with
    // "NAME DESC" it is "NAME ASC". With "DATE ASC" the result is "NAME ASC", or "NAME DESC" when
    // descendingFirst is set.
    if (!current.startsWith(field))
        return descendingFirst ? descending : ascending;
    return current.contains(QLatin1String(" DESC")) ? ascending : descending;
}

void TitleSort::titleClicked(SrDBGrid *grid, int column)
{
    Dataset *dataset = grid->dataset();
    DatasetModel *model = grid->datasetModel();
    if (!dataset || column < 0 || column >= model->columnCount())
        return;

    // The remembered index may belong to the other grid of a shared memory, or to no column
    // at all: un-marking it is then simply skipped.
    const QColor buttonFace = grid->palette().color(QPalette::Button);
    // Un-marking comes before marking, so a second click on the same column leaves that column
    // marked.
    model->setTitleStyle(m_markedColumn, false, buttonFace);
    model->setTitleStyle(column, true, markedBackground());
    m_markedColumn = column;

    const GridColumn &clicked = model->gridColumn(column);
    // The mark is moved before setSort runs, so it stays moved when setSort throws.
    dataset->setSort(nextSortExpression(dataset->sort(), clicked.field, clicked.descendingFirst));
}

bool TitleSort::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        auto *viewport = static_cast<QWidget *>(watched);
        // An Enter event carries no position, so the global cursor position is mapped into the
        // viewport instead.
        const QPoint pos = event->type() == QEvent::MouseMove
            ? static_cast<QMouseEvent *>(event)->position().toPoint()
            : viewport->mapFromGlobal(QCursor::pos());
        updateTitleCursor(viewport, pos);
    }
    // The event is passed on, so the header still handles the move itself.
    return QObject::eventFilter(watched, event);
}

void TitleSort::updateTitleCursor(QWidget *headerViewport, const QPoint &pos)
{
    // The filter sits on the header's viewport, whose parent is the header. Any other parent is
    // ignored.
    auto *header = qobject_cast<QHeaderView *>(headerViewport->parentWidget());
    if (!header)
        return;
    // On the border between two titles the header shows its own resize cursor.
    const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    const int column = header->logicalIndexAt(pos);
    bool onBorder = false;
    if (column >= 0) {
        const int left = header->sectionViewportPosition(column);
        const int right = left + header->sectionSize(column);
        // Worked example: with a grip of 4 and a section from 100 to 180, x of 103 or less and x
        // of 176 or more count as border. x = 150 gets the hand.
        onBorder = pos.x() - left < grip || right - pos.x() <= grip;
    }
    if (onBorder)
        headerViewport->unsetCursor();
    else
        headerViewport->setCursor(Qt::PointingHandCursor);
}

} // namespace belvira
