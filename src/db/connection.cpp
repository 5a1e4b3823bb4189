#include "connection.h"

#include "error.h"
#include "postgresdialect.h"
#include "sqlitedialect.h"
#include "userstoreschema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace belvira {

namespace {
QAtomicInt g_connectionSerial;

StoreAddress &storeChoice()
{
    static StoreAddress address;
    return address;
}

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

void chooseStore(const StoreAddress &address)
{
    storeChoice() = address;
}

const StoreAddress &chosenStore()
{
    return storeChoice();
}

void Connection::openStore(const QString &path, const QVector<TableDef> &schema, OpenMode mode)
{
    if (chosenStore().isServer()) {
        m_buildWhole = false;
        openServer(chosenStore(), schema, mode);
    } else {
        openSqlite(path, schema, mode);
    }
}

void Connection::openSqlite(const QString &path, const QVector<TableDef> &schema, OpenMode mode)
{
    close();
    m_dialect = std::make_unique<SqliteDialect>();
    m_schema = schema;
    m_path = path;
    m_address = StoreAddress();
    m_readOnly = mode == OpenMode::ReadOnly;

    const bool existed = QFileInfo::exists(path);
    const QString file = fileToOpen(path, existed, !schema.isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        db.setDatabaseName(file);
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
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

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
        checkOrCreateSchema(path);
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
    // With its tables a new file is whole.
    if (!schema.isEmpty())
        completeCreation();
}

void Connection::checkOrCreateSchema(const QString &where)
{
    // Only a store without any table is set up; tables are never added to a store that
    // holds some of them, since that would hide a damaged or foreign one.
    QStringList present = storeTables();
    if (isServer() && !m_schema.isEmpty()) {
        refuseOtherProgramsTables(where);
        // The users' tables share the server's database with the library: the library is
        // set up in a database that holds them alone.
        present.removeIf([this](const QString &name) { return !table(name); });
    }
    if (present.isEmpty()) {
        if (!m_schema.isEmpty())
            createSchema();
        return;
    }
    addLaterTables(present);
    addLaterColumns();
    const QStringList problems = schemaProblems();
    if (!problems.isEmpty())
        throw StoreDamagedError(where, problems, holdsForeignTables());
}

void Connection::openServer(
    const StoreAddress &address, const QVector<TableDef> &schema, OpenMode mode)
{
    close();
    m_dialect = std::make_unique<PostgresDialect>(address.displayName());
    m_schema = schema;
    m_address = address;
    m_path = address.toUrl();
    m_readOnly = mode == OpenMode::ReadOnly;
    const QString name = address.displayName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(QStringLiteral("%1: PostgreSQL sürücüsü (libqt6sql6-psql) kurulu değil; "
                                         "sunucuya bağlanılamıyor.")
                              .arg(name),
                DbError::Kind::Disconnected);
        }
        db.setDatabaseName(address.database);
        if (!address.host.isEmpty())
            db.setHostName(address.host);
        db.setPort(address.port);
        if (!address.user.isEmpty())
            db.setUserName(address.user);
        if (!address.password.isEmpty())
            db.setPassword(address.password);
        // A server that does not answer is given up after a few seconds; one that went away
        // while the program runs is noticed by the keep-alives instead of a hanging read.
        db.setConnectOptions(QStringLiteral("connect_timeout=8;application_name=Belvira;"
                                            "keepalives=1;keepalives_idle=30;"
                                            "keepalives_interval=5;keepalives_count=3"));
        if (!db.open()) {
            const QString message = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(
                QStringLiteral("%1: %2\n(%3)")
                    .arg(name, PostgresDialect::connectionReason(message), message.trimmed()),
                DbError::Kind::Disconnected);
        }
    }
    try {
        exec(QStringLiteral("SET client_min_messages = warning"));
        m_dialect->installBusyWait(database(), &m_busyWait);
        if (scalar(QStringLiteral("SELECT current_setting('server_encoding')")).toString()
            != QLatin1String("UTF8")) {
            throw DbError(QStringLiteral("%1: veritabanı UTF8 kodlamasıyla oluşturulmamış; Türkçe "
                                         "harfler saklanamaz. Veritabanını ENCODING 'UTF8' ile "
                                         "yeniden oluşturun.")
                              .arg(name),
                DbError::Kind::Refused);
        }
        if (scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_collation WHERE collname = "
                                  "'tr-TR-x-icu'"))
                .toInt()
            == 0) {
            throw DbError(QStringLiteral("%1: sunucuda Türkçe sıralama (ICU, tr-TR-x-icu) yok; "
                                         "sunucu ICU desteğiyle kurulmalı.")
                              .arg(name),
                DbError::Kind::Refused);
        }
        {
            // Who the session is, for the texts that name a missing right.
            QSqlQuery who = query(
                QStringLiteral("SELECT current_user, current_schema(), quote_ident(current_user), "
                               "quote_ident(current_schema())"));
            if (who.next()) {
                static_cast<PostgresDialect &>(*m_dialect)
                    .setSession(who.value(0).toString(), who.value(1).toString(),
                        who.value(2).toString(), who.value(3).toString());
            }
        }
        if (m_readOnly)
            exec(QStringLiteral("SET default_transaction_read_only = on"));
        if (m_readOnly) {
            if (!m_schema.isEmpty())
                refuseOtherProgramsTables(name);
            const QStringList problems = schemaProblems();
            if (!problems.isEmpty())
                throw StoreDamagedError(name, problems, holdsForeignTables());
            return;
        }
        checkOrCreateSchema(name);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::addLaterTables(const QStringList &present)
{
    // A store written by an older version lacks only the tables added since: they are made
    // here, in one transaction, when the store holds every table of the first version.
    QVector<const TableDef *> missing;
    for (const TableDef &table : m_schema) {
        if (present.contains(table.name, Qt::CaseInsensitive))
            continue;
        if (!table.addedLater)
            return;
        missing.append(&table);
    }
    if (missing.isEmpty())
        return;
    Transaction tx(*this);
    for (const TableDef *table : missing)
        exec(m_dialect->createTable(*table));
    tx.commit();
}

void Connection::createSchema()
{
    if (isServer()
        && !scalar(QStringLiteral("SELECT COALESCE(has_schema_privilege(current_schema(), "
                                  "'CREATE'), false)"))
                .toBool()) {
        // Said before anything is tried, with the right that is missing and how to grant it.
        throw DbError(static_cast<const PostgresDialect &>(*m_dialect).missingCreateRight(),
            DbError::Kind::Refused);
    }
    Transaction tx(*this);
    for (const TableDef &table : m_schema)
        exec(m_dialect->createTable(table));
    tx.commit();
}

QStringList Connection::storeTables() const
{
    QStringList names;
    if (isServer()) {
        QSqlQuery q = const_cast<Connection *>(this)->query(
            QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                           "table_schema = current_schema() AND table_type = 'BASE TABLE'"));
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    }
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
        // On a server every row carries its identity in a column of its own.
        if (isServer() && !columns.contains(m_dialect->rowIdName(), Qt::CaseInsensitive))
            problems.append(QStringLiteral("'%1' tablosunda satır kimliği ('%2') yok")
                                .arg(table.name, m_dialect->rowIdName()));
    }
    return problems;
}

void Connection::refuseOtherProgramsTables(const QString &where) const
{
    // A server's database is shared with nothing but the program's own tables: a database
    // that holds any other is another program's, even when its names look like ours.
    QStringList problems;
    for (const QString &name : storeTables()) {
        if (!isProgramTable(name))
            problems.append(QStringLiteral("'%1' tablosu Belvira'nın değil (başka bir programın "
                                           "tablosu)")
                                .arg(name));
    }
    if (!problems.isEmpty())
        throw StoreDamagedError(where, problems + schemaProblems(), true);
}

bool Connection::holdsForeignTables() const
{
    QStringList present = storeTables();
    if (isServer()) {
        return std::any_of(present.cbegin(), present.cend(),
            [](const QString &name) { return !isProgramTable(name); });
    }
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
    if (isServer()) {
        QSqlQuery q = const_cast<Connection *>(this)->query(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema "
                           "= current_schema() AND table_name = lower(CAST(:t AS TEXT)) "
                           "ORDER BY ordinal_position"),
            { { QStringLiteral("t"), table } });
        while (q.next())
            columns.append(PostgresDialect::knownName(q.value(0).toString()));
        return columns;
    }
    QSqlQuery q = const_cast<Connection *>(this)->query(
        QStringLiteral("SELECT name FROM pragma_table_info(:t, 'main')"),
        { { QStringLiteral("t"), table } });
    while (q.next())
        columns.append(q.value(0).toString());
    return columns;
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyWait.timeoutMs = milliseconds;
    // The server is told the new time; a file's wait reads it at each statement.
    if (isServer() && isOpen())
        m_dialect->installBusyWait(database(), &m_busyWait);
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
    if (isServer()) {
        QStringList names;
        QSqlQuery q = const_cast<Connection *>(this)->query(
            QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                           "table_schema = current_schema()"));
        while (q.next())
            names.append(PostgresDialect::knownName(q.value(0).toString()));
        return names;
    }
    return database().tables(QSql::AllTables);
}

QStringList Connection::columnNames(const QString &table) const
{
    if (isServer()) {
        QStringList names = tableColumns(table);
        if (names.isEmpty())
            throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
        // The server's row identity is the store's business, never a column of the program.
        names.removeAll(m_dialect->rowIdName());
        return names;
    }
    const QSqlRecord record = database().record(table);
    if (record.isEmpty())
        throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    QStringList names;
    for (int i = 0; i < record.count(); ++i) {
        // The server's row identity is the store's business, never a column of the program.
        if (!isServer() || record.fieldName(i) != m_dialect->rowIdName())
            names.append(record.fieldName(i));
    }
    return names;
}

void Connection::fail(const QSqlQuery &q, const QString &sql) const
{
    static const QRegularExpression reading(
        QStringLiteral(R"(^\s*(select|pragma|with)\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression creating(QStringLiteral(R"(^\s*create\s+(temp\w*\s+)?table\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const bool write = !reading.match(sql).hasMatch();
    if (m_dialect->connectionLost(database()))
        throw m_dialect->storeError(
            m_dialect->connectionLostCode(), errorText(q.lastError()), write);
    if (creating.match(sql).hasMatch())
        throw m_dialect->tableCreationError(
            q.lastError().nativeErrorCode(), errorText(q.lastError()));
    throw m_dialect->storeError(q.lastError().nativeErrorCode(), errorText(q.lastError()), write);
}

void Connection::reconnectIfLost()
{
    // A server that went away (restarted, or the network came back) is dialled again by the
    // next statement outside a transaction: the user was told of the loss once, and the next
    // action works again. Inside a transaction the statement fails as Disconnected instead,
    // so that nothing half-written is ever committed.
    if (!isServer() || m_transactionDepth > 0 || !QSqlDatabase::contains(m_connectionName))
        return;
    // Qt's driver marks a connection that failed as closed; libpq's own status says lost.
    QSqlDatabase db = database();
    if (db.isOpen() && !m_dialect->connectionLost(db))
        return;
    db.close();
    if (!db.open()) {
        const QString message = errorText(db.lastError());
        throw DbError(QStringLiteral("%1: %2\n(%3)")
                          .arg(m_address.displayName(),
                              PostgresDialect::connectionReason(message), message.trimmed()),
            DbError::Kind::Disconnected);
    }
    QSqlQuery setup(db);
    setup.exec(QStringLiteral("SET client_min_messages = warning"));
    if (m_readOnly)
        setup.exec(QStringLiteral("SET default_transaction_read_only = on"));
    m_dialect->installBusyWait(db, &m_busyWait);
}

QSqlQuery Connection::query(const QString &sql, const QVariantMap &params, bool forwardOnly)
{
    reconnectIfLost();
    QSqlQuery q(database());
    q.setForwardOnly(forwardOnly);
    if (isServer() && !sql.contains(QLatin1Char(':'))) {
        // The server cannot prepare statements such as SET, BEGIN or CREATE: a statement
        // without parameters is sent as it is.
        const bool done = q.exec(sql);
        endStoreWait();
        if (!done)
            fail(q, sql);
        return q;
    }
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
    if (m_transactionDepth == 0)
        exec(m_dialect->beginStatement(m_readOnly));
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
