#pragma once

#include "dialect.h"
#include "field.h"

#include <QObject>
#include <QSqlDatabase>
#include <QVariantMap>
#include <memory>

class QSqlQuery;

namespace belvira {

/**
 * One open database file. Owns the Qt SQL connection and the dialect; every statement of
 * the program goes through here or through a Dataset bound to it.
 */
class Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    /**
     * Opens (and creates when missing, readable by the owner only) the SQLite file at path
     * and creates every table of schema that is not there yet. Throws DbError.
     */
    void openSqlite(const QString &path, const QVector<TableDef> &schema);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }

    const Dialect &dialect() const { return *m_dialect; }
    QSqlDatabase database() const;

    /** The definition of a table of this connection's schema, or null. */
    const TableDef *table(const QString &name) const;
    QStringList tableNames() const;
    /** The columns of a table or view as the store declares them, in order. Throws DbError. */
    QStringList columnNames(const QString &table) const;

    /** Runs one statement with named parameters (":name" → value). Throws DbError. */
    void exec(const QString &sql, const QVariantMap &params = {});
    /** Runs a query and returns the first column of its first row (null when no row). */
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    /** Prepares and runs sql; the returned query is positioned before its first row. */
    QSqlQuery query(const QString &sql, const QVariantMap &params = {}, bool forwardOnly = true);

    /**
     * Equal stamps mean that the store did not change in between (see Dialect::storeStamp);
     * empty when that cannot be told.
     */
    QByteArray storeStamp() const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }

private:
    QString m_connectionName;
    QString m_path;
    std::unique_ptr<Dialect> m_dialect;
    QVector<TableDef> m_schema;
    int m_transactionDepth = 0;
};

/** Commits on commit(), rolls back when it goes out of scope without one. */
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace belvira
