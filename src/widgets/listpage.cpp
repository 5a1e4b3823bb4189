/*
 * Builds the shared layout of the list pages: a framed horizontal top row stacked over a grid, and
 * the grid's list colours.
 */
#include "listpage.h"

#include "srdbgrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace belvira {

QFrame *makePageTopRow(QWidget *page, const QString &name)
{
    auto row = new QFrame(page);
    row->setObjectName(name);
    row->setFrameShape(QFrame::StyledPanel);
    auto layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 6, 6, 6);
    return row;
}

void layOutListPage(QWidget *page, QWidget *topRow, QWidget *grid)
{
    auto layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topRow);
    // Stretch 1 gives the grid all height the top row leaves over.
    layout->addWidget(grid, 1);
}

void styleListGrid(SrDBGrid *grid, const QColor &selectedText)
{
    grid->setColor(QColor(214, 223, 247));
    grid->setColorAlternative(QColor(227, 234, 249));
    grid->setColorSelect(Qt::black);
    grid->setColorSelectText(selectedText);
    // One row per wheel notch.
    grid->setMoveByRows(1);
}

} // namespace belvira
