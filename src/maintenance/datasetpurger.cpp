#include "datasetpurger.h"

#include "connection.h"
#include "dataset.h"
#include "error.h"

#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>

namespace belvira {

namespace {

// The store identities of the rows in the dataset's view, read without telling the views
// about every step (a model would otherwise follow 100,000 moves of the current record).
QVector<qint64> heldRowIds(Dataset &dataset)
{
    QVector<qint64> ids;
    ids.reserve(dataset.recordCount());
    const QSignalBlocker quiet(dataset);
    const int current = dataset.recNo();
    dataset.first();
    while (!dataset.eof()) {
        if (const qint64 id = dataset.currentRowId())
            ids.append(id);
        dataset.next();
    }
    if (current > 0)
        dataset.setRecNo(current);
    return ids;
}

// True when the table holds exactly the rows ids (ascending) and nothing else. Read inside
// the purge's transaction, so no other writer can change that before the delete.
bool holdsWholeTable(Connection &connection, const QString &table, const QVector<qint64> &ids)
{
    const QString rowId = connection.dialect().rowIdName();
    QSqlQuery query
        = connection.query(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(table, rowId));
    int i = 0;
    while (query.next()) {
        if (i >= ids.size() || query.value(0).toLongLong() != ids.at(i))
            return false;
        ++i;
    }
    return i == ids.size();
}

int deleteEach(Connection &connection, const QString &table, const QVector<qint64> &ids,
    const DatasetPurger::Progress &progress)
{
    QSqlQuery query(connection.database());
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                            .arg(table, connection.dialect().rowIdName());
    auto failed = [&] {
        return connection.dialect().storeError(
            query.lastError().nativeErrorCode(), query.lastError().text(), true);
    };
    if (!query.prepare(sql))
        throw failed();
    const int total = ids.size();
    int deleted = 0;
    for (int i = 0; i < total; ++i) {
        query.bindValue(0, ids.at(i));
        if (!query.exec())
            throw failed();
        deleted += query.numRowsAffected();
        if (progress && (i + 1) % DatasetPurger::BatchSize == 0)
            progress(i + 1, total);
    }
    query.finish();
    return deleted;
}

// ids ascending: the store then walks its table in order, which is faster than the order the
// list shows. A list holding the whole table is emptied with one statement, many times faster
// than a statement per row (every row also leaves four indexes).
int deleteRows(Connection &connection, const QString &table, const QVector<qint64> &ids,
    const DatasetPurger::Progress &progress)
{
    Transaction transaction(connection);
    int deleted = ids.size();
    if (holdsWholeTable(connection, table, ids))
        connection.exec(QStringLiteral("DELETE FROM %1").arg(table));
    else
        deleted = deleteEach(connection, table, ids, progress);
    transaction.commit();
    return deleted;
}

} // namespace

DatasetPurger::Scope DatasetPurger::scope(Dataset &dataset)
{
    if (!dataset.isActive())
        dataset.open();
    dataset.checkBrowseMode();
    Scope result;
    result.held = heldRowIds(dataset).size();
    result.stored = dataset.tableName().isEmpty()
        ? result.held
        : dataset.connection()
              .scalar(QStringLiteral("SELECT count(*) FROM %1").arg(dataset.tableName()))
              .toInt();
    return result;
}

int DatasetPurger::purge(Dataset &dataset, const Progress &progress)
{
    // Another window may have closed the dataset: it is read again with its SQL text, so the
    // purge never quietly does nothing.
    if (!dataset.isActive())
        dataset.open();
    // A row being typed is part of what the dataset holds: post it (or drop an untouched
    // new row) so that it is deleted with the others.
    dataset.checkBrowseMode();
    if (dataset.isReadOnly() && !dataset.isEmpty()) {
        throw DbError(QStringLiteral("%1: veri kümesi salt okunur, kayıtları silinemez")
                          .arg(dataset.objectName()));
    }

    QVector<qint64> ids = heldRowIds(dataset);
    std::sort(ids.begin(), ids.end());
    if (progress)
        progress(0, ids.size());
    const int deleted
        = ids.isEmpty() ? 0 : deleteRows(dataset.connection(), dataset.tableName(), ids, progress);

    const QString sort = dataset.sort();
    dataset.reopen();
    if (!sort.isEmpty())
        dataset.setSort(sort);
    if (progress)
        progress(ids.size(), ids.size());
    return deleted;
}

} // namespace belvira
