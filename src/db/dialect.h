#pragma once

#include "error.h"
#include "field.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

class QSqlDatabase;

namespace belvira {

class Connection;

/** Receives a result read forward, row by row (see Dialect::readRows()). */
class ResultSink
{
public:
    virtual ~ResultSink() = default;
    /**
     * The result's column names as the store gives them, with the type each column was
     * declared with (null for an expression). Returns the type to deliver each column as.
     */
    virtual QVector<FieldType> columns(
        const QStringList &names, const QVector<std::optional<FieldType>> &declared)
        = 0;
    /** One row, values converted to the delivered types (an expression: its natural type). */
    virtual void row(QVector<QVariant> &&values) = 0;
};

/**
 * How long a statement waits for a store another copy of the program holds, and whether the
 * waiting was made visible (see setStoreWaitIndicator()).
 */
struct BusyWait
{
    int timeoutMs = 2500;
    bool indicated = false;
    bool silent = false; ///< waits without the indication (a connection of another thread)
    QElapsedTimer timer;
};

/**
 * Called with true when a statement starts waiting for a store held by another copy of the
 * program and with false when it is done; the application shows a busy cursor meanwhile.
 */
void setStoreWaitIndicator(std::function<void(bool waiting)> indicator);
void indicateStoreWait(bool waiting);

/** What a check of a whole store found (see Dialect::checkStore()). */
struct StoreCheck
{
    bool readable = true; ///< false: not a database of this store at all, or unreadable
    QStringList damage; ///< the store's own findings; empty when the file is sound
};

/**
 * Everything that differs between SQL stores. The rest of the program writes portable
 * SQL and asks the dialect for the pieces that are store-specific.
 */
class Dialect
{
public:
    virtual ~Dialect() = default;

    /** The Qt SQL driver name, e.g. "QSQLITE". */
    virtual QString driverName() const = 0;

    /** CREATE TABLE statement for a table definition. */
    QString createTable(const TableDef &table) const;
    /** The store's type of a column of the schema. */
    virtual QString columnType(const FieldDef &field) const = 0;
    /** The conditions CREATE TABLE puts on a column: its allowed values, and its kind where
     * the store's type does not hold a strict column to it (kindCheck()). */
    QStringList columnChecks(const FieldDef &field) const;
    /** Columns the store adds at the end of every table, beyond the schema's (none). */
    virtual QStringList hiddenColumns() const { return {}; }

    /**
     * A condition that is true when the Turkish-case-folded value of column starts with the
     * folded prefix bound to :lo / :hi (see foldedPrefixBounds()).
     */
    virtual QString foldedPrefixCondition(
        const QString &column, const QString &loParam, const QString &hiParam) const = 0;

    /** The bound values for foldedPrefixCondition(): lower and upper end of the range. */
    virtual std::pair<QString, QString> foldedPrefixBounds(const QString &prefix) const = 0;

    /**
     * An expression whose values are equal exactly when turkishFold() of the column's values
     * are: names grouped by it count once whatever their letter case.
     */
    virtual QString foldedValue(const QString &column) const = 0;
    /**
     * A condition true when turkishFold() of column equals that of the text bound to :param,
     * with the value to bind (foldedEqualValue()); the default compares foldedValue().
     */
    virtual QString foldedEqualCondition(const QString &column, const QString &param) const;
    virtual QString foldedEqualValue(const QString &text) const;
    /** An expression that orders a text column in the Turkish alphabet, letter case ignored. */
    virtual QString turkishOrder(const QString &column) const = 0;

    /**
     * The expression the store orders a column by: text and memo in the Turkish alphabet with
     * letter case ignored (turkishOrder()), other types as they are.
     */
    virtual QString orderExpression(const QString &column, FieldType type) const;
    /**
     * One term of an ORDER BY: empty values first when ascending and last when descending,
     * so that a descending order is exactly the ascending one read backwards.
     */
    virtual QString orderTerm(const QString &expression, bool descending) const;
    /**
     * Indexes that let the store read table in the order of each of these columns (by
     * orderExpression()) and count the rows before a given one without sorting. The store
     * keeps them right by itself for rows another program writes.
     */
    QStringList createOrderIndexes(const QString &table, const QVector<FieldDef> &columns) const;
    /**
     * An index on column as it stands (the order a list's own ORDER BY names), equal values
     * in row-identity order: it finds a value, and lets a list in that order read a block of
     * rows and count the rows before one without sorting the table.
     */
    virtual QString createKeyIndex(const QString &table, const QString &column) const;

protected:
    /**
     * What an order index of createOrderIndexes() holds for column: its orderExpression(),
     * and whatever else the store needs to read equal values in a fixed order.
     */
    virtual QString orderIndexTerms(const QString &column, FieldType type) const;
    /** Further indexes a text column's order index needs on this store; none by default. */
    virtual QStringList textOrderIndexes(const QString &table, const QString &column) const;

public:
    /** Same as foldedPrefixCondition() but for an integer column's decimal text. */
    virtual QString integerTextPrefixCondition(
        const QString &column, const QString &param) const = 0;
    virtual QString integerTextPrefixValue(const QString &prefix) const;

    /**
     * Rewrites a plain "SELECT * FROM table ..." so that the result also carries the row
     * identity as its first column named rowIdColumn(). Returns an empty string when the
     * statement is not of that shape (the result set is then read-only).
     */
    virtual QString selectWithRowId(const QString &sql, QString *table) const;
    /** The name the row identity takes in a result (see selectWithRowId()). */
    QString rowIdColumn() const { return QStringLiteral("belvira_rowid"); }
    virtual QString rowIdName() const = 0;

    /** The name the program uses for a result column the store left unnamed. */
    virtual QString resultColumnName(const QString &storeName, int index) const = 0;

    /**
     * Runs a query with named parameters and hands every row to sink. The generic version goes
     * through Qt SQL; a dialect may read faster through its own driver. Throws DbError.
     */
    virtual void readRows(const QSqlDatabase &db, const QString &sql, const QVariantMap &params,
        ResultSink &sink) const;

    /**
     * Whether readRows() asks the driver for a forward-only result (row by row) rather than
     * the whole result at once.
     */
    virtual bool readsForwardOnly() const;

    /**
     * An opaque mark of the store's contents as this connection sees them: two equal marks
     * mean that no row and no table changed in between, in this program or in another one.
     * Empty when the dialect cannot tell or while a transaction is open; then every open
     * reads again.
     */
    virtual QByteArray storeStamp(const QSqlDatabase &db) const;
    /**
     * Like storeStamp(), for a watcher that asks a few times a second: it may cost a round
     * trip to a server (where storeStamp() does not tell), and may also move for changes
     * outside this library. Empty when the dialect cannot tell or while a transaction is open.
     */
    virtual QByteArray changeStamp(const QSqlDatabase &db) const;
    /**
     * Statements that keep what this connection holds in memory small and fixed, for a
     * service that runs all day beside the program: reads through the store's own page cache
     * of a bounded size instead of mapping the file. None where the store keeps its cache
     * elsewhere (a server).
     */
    virtual QStringList smallMemoryStatements() const { return {}; }

    /**
     * The error to throw for a failed statement: the store's native code says whether it was
     * held by another program (Busy), refused a write (WriteFailed: read-only, full, damaged)
     * or could not be read because the file is damaged or unreadable (Damaged), with a Turkish
     * reason in front of the store's own text. Other failures of writes are WriteFailed, of
     * reads Internal.
     */
    virtual DbError storeError(const QString &nativeCode, const QString &text, bool write) const;
    /**
     * The error to throw for a failed statement that makes a table: a store that refuses the
     * right to make tables names that right; any other failure as storeError() of a write.
     */
    virtual DbError tableCreationError(const QString &nativeCode, const QString &text) const;
    /**
     * Before the tables of a new store are made: throws DbError (Refused) naming the right
     * that is missing and how to grant it, when the session may not make tables. A file needs
     * no right.
     */
    virtual void requireCreateRight(Connection &connection) const;

    /**
     * True when db's link to its store is gone (a server that went away): a failure then
     * carries no text of its own, and storeError() is asked with connectionLostCode().
     */
    virtual bool connectionLost(const QSqlDatabase &db) const;
    /** The native code storeError() takes for a lost connection. */
    virtual QString connectionLostCode() const;

    /** Makes statements of db wait for a held store as wait says. */
    virtual void installBusyWait(const QSqlDatabase &db, BusyWait *wait) const;

    /** A condition true when column holds exactly the value bound to :param (NULL too). */
    virtual QString sameValueCondition(
        const QString &column, const QString &param, FieldType type) const;

    /** A quick consistency check of the whole store (no repair). */
    virtual StoreCheck checkStore(const QSqlDatabase &db) const;

    /** The statement that starts the outermost transaction. */
    virtual QString beginStatement(bool readOnly) const;
    /**
     * What an INSERT ends with so that it returns the new row's identity as its one value;
     * empty when the driver's lastInsertId() tells it.
     */
    virtual QString returningRowId() const;
    /**
     * One of the values of column within a group of rows that a statement groups by an
     * expression over that column (foldedValue()): the store may refuse the bare column.
     */
    virtual QString groupedValue(const QString &column) const;

    /** Date values as the store keeps them. */
    virtual QVariant dateToStore(const QDate &date) const = 0;
    /**
     * A date as either store hands it back: a date, a date-time, or text that begins with
     * the ISO date; null gives a null date.
     */
    QDate dateFromStore(const QVariant &value) const;

    // The store's catalogue, read through connection (its failures are the store's errors).
    /** The store's own tables (no views, none of the store's bookkeeping). */
    virtual QStringList storeTables(Connection &connection) const = 0;
    /** The columns of table as the store declares them, in order; empty when there is none. */
    virtual QStringList tableColumns(Connection &connection, const QString &table) const = 0;
    /** Every table and view, named as the program spells them. */
    virtual QStringList tableNames(Connection &connection) const = 0;
    /**
     * The columns of a table or view that the program sees (never the row identity), in
     * order. Throws DbError when there is no such table.
     */
    virtual QStringList columnNames(Connection &connection, const QString &table) const = 0;

protected:
    /** A condition that holds a strict column's values to its kind; empty where the store's
     * type already does (a server's INTEGER, DATE and VARCHAR(n) refuse anything else). */
    virtual QString kindCheck(const FieldDef &) const { return {}; }
};

/** Folds Turkish letters to lower case the way the store's folded indexes do. */
QString turkishFold(const QString &text);

} // namespace belvira
