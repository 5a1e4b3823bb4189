/*
 * Copies whole tables from source stores into target stores, for example from the SQLite files
 * into a PostgreSQL database. copyStores first counts the rows on both sides and refuses when any
 * target table already holds rows. copyRows then opens one transaction per target, creates any
 * missing tables and streams each table through TableCopier into a BulkInserter. It checks every
 * table's row count and commits all targets only at the end. describeStoreTables builds table
 * definitions for a store's tables, either from the known ones or from the column types.
 */
#include "storecopy.h"

#include "bulkinserter.h"
#include "connection.h"
#include "error.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <memory>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// The bar moves this often; a callback per row would cost more than the row.
constexpr int kProgressStep = 500;

QStringList storeTables(const Connection &store)
{
    // QSql::Tables asks for user tables only, so views and system tables are left out.
    return store.database().tables(QSql::Tables);
}

bool holdsTable(const QStringList &tables, const QString &name)
{
    // Names are matched without regard to case, because stores may report the same table in
    // different case.
    return tables.contains(name, Qt::CaseInsensitive);
}

qint64 rowCount(Connection &store, const QString &table)
{
    return store.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toLongLong();
}

QStringList copiedColumns(const TableDef &table)
{
    // Calculated fields are left out. The order follows table.fields, which is the same order
    // run() uses when it builds isDate.
    QStringList columns;
    for (const FieldDef &field : table.fields) {
        if (!field.calculated)
            columns.append(field.name);
    }
    return columns;
}

/** The target's tables made ready: missing ones made, incomplete ones refused. */
void prepareTarget(Connection &target, const QVector<TableDef> &tables)
{
    const QStringList present = storeTables(target);
    for (const TableDef &table : tables) {
        // A missing table is created with the target dialect's own DDL.
        if (!holdsTable(present, table.name)) {
            target.exec(target.dialect().createTable(table));
            continue;
        }
        // An existing table must hold every copied column, though extra columns are allowed. The
        // first missing column refuses the copy.
        const QStringList columns = target.columnNames(table.name);
        for (const QString &column : copiedColumns(table)) {
            if (!columns.contains(column, Qt::CaseInsensitive))
                throw DbError(u"Hedefteki %1 tablosunda %2 sütunu yok."_s.arg(table.name, column),
                    DbError::Kind::Refused);
        }
    }
}

FieldType fieldTypeOf(const QMetaType &type)
{
    // Any type not listed, including strings, becomes Memo.
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    default:
        return FieldType::Memo;
    }
}

/** Reads one table of a store and writes it into the other, row by row. */
class TableCopier
{
public:
    TableCopier(const StoreCopy &store, const TableDef &table)
        : m_store(store)
        , m_table(table)
    {
    }

    // done is shared by all tables and total covers every table, so the bar runs once across the
    // whole copy.
    void run(qint64 &done, qint64 total, const CopyProgress &progress)
    {
        const QStringList columns = copiedColumns(m_table);
        QVector<bool> isDate;
        for (const FieldDef &field : m_table.fields) {
            if (!field.calculated)
                isDate.append(field.type == FieldType::Date);
        }
        // Many rows to a statement: a server answers each one over the network.
        BulkInserter insert(*m_store.target, m_table.name, columns,
            std::clamp(30000 / std::max(1, int(columns.size())), 1, 500));
        // In the order the rows were added, so that an unsorted list shows them as before.
        QSqlQuery rows = m_store.source->query(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(
            columns.join(u','), m_table.name, m_store.source->dialect().rowIdName()));
        const Dialect &from = m_store.source->dialect();
        const Dialect &to = m_store.target->dialect();
        QVector<QVariant> values(columns.size());
        while (rows.next()) {
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant value = rows.value(i);
                // Only non-null date columns go through the two dialects; every other value is
                // copied as read.
                values[i] = isDate[i] && !value.isNull() ? convertDate(from, to, value, columns[i])
                                                         : value;
            }
            insert.insert(values);
            ++done;
            // The bar is updated every 500 rows. A false answer refuses the copy, and the open
            // transactions roll back.
            if (progress && done % kProgressStep == 0 && !progress(done, total))
                throw DbError(u"Aktarma durduruldu."_s, DbError::Kind::Refused);
        }
        insert.finish();
    }

private:
    // A value that is no date would be lost as an empty one: the copy stops instead.
    QVariant convertDate(
        const Dialect &from, const Dialect &to, const QVariant &value, const QString &column) const
    {
        // The value is read in the source's form and written in the target's form.
        const QDate date = from.dateFromStore(value);
        if (!date.isValid())
            throw DbError(u"%1 tablosunun %2 sütununda tarih olmayan bir değer var (\"%3\")."_s.arg(
                              m_table.name, column, value.toString()),
                DbError::Kind::Refused);
        return to.dateToStore(date);
    }

    // Both are references into the caller's StoreCopy and TableDef, so a copier must not outlive
    // them.
    const StoreCopy &m_store;
    const TableDef &m_table;
};

QString countList(const QVector<TableCopyCount> &counts)
{
    QStringList parts;
    for (const TableCopyCount &c : counts)
        parts.append(u"%1 (%2 kayıt)"_s.arg(c.table).arg(c.targetBefore));
    return parts.join(u", "_s);
}

/** Writes every store in a transaction of its own, all committed together at the end. */
void copyRows(const QVector<StoreCopy> &stores, QVector<TableCopyCount> &counts, qint64 total,
    const CopyProgress &progress)
{
    // Every target stays in its transaction until all are written: a store is never left
    // with part of its rows. On a throw the transactions roll back as they go.
    std::vector<std::unique_ptr<Transaction>> transactions;
    qint64 done = 0;
    // index walks counts in the same order copyStores filled it, store by store and then table by
    // table.
    int index = 0;
    // An early call lets the caller cancel before anything is written.
    if (progress && !progress(0, total))
        throw DbError(u"Aktarma durduruldu."_s, DbError::Kind::Refused);
    for (const StoreCopy &store : stores) {
        // The transaction opens before prepareTarget, so any tables it creates fall inside the
        // same transaction.
        transactions.push_back(std::make_unique<Transaction>(*store.target));
        prepareTarget(*store.target, store.tables);
        for (const TableDef &table : store.tables) {
            TableCopier(store, table).run(done, total, progress);
            TableCopyCount &count = counts[index++];
            count.targetAfter = rowCount(*store.target, table.name);
            // targetBefore is always 0 here, because copyStores refused occupied targets. So 1200
            // source rows with 1198 in the target throw.
            if (count.targetAfter != count.source + count.targetBefore)
                throw DbError(u"%1 tablosunun %2 kaydından %3 tanesi hedefte."_s.arg(table.name)
                                  .arg(count.source)
                                  .arg(count.targetAfter),
                    DbError::Kind::WriteFailed);
        }
    }
    // The commits happen only after every table of every store has been copied and counted.
    for (const auto &transaction : transactions)
        transaction->commit();
}

} // namespace

QVector<TableCopyCount> copyStores(const QVector<StoreCopy> &stores, const CopyProgress &progress)
{
    QVector<TableCopyCount> counts;
    QVector<TableCopyCount> occupied;
    qint64 total = 0;
    for (const StoreCopy &store : stores) {
        const QStringList present = storeTables(*store.target);
        for (const TableDef &table : store.tables) {
            TableCopyCount count;
            count.table = table.name;
            count.source = rowCount(*store.source, table.name);
            // A table the target lacks counts as holding 0 rows.
            if (holdsTable(present, table.name))
                count.targetBefore = rowCount(*store.target, table.name);
            if (count.targetBefore > 0)
                occupied.append(count);
            total += count.source;
            counts.append(count);
        }
    }
    if (!occupied.isEmpty())
        throw DbError(u"Hedefteki tablolarda kayıt var, aktarma yapılmadı: %1.\nAktarma "
                      u"yalnızca boş bir veritabanına yapılır."_s.arg(countList(occupied)),
            DbError::Kind::Refused);

    try {
        copyRows(stores, counts, total, progress);
    } catch (const DbError &e) {
        // The message is widened to say the copy was undone. Internal becomes WriteFailed, and
        // every other kind is kept.
        throw DbError(e.message() + u"\nAktarma geri alındı; hedefe hiçbir şey yazılmadı."_s,
            e.kind() == DbError::Kind::Internal ? DbError::Kind::WriteFailed : e.kind());
    }
    // The final call's answer is ignored, since there is nothing left to stop.
    if (progress)
        progress(total, total);
    return counts;
}

QVector<TableDef> describeStoreTables(const Connection &store, const QVector<TableDef> &known)
{
    QVector<TableDef> tables;
    for (const QString &name : storeTables(store)) {
        // The store's own bookkeeping (sqlite_sequence) is made by the target itself.
        if (name.startsWith(u"sqlite_"_s, Qt::CaseInsensitive))
            continue;
        const QStringList columns = store.columnNames(name);
        const TableDef *match = nullptr;
        // A known definition is matched first by name, ignoring case.
        for (const TableDef &def : known) {
            if (def.name.compare(name, Qt::CaseInsensitive) == 0) {
                match = &def;
                break;
            }
        }
        // Failing a name match, the first known definition whose copied columns equal the store's
        // columns exactly, in order, is used.
        for (const TableDef &def : known) {
            if (!match && copiedColumns(def) == columns)
                match = &def;
        }
        if (match) {
            TableDef table = *match;
            // The store's own spelling of the name is kept, so queries against it use the name as
            // the store has it.
            table.name = name;
            tables.append(table);
            continue;
        }
        TableDef table { name, {} };
        const QSqlRecord record = store.database().record(name);
        for (int i = 0; i < record.count(); ++i)
            table.fields.append({ record.fieldName(i), fieldTypeOf(record.field(i).metaType()) });
        tables.append(table);
    }
    return tables;
}

} // namespace belvira
