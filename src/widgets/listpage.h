#pragma once

#include <QColor>

class QFrame;
class QString;
class QWidget;

namespace belvira {

class SrDBGrid;

/**
 * What the list pages of the main window (books, archive, members) share: a framed row of
 * controls over a grid in the lists' colours.
 */

/** A page's framed top row; its layout is a QHBoxLayout with the pages' margins. */
QFrame *makePageTopRow(QWidget *page, const QString &name);
/** Lays page out as topRow over grid, edge to edge, the grid taking the rest of the height. */
void layOutListPage(QWidget *page, QWidget *topRow, QWidget *grid);
/**
 * The colours of every list of the main window: light blue rows alternating with a lighter
 * blue, the current row black with selectedText letters; the grid moves by whole rows.
 */
void styleListGrid(SrDBGrid *grid, const QColor &selectedText = Qt::yellow);

} // namespace belvira
