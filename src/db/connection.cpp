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

void Connection::openSqlite(const QString &path, const QVector<TableDef> &schema)
{
    close();
    m_dialect = std::make_unique<SqliteDialect>();
    m_schema = schema;
    m_path = path;

    const bool existed = QFileInfo::exists(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString message = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(path, message));
        }
    }
    if (!existed)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Another copy of the program may hold the file for a moment; wait rather than fail.
    exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Reading a whole table through an index touches pages in index order; mapping the file
    // saves a copy per page.
    exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    Transaction tx(*this);
    for (const TableDef &table : m_schema)
        exec(m_dialect->createTable(table));
    tx.commit();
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

QSqlQuery Connection::query(const QString &sql, const QVariantMap &params, bool forwardOnly)
{
    QSqlQuery q(database());
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()));
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // Bind only what the statement names: a dataset keeps parameters across SQL texts.
        const QRegularExpression named(
            QLatin1Char(':') + QRegularExpression::escape(it.key()) + QStringLiteral("\\b"));
        if (sql.contains(named))
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
    }
    if (!q.exec())
        throw DbError(errorText(q.lastError()));
    return q;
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
        exec(QStringLiteral("BEGIN"));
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
