#pragma once

#include "field.h"

#include <QString>
#include <QVector>
#include <functional>

namespace belvira {

class Connection;

/** One table of a copy: its rows in the source, and in the target before and after. */
struct TableCopyCount
{
    QString table;
    qint64 source = 0;
    qint64 targetBefore = 0;
    qint64 targetAfter = 0;
};

/** Rows copied so far of all; returns false to cancel (everything is then rolled back). */
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

/** One store to copy: every row of tables from source into the same tables of target. */
struct StoreCopy
{
    Connection *source = nullptr;
    Connection *target = nullptr;
    QVector<TableDef> tables;
};

/**
 * Copies every row of every table of each store, whatever the two stores are (SQLite or
 * PostgreSQL), column by column by name, dates and texts as they are. A target table that is
 * missing is made from its definition; one that lacks a column is refused.
 *
 * Nothing is written when any target table already holds rows: DbError (Refused) lists them.
 * Each target store is written in one transaction; all are committed together at the end,
 * after the rows in each target table have been counted against the source. Any failure or a
 * cancel rolls every target back and throws DbError naming what failed; the sources are only
 * read. Returns the counts of each table, stores in order.
 */
QVector<TableCopyCount> copyStores(
    const QVector<StoreCopy> &stores, const CopyProgress &progress = {});

/**
 * The tables an open store holds, as definitions for copyStores(): a table of known (matched
 * by its name, else by the very same column names) takes that definition under the store's
 * own name; any other is described by the columns the store declares.
 */
QVector<TableDef> describeStoreTables(const Connection &store, const QVector<TableDef> &known);

} // namespace belvira
