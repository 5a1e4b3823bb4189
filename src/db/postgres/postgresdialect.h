#pragma once

#include "dialect.h"

namespace belvira {

/**
 * The PostgreSQL dialect: a server a whole school shares. Tables and columns keep the names
 * of the embedded store (unquoted, so the server keeps them in small letters and every
 * statement of the program finds them whatever their case); each table carries one more
 * column, the row identity, which no result shows.
 */
class PostgresDialect : public Dialect
{
public:
    /** server: how messages name the server ("dbname (host:port)"). */
    explicit PostgresDialect(QString server = {});

    /** The ICU collation that orders text in the Turkish alphabet. */
    static QString collation();
    /** The SQL expression that folds a text column the way turkishFold() folds text. */
    static QString foldedExpression(const QString &column);

    QString driverName() const override;
    QByteArray changeStamp(const QSqlDatabase &db) const override;
    QString columnType(const FieldDef &field) const override;
    QStringList hiddenColumns() const override;
    /** The indexes of the prefix search on these text columns (part of the order indexes). */
    QStringList createFoldedIndexes(const QString &table, const QStringList &columns) const;
    QString foldedPrefixCondition(
        const QString &column, const QString &loParam, const QString &hiParam) const override;
    std::pair<QString, QString> foldedPrefixBounds(const QString &prefix) const override;
    QString foldedValue(const QString &column) const override;
    QString turkishOrder(const QString &column) const override;
    QString createKeyIndex(const QString &table, const QString &column) const override;
    QString integerTextPrefixCondition(const QString &column, const QString &param) const override;
    QString rowIdName() const override;
    QString resultColumnName(const QString &storeName, int index) const override;
    QVariant dateToStore(const QDate &date) const override;
    DbError storeError(const QString &nativeCode, const QString &text, bool write) const override;
    DbError tableCreationError(const QString &nativeCode, const QString &text) const override;
    void requireCreateRight(Connection &connection) const override;
    /**
     * The session's user and schema (as the server names them, and quoted for SQL), for the
     * texts that tell what right the user lacks.
     */
    void setSession(const QString &user, const QString &schema, const QString &quotedUser,
        const QString &quotedSchema);
    /**
     * What the user hears when the session's user may not make tables in its schema: the
     * missing right, and the command that grants it.
     */
    QString missingCreateRight() const;
    void installBusyWait(const QSqlDatabase &db, BusyWait *wait) const override;
    bool connectionLost(const QSqlDatabase &db) const override;
    bool readsForwardOnly() const override;
    QString connectionLostCode() const override;
    StoreCheck checkStore(const QSqlDatabase &db) const override;
    QString beginStatement(bool readOnly) const override;
    QString returningRowId() const override;
    QStringList storeTables(Connection &connection) const override;
    QStringList tableColumns(Connection &connection, const QString &table) const override;
    QStringList tableNames(Connection &connection) const override;
    QStringList columnNames(Connection &connection, const QString &table) const override;

    /**
     * A table or column name as the program spells it, for a name the server gives back in
     * small letters (it keeps unquoted names so); other names as they are.
     */
    static QString knownName(const QString &storeName);

    /** The Turkish reason for a failed connection, from libpq's text. */
    static QString connectionReason(const QString &text);

protected:
    QString orderIndexTerms(const QString &column, FieldType type) const override;
    /** The folded text's indexes of createFoldedIndexes(), for the searches. */
    QStringList textOrderIndexes(const QString &table, const QString &column) const override;

private:
    QString m_server;
    QString m_user;
    QString m_schema = QStringLiteral("public");
    QString m_quotedUser;
    QString m_quotedSchema = QStringLiteral("public");
};

} // namespace belvira
