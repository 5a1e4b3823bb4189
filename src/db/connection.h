#pragma once

#include "dialect.h"
#include "field.h"
#include "storeaddress.h"
#include "transaction.h"

#include <QObject>
#include <QSqlDatabase>
#include <QVariantMap>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace belvira {

/**
 * One open store: a database file or a server's database. Owns the Qt SQL connection and the
 * dialect; every statement of the program goes through here or through a Dataset bound to it.
 * Its statements and transactions are in connection.cpp, the schema and catalogue questions in
 * connectionschema.cpp, and how each engine opens in its own folder (sqlite/sqliteconnection.cpp,
 * postgres/serverconnection.cpp); storechoice.cpp picks the engine.
 */
class Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    enum class OpenMode {
        ReadWrite,
        /**
         * Nothing is written to the file: tables or columns it lacks (or cannot read) are
         * stood in for by empty temporary tables, and every write fails as read-only.
         */
        ReadOnly,
        /**
         * The file is only looked at, as it is, to check it before anything writes to it:
         * no stand-ins, every write fails. A file that an opening for writing would refuse
         * is refused the same way (StoreDamagedError), and findProblems() names what such an
         * opening would still find wrong after adding the later tables and columns. Reads
         * only the catalogue, whatever the size of the file. SQLite files only.
         */
        Inspect,
    };

    /**
     * Opens the SQLite file at path. A missing file, or one without any table, is created
     * (readable by the owner only) with every table of schema; a missing file is built whole
     * under a temporary name first (see buildNewFileWhole()). A file that lacks only tables
     * a later version added (TableDef::addedLater) gets them; one that lacks some other table
     * or column of schema is left untouched: StoreDamagedError (unless mode is ReadOnly).
     * Throws DbError.
     */
    void openSqlite(
        const QString &path, const QVector<TableDef> &schema, OpenMode mode = OpenMode::ReadWrite);
    /**
     * Has the next openSqlite() of a file that does not exist yet build it whole or not at
     * all, also without a schema: the file is made under a temporary name (creationPath())
     * and takes its own name only at completeCreation(), once the caller has put in all a
     * new store holds. A file opened with a schema is made that way anyway, complete once its
     * tables are; a server ignores it.
     */
    void buildNewFileWhole() { m_buildWhole = true; }
    /**
     * Gives a file being built (see buildNewFileWhole()) its own name and opens it there;
     * nothing happens when no file is being built. Throws DbError when the file cannot be
     * renamed; the temporary file is then left for the next start to remove.
     */
    void completeCreation();
    /** True while a new file is being built under its temporary name. */
    bool isBeingCreated() const { return !m_creating.isEmpty(); }
    /**
     * The temporary name of the new store file being built, empty when none is:
     * "<name>.kuruluyor-<process>-<serial>", of this connection alone, so that two copies
     * of the program starting at once on the same folder never build in the same file. A
     * run cut short leaves only this behind, which a later start removes before it builds
     * (see removeCreationLeftovers()).
     */
    QString creationPath() const { return m_creatingFile; }
    /**
     * Removes what runs cut short left of files being built for path: the temporary files
     * (and their journals) of processes that have ended, and those of earlier versions
     * ("<name>.kuruluyor"). Those of a copy still running are left to it. Throws DbError
     * when one cannot be removed.
     */
    static void removeCreationLeftovers(const QString &path);

    /**
     * Opens the PostgreSQL database at address, which holds the library and the users side by
     * side. A database without any table (or with the users' tables alone) gets every table
     * of schema; one that lacks some table or column of schema (or the row identity), or
     * holds any table that is not exactly one of the program's (isProgramTable()), is left
     * untouched: StoreDamagedError (foreign for the latter). An empty schema checks nothing. A
     * server that cannot be reached or refuses the login: DbError of kind Disconnected, naming the
     * server and the reason. ReadOnly: the session writes nothing, and missing tables are an error
     * all the same.
     */
    void openServer(const StoreAddress &address, const QVector<TableDef> &schema,
        OpenMode mode = OpenMode::ReadWrite);
    /**
     * Opens the store the program runs on (see chooseStore()): the server chosen at start-up,
     * or else the SQLite file at path. The one way the program opens its stores.
     */
    void openStore(
        const QString &path, const QVector<TableDef> &schema, OpenMode mode = OpenMode::ReadWrite);
    bool isReadOnly() const { return m_readOnly; }
    /** True when the store is a database server rather than a file. */
    bool isServer() const { return m_address.isServer(); }
    /** The server's address when isServer(). */
    const StoreAddress &address() const { return m_address; }

    /**
     * What is wrong with the open store, in Turkish, one finding a line: the store's own
     * consistency check (withDamageCheck) and every table and column of the schema.
     * Empty when the store is sound.
     */
    QStringList findProblems(bool withDamageCheck);
    /**
     * True when the store holds none of the schema's tables but other tables; on a server,
     * when it holds any table that is not the program's.
     */
    bool holdsForeignTables() const;

    /** How long a statement waits for a store held by another copy (milliseconds). */
    void setBusyTimeout(int milliseconds);
    /** Ends the visible waiting of the last statement, if it had to wait (see BusyWait). */
    void endStoreWait();
    void close();
    bool isOpen() const;
    /** The file's path; for a server, its address ("postgresql://…"). */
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
     * Prepares sql once for many runs with runPrepared() (positional values, bound in order).
     * Throws DbError.
     */
    QSqlQuery prepare(const QString &sql);
    /** Runs a statement made by prepare() with these values. Throws DbError. */
    void runPrepared(QSqlQuery &query, const QVariantList &values);

    /**
     * Equal stamps mean that the store did not change in between (see Dialect::storeStamp);
     * empty when that cannot be told.
     */
    QByteArray storeStamp() const;
    /**
     * A stamp for a watcher asking a few times a second whether anything changed: on a
     * server too (a round trip there). Empty inside a transaction or when it cannot be told.
     */
    QByteArray changeStamp() const;
    /**
     * Keeps this connection's memory small and fixed from now on (see
     * Dialect::smallMemoryStatements()); for a long-running service. Throws DbError.
     */
    void keepMemorySmall();

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }
    /** How many transactions and savepoints were rolled back: what was read in them is void. */
    quint64 rollbacks() const { return m_rollbacks; }

private:
    QString m_connectionName;
    QString m_path;
    StoreAddress m_address;
    std::unique_ptr<Dialect> m_dialect;
    QVector<TableDef> m_schema;
    int m_transactionDepth = 0;
    quint64 m_rollbacks = 0;
    bool m_readOnly = false;
    bool m_inspecting = false; ///< opened OpenMode::Inspect
    bool m_buildWhole = false;
    QString m_creating; ///< the final path of the file being built, empty when none is
    QString m_creatingFile; ///< the temporary name it is built under meanwhile
    BusyWait m_busyWait;

    QStringList schemaProblems() const;
    /**
     * What schemaProblems() would find once addLaterTables() and addLaterColumns() had run,
     * worked out without writing.
     */
    QStringList schemaProblemsAfterUpgrade() const;
    QStringList storeTables() const;
    QStringList tableColumns(const QString &table) const;
    void createSchema();
    /** The file the driver opens for path: its temporary name when it is to be built whole. */
    QString fileToOpen(const QString &path, bool existed, bool withSchema);
    void addLaterTables(const QStringList &present);
    void standInForMissingParts();
    void checkOrCreateSchema(const QString &where);
    /** On a server: StoreDamagedError (foreign) when any table is not the program's. */
    void refuseOtherProgramsTables(const QString &where) const;
    void reconnectIfLost();
    void addLaterColumns();
    [[noreturn]] void fail(const QSqlQuery &q, const QString &sql) const;
    /** The store's own text of an error, else Qt's. */
    static QString errorText(const QSqlError &error);
};

/**
 * Chooses the store every later Connection::openStore() opens: a server, or (Kind::Files,
 * the default) the SQLite files of the data folder. Called once at start-up.
 */
void chooseStore(const StoreAddress &address);
const StoreAddress &chosenStore();

} // namespace belvira
