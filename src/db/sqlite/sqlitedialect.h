/*
 * The SQLite dialect fills in Dialect's hooks for SQLite, including column types, folded text
 * comparisons, ordering, date storage, row reading, error wording, busy waiting and file checks.
 * Its reading, stamping and waiting methods work on the driver's own sqlite3 handle, which they
 * get through handle(). readRows hands work back to Dialect::readRows when that handle is missing.
 */
#pragma once

#include "dialect.h"

namespace belvira {

/** The SQLite dialect: the embedded default store. */
class SqliteDialect : public Dialect
{
public:
    QString driverName() const override;
    QString columnType(const FieldDef &field) const override;
    QString foldedPrefixCondition(
        const QString &column, const QString &loParam, const QString &hiParam) const override;
    std::pair<QString, QString> foldedPrefixBounds(const QString &prefix) const override;
    QString foldedValue(const QString &column) const override;
    QString turkishOrder(const QString &column) const override;
    QString foldedEqualCondition(const QString &column, const QString &param) const override;
    QString foldedEqualValue(const QString &text) const override;
    QString orderTerm(const QString &expression, bool descending) const override;
    QString integerTextPrefixCondition(const QString &column, const QString &param) const override;
    QString rowIdName() const override;
    QString resultColumnName(const QString &storeName, int index) const override;
    QVariant dateToStore(const QDate &date) const override;
    // Binds each parameter by its ":name", skipping names the SQL lacks. It asks the sink for the
    // column types and then steps the statement, building each value once in that type. Text of
    // each column goes through a per-column pool. A failing prepare, bind or step is thrown
    // through storeError().
    void readRows(const QSqlDatabase &db, const QString &sql, const QVariantMap &params,
        ResultSink &sink) const override;
    QByteArray storeStamp(const QSqlDatabase &db) const override;
    QStringList smallMemoryStatements() const override;
    // Only the low byte of the native code counts: 266 & 0xff gives 10, which is SQLITE_IOERR.
    DbError storeError(const QString &nativeCode, const QString &text, bool write) const override;
    // A null wait removes the handler. Otherwise the pointer is kept by SQLite, so the wait must
    // outlive its use.
    void installBusyWait(const QSqlDatabase &db, BusyWait *wait) const override;
    QString sameValueCondition(
        const QString &column, const QString &param, FieldType type) const override;
    // A busy or locked file throws instead of being reported as damaged.
    StoreCheck checkStore(const QSqlDatabase &db) const override;
    QString beginStatement(bool readOnly) const override;
    QString groupedValue(const QString &column) const override;
    QStringList storeTables(Connection &connection) const override;
    QStringList tableColumns(Connection &connection, const QString &table) const override;
    QStringList tableNames(Connection &connection) const override;
    QStringList columnNames(Connection &connection, const QString &table) const override;

    /** The SQL expression that folds a text column the way turkishFold() folds text. */
    static QString foldedExpression(const QString &column);
    /** The driver's own handle of db (a sqlite3 *), or null. */
    static void *handle(const QSqlDatabase &db);

protected:
    QString kindCheck(const FieldDef &field) const override;
};

} // namespace belvira
