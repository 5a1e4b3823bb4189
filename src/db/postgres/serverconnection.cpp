#include "connection.h"
#include "error.h"
#include "postgresdialect.h"
#include "serverprobe.h"

#include <QSqlError>
#include <QSqlQuery>

namespace belvira {

void Connection::openServer(
    const StoreAddress &address, const QVector<TableDef> &schema, OpenMode mode)
{
    close();
    m_dialect = std::make_unique<PostgresDialect>(address.displayName());
    m_schema = schema;
    m_address = address;
    m_path = address.toUrl();
    // A server checks its own tables as it is opened: an inspection is a read-only session.
    m_readOnly = mode != OpenMode::ReadWrite;
    m_inspecting = false;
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
        setServerAddress(db, address);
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
                          .arg(m_address.displayName(), PostgresDialect::connectionReason(message),
                              message.trimmed()),
            DbError::Kind::Disconnected);
    }
    QSqlQuery setup(db);
    setup.exec(QStringLiteral("SET client_min_messages = warning"));
    if (m_readOnly)
        setup.exec(QStringLiteral("SET default_transaction_read_only = on"));
    m_dialect->installBusyWait(db, &m_busyWait);
}

} // namespace belvira
