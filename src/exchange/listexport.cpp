/*
 * Turns the rows of a grid's visible list into a CSV file chosen by the user. exportList asks for
 * a path, takes the shown columns in screen order from shownColumns, builds a title row plus one
 * text row per record with listRows, and marks the numeric columns with numericColumns. Both go to
 * csv::write, and writeFileSafely stores the bytes through QSaveFile. A write failure arrives as
 * DbError and is shown to the user instead of passing on; success reports the number of data rows.
 */
#include "listexport.h"

#include "csvformat.h"
#include "datasetmodel.h"
#include "dialogs.h"
#include "error.h"
#include "srdbgrid.h"

#include <QDir>
#include <QHeaderView>
#include <QSaveFile>

namespace belvira {

using namespace Qt::StringLiterals;

// The first row always holds the titles, even with no dataset, so the result is never empty: 3
// columns over 5 records give 6 lists of 3 strings each.
QVector<QStringList> listRows(const DatasetModel &model, const QList<int> &columns)
{
    QVector<QStringList> rows;
    QStringList titles;
    for (int c : columns)
        titles.append(model.headerData(c, Qt::Horizontal).toString().trimmed());
    rows.append(titles);
    const Dataset *dataset = model.dataset();
    // A missing or inactive dataset counts as zero records, so only the title row comes back.
    const int count = dataset && dataset->isActive() ? dataset->recordCount() : 0;
    // One slot more than the record count, for the title row already added.
    rows.reserve(count + 1);
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        for (int c : columns)
            cells.append(model.displayText(r, c));
        rows.append(cells);
    }
    return rows;
}

QVector<bool> numericColumns(const DatasetModel &model, const QList<int> &columns)
{
    QVector<bool> numeric;
    const Dataset *dataset = model.dataset();
    for (int c : columns) {
        // A column with no dataset or no field behind it (negative index) counts as text, so it is
        // not written as a number.
        const int f = dataset ? model.fieldIndex(c) : -1;
        const FieldType type = f >= 0 ? dataset->field(f).type : FieldType::Text;
        numeric.append(type == FieldType::Integer || type == FieldType::Float);
    }
    return numeric;
}

QList<int> shownColumns(const SrDBGrid &grid)
{
    QList<int> columns;
    const QHeaderView *header = grid.horizontalHeader();
    // Walks the screen positions and maps each one to its logical column, so a column dragged to
    // the front comes first; hidden columns are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid.isColumnHidden(logical))
            columns.append(logical);
    }
    return columns;
}

void writeFileSafely(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // A short write counts as a failure too. Without commit() QSaveFile discards its temporary
    // file, so a file already at path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw DbError(
            u"\"%1\" yazılamadı: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()),
            DbError::Kind::WriteFailed);
    }
}

bool exportList(QWidget *parent, const SrDBGrid &grid, const QString &fileName)
{
    const QString caption = u"Listeyi CSV Olarak Kaydet"_s;
    const QString path = dialogs().saveFileName(parent, caption, QDir::home().filePath(fileName),
        u"CSV dosyaları (*.csv);;Tüm dosyalar (*)"_s);
    // An empty path means the dialog was cancelled: nothing is written and no message is shown.
    if (path.isEmpty())
        return false;
    const QList<int> columns = shownColumns(grid);
    const QVector<QStringList> rows = listRows(*grid.datasetModel(), columns);
    try {
        writeFileSafely(path, csv::write(rows, numericColumns(*grid.datasetModel(), columns)));
    } catch (const DbError &e) {
        dialogs().error(parent, u"Liste kaydedilemedi.\n"_s + e.message(), caption);
        return false;
    }
    // The title row is not counted: 5 records give 6 rows and the message says 5.
    dialogs().information(parent,
        u"%1 satır \"%2\" dosyasına kaydedildi."_s.arg(rows.size() - 1)
            .arg(QDir::toNativeSeparators(path)),
        caption);
    return true;
}

} // namespace belvira
