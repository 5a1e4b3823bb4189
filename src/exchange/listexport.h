#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace belvira {

class DatasetModel;
class SrDBGrid;

/**
 * A list as its window shows it, as table text: the titles of the given columns, then one
 * line per row of the dataset in its current order and filter, each cell as the grid shows
 * it. Reads the rows by position: the dataset's current row does not move.
 */
QVector<QStringList> listRows(const DatasetModel &model, const QList<int> &columns);

/** For each of the given columns, whether it holds numbers (written as they are in CSV). */
QVector<bool> numericColumns(const DatasetModel &model, const QList<int> &columns);

/** The columns of grid that are shown, in the order they stand on screen. */
QList<int> shownColumns(const SrDBGrid &grid);

/**
 * Writes bytes to path through a temporary file that replaces it only once complete.
 * Throws DbError (WriteFailed) with the reason when it cannot.
 */
void writeFileSafely(const QString &path, const QByteArray &bytes);

/**
 * The export command of a list: asks where to save (fileName offered), writes the grid's
 * list as CSV and says how many rows were written, or why nothing was. Returns whether the
 * file was written.
 */
bool exportList(QWidget *parent, const SrDBGrid &grid, const QString &fileName);

} // namespace belvira
