#include "connection.h"
#include "error.h"
#include "sqlitedialect.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace belvira {

void Connection::openSqlite(const QString &path, const QVector<TableDef> &schema, OpenMode mode)
{
    close();
    m_dialect = std::make_unique<SqliteDialect>();
    m_schema = schema;
    m_path = path;
    m_address = StoreAddress();
    m_readOnly = mode != OpenMode::ReadWrite;
    m_inspecting = mode == OpenMode::Inspect;
    m_busyWait.silent = m_inspecting;

    const bool existed = QFileInfo::exists(path);
    const QString file = fileToOpen(path, existed, !schema.isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        db.setDatabaseName(file);
        // A run cut short in the middle of a write leaves its journal beside the file: only
        // a connection that may write rolls the file back to its last whole state, which
        // every reader has to do first. Nothing of the program's is written.
        if (m_inspecting && QFileInfo::exists(path + QStringLiteral("-journal"))) {
            if (db.open()) {
                QSqlQuery(QStringLiteral("SELECT count(*) FROM sqlite_master"), db);
                db.close();
            }
        }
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
        if (m_inspecting) {
            exec(QStringLiteral("PRAGMA query_only = 1"));
            const QStringList problems = schemaProblemsAfterUpgrade();
            if (!problems.isEmpty())
                throw StoreDamagedError(path, problems, holdsForeignTables());
            return;
        }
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

} // namespace belvira
