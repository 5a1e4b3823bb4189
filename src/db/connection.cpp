#include "connection.h"

#include "error.h"
#include "sqlitedialect.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace belvira {

namespace {
QAtomicInt g_connectionSerial;

QString errorText(const QSqlError &error)
{
    const QString db = error.databaseText();
    return db.isEmpty() ? error.text() : db;
}
} // namespace

Connection::Connection(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("belvira-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

void Connection::openSqlite(const QString &path, const QVector<TableDef> &schema, OpenMode mode)
{
    close();
    m_dialect = std::make_unique<SqliteDialect>();
    m_schema = schema;
    m_path = path;
    m_readOnly = mode == OpenMode::ReadOnly;

    const bool existed = QFileInfo::exists(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        db.setDatabaseName(path);
        if (m_readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            const QString message = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(path, message));
        }
    }
    if (!existed)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    try {
        // Another copy of the program may hold the file for a moment: wait a little, with a
        // busy cursor, then say so (see BusyWait).
        m_dialect->installBusyWait(database(), &m_busyWait);
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // Reading a whole table through an index touches pages in index order; mapping the
        // file saves a copy per page.
        exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
        if (m_readOnly) {
            standInForMissingParts();
            exec(QStringLiteral("PRAGMA query_only = 1"));
            return;
        }
        // Only a file without any table is set up; tables are never added to a file that
        // holds some of them, since that would hide a damaged or foreign file.
        if (storeTables().isEmpty()) {
            createSchema();
            return;
        }
        const QStringList problems = schemaProblems();
        if (!problems.isEmpty())
            throw StoreDamagedError(path, problems, holdsForeignTables());
    } catch (const StoreDamagedError &) {
        close();
        throw;
    } catch (const DbError &e) {
        close();
        // A file held by another program is not damaged: the caller hears that it is busy.
        if (e.kind() == DbError::Kind::Busy)
            throw;
        // A file that is not a database, or cannot be read at all.
        throw StoreDamagedError(path, { e.message() }, false);
    }
}

void Connection::createSchema()
{
    Transaction tx(*this);
    for (const TableDef &table : m_schema)
        exec(m_dialect->createTable(table));
    tx.commit();
}

QStringList Connection::storeTables() const
{
    QStringList names;
    QSqlQuery q = const_cast<Connection *>(this)->query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QStringList Connection::schemaProblems() const
{
    QStringList problems;
    const QStringList present = storeTables();
    for (const TableDef &table : m_schema) {
        if (!present.contains(table.name, Qt::CaseInsensitive)) {
            problems.append(QStringLiteral("'%1' tablosu yok").arg(table.name));
            continue;
        }
        const QStringList columns = tableColumns(table.name);
        for (const FieldDef &field : table.fields) {
            if (!field.calculated && !columns.contains(field.name, Qt::CaseInsensitive))
                problems.append(
                    QStringLiteral("'%1' tablosunda '%2' alanı yok").arg(table.name, field.name));
        }
    }
    return problems;
}

bool Connection::holdsForeignTables() const
{
    const QStringList present = storeTables();
    if (present.isEmpty())
        return false;
    for (const TableDef &table : m_schema) {
        if (present.contains(table.name, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QStringList Connection::findProblems(bool withDamageCheck)
{
    QStringList problems;
    if (withDamageCheck) {
        const StoreCheck check = m_dialect->checkStore(database());
        for (const QString &line : check.damage)
            problems.append(QStringLiteral("Bozuk kayıt alanı: %1").arg(line));
        if (!check.readable)
            return problems;
    }
    try {
        problems += schemaProblems();
    } catch (const DbError &e) {
        problems.append(e.message());
    }
    return problems;
}

void Connection::standInForMissingParts()
{
    // Temporary tables live outside the file and hide a table of the same name in it.
    const QStringList present = storeTables();
    for (const TableDef &table : m_schema) {
        const bool exists = present.contains(table.name, Qt::CaseInsensitive);
        const QStringList columns = exists ? tableColumns(table.name) : QStringList();
        bool sound = exists;
        for (const FieldDef &field : table.fields) {
            if (!field.calculated && !columns.contains(field.name, Qt::CaseInsensitive))
                sound = false;
        }
        if (sound) {
            // Read every row: a count may be answered from an index and miss damaged pages.
            try {
                QSqlQuery rows = query(QStringLiteral("SELECT * FROM main.%1").arg(table.name));
                while (rows.next()) { }
                if (!rows.lastError().isValid())
                    continue;
            } catch (const DbError &) {
                // damaged pages: the table cannot be read through
            }
        }
        QString create = m_dialect->createTable(table);
        create.replace(
            QStringLiteral("CREATE TABLE IF NOT EXISTS"), QStringLiteral("CREATE TEMP TABLE"));
        exec(create);
        // Carry over what can still be read of the columns the file has.
        QStringList common;
        for (const QString &column : columns) {
            if (table.field(column))
                common.append(column);
        }
        if (common.isEmpty())
            continue;
        try {
            exec(QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%1")
                     .arg(table.name, common.join(QLatin1Char(','))));
        } catch (const DbError &) {
            // Unreadable rows: the table is shown empty; the user was told it is damaged.
        }
    }
}

QStringList Connection::tableColumns(const QString &table) const
{
    QStringList columns;
    QSqlQuery q = const_cast<Connection *>(this)->query(
        QStringLiteral("SELECT name FROM pragma_table_info(:t, 'main')"),
        { { QStringLiteral("t"), table } });
    while (q.next())
        columns.append(q.value(0).toString());
    return columns;
}

void Connection::endStoreWait()
{
    if (!m_busyWait.indicated)
        return;
    m_busyWait.indicated = false;
    indicateStoreWait(false);
}

void Connection::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_transactionDepth = 0;
    endStoreWait();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName)
        && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        throw DbError(QStringLiteral("Veritabanı bağlantısı kapalı"));
    return QSqlDatabase::database(m_connectionName, false);
}

const TableDef *Connection::table(const QString &name) const
{
    for (const TableDef &t : m_schema) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QStringList Connection::tableNames() const
{
    return database().tables(QSql::AllTables);
}

QStringList Connection::columnNames(const QString &table) const
{
    const QSqlRecord record = database().record(table);
    if (record.isEmpty())
        throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

void Connection::fail(const QSqlQuery &q, const QString &sql) const
{
    static const QRegularExpression reading(
        QStringLiteral(R"(^\s*(select|pragma|with)\b)"), QRegularExpression::CaseInsensitiveOption);
    throw m_dialect->storeError(
        q.lastError().nativeErrorCode(), errorText(q.lastError()), !reading.match(sql).hasMatch());
}

QSqlQuery Connection::query(const QString &sql, const QVariantMap &params, bool forwardOnly)
{
    QSqlQuery q(database());
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql)) {
        endStoreWait();
        fail(q, sql);
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // Bind only what the statement names: a dataset keeps parameters across SQL texts.
        const QRegularExpression named(
            QLatin1Char(':') + QRegularExpression::escape(it.key()) + QStringLiteral("\\b"));
        if (sql.contains(named))
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
    }
    const bool done = q.exec();
    endStoreWait();
    if (!done)
        fail(q, sql);
    return q;
}

QSqlQuery Connection::prepare(const QString &sql)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q, sql);
    return q;
}

void Connection::runPrepared(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const bool done = query.exec();
    endStoreWait();
    if (!done)
        fail(query, query.lastQuery());
    query.finish();
}

void Connection::exec(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = query(sql, params);
    q.finish();
}

QVariant Connection::scalar(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

QByteArray Connection::storeStamp() const
{
    if (!isOpen())
        return {};
    const QByteArray stamp = m_dialect->storeStamp(database());
    return stamp.isEmpty() ? stamp : m_path.toUtf8() + '\0' + stamp;
}

void Connection::begin()
{
    // IMMEDIATE takes the write lock at once: waiting for another copy happens here, and a
    // transaction that has read never meets a lock it cannot wait for.
    if (m_transactionDepth == 0)
        exec(m_readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT belvira_sp%1").arg(m_transactionDepth));
    ++m_transactionDepth;
}

void Connection::commit()
{
    if (m_transactionDepth <= 0)
        throw DbError(QStringLiteral("Açık işlem yok"));
    if (m_transactionDepth == 1)
        exec(QStringLiteral("COMMIT"));
    else
        exec(QStringLiteral("RELEASE belvira_sp%1").arg(m_transactionDepth - 1));
    --m_transactionDepth;
}

void Connection::rollback()
{
    if (m_transactionDepth <= 0)
        return;
    --m_transactionDepth;
    ++m_rollbacks;
    if (m_transactionDepth == 0) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO belvira_sp%1").arg(m_transactionDepth));
        exec(QStringLiteral("RELEASE belvira_sp%1").arg(m_transactionDepth));
    }
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.begin();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        // A destructor must not throw; the store drops an unfinished transaction anyway.
    }
}

void Transaction::commit()
{
    m_connection.commit();
    m_done = true;
}

} // namespace belvira
