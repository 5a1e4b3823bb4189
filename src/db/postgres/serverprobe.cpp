/*
 * Opens short-lived connections to a PostgreSQL server and turns libpq's failure text into a
 * Turkish reason naming that server. withServerConnection() is the core: it gives each connection
 * a unique name, opens it with a time limit, runs the caller's work and removes the connection on
 * every path. probeServer() runs on top of it to read the server's version. setServerAddress()
 * fills a caller's own connection from an address, leaving empty parts to libpq.
 */
#include "serverprobe.h"

#include "error.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// Shared by every probe; each fetch yields a distinct number, so probes running at the same time
// never share a connection name.
QAtomicInt g_probeSerial;

// Case-insensitive substring test against each part in turn; an empty list matches nothing.
bool mentions(const QString &message, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (message.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The tests run in this order and the first match wins. The more specific reasons come before the
// broad "could not connect". A message such as 'role "x" does not exist' gives the missing-user
// reason, because the role test runs before the database test.
QString reasonFor(const StoreAddress &address, const QString &message)
{
    // libpq's messages are English unless its own translations are installed; the Turkish
    // ones of the server are matched by the words they share with them.
    if (mentions(message,
            { "could not translate host name", "Name or service not known",
                "Temporary failure in name resolution" }))
        return u"sunucu bulunamadı: \"%1\" adında bir bilgisayar yok ya da ad çözülemedi"_s.arg(
            address.host);
    if (mentions(message, { "timeout expired", "timed out" }))
        return u"sunucu %1 saniye içinde yanıt vermedi"_s.arg(kServerProbeTimeoutSeconds);
    if (mentions(message,
            { "password authentication failed", "no password supplied", "authentication failed",
                "fe_sendauth" }))
        return u"kullanıcı adı ya da parola sunucu tarafından kabul edilmedi (%1)"_s.arg(
            address.user.isEmpty() ? u"kullanıcı adı verilmedi"_s : address.user);
    if (mentions(message, { "does not exist" }) && mentions(message, { "role" }))
        return u"sunucuda \"%1\" adında bir kullanıcı yok"_s.arg(address.user);
    if (mentions(message, { "does not exist" }) && mentions(message, { "database" }))
        return u"sunucuda \"%1\" adında bir veritabanı yok"_s.arg(address.database);
    if (mentions(message,
            { "Connection refused", "No such file or directory", "could not connect",
                "Network is unreachable", "No route to host", "server closed the connection" }))
        return u"sunucuya bağlanılamadı: sunucu çalışmıyor ya da bu portta bağlantı kabul "
               u"etmiyor"_s;
    if (mentions(message, { "no pg_hba.conf entry" }))
        return u"sunucu bu bilgisayardan gelen bağlantıya izin vermiyor (pg_hba.conf)"_s;
    // Nothing recognised: the server's own words, trimmed.
    return u"sunucunun yanıtı: %1"_s.arg(message.trimmed());
}

} // namespace

QString serverConnectionFailure(const StoreAddress &address, const QString &driverMessage)
{
    return u"%1 sunucusuna bağlanılamadı: %2."_s.arg(
        address.displayName(), reasonFor(address, driverMessage));
}

void setServerAddress(QSqlDatabase &db, const StoreAddress &address)
{
    // Database and port are always set. Host, user and password are set only when given, so
    // libpq's socket, login name and password file fill the gaps.
    db.setDatabaseName(address.database);
    if (!address.host.isEmpty())
        db.setHostName(address.host);
    db.setPort(address.port);
    if (!address.user.isEmpty())
        db.setUserName(address.user);
    if (!address.password.isEmpty())
        db.setPassword(address.password);
}

void withServerConnection(
    const StoreAddress &address, const std::function<void(QSqlDatabase &)> &work)
{
    // Checked before any connection is added, so a missing driver leaves no named connection
    // behind.
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s))
        throw DbError(u"PostgreSQL sürücüsü (libqt6sql6-psql) kurulu değil; %1 sunucusuna "
                      u"bağlanılamıyor."_s.arg(address.displayName()),
            DbError::Kind::Refused);
    // Release is declared before db, so db's handle is destroyed first and the name is removed
    // afterwards, even when work throws.
    const QString name = u"belvira-probe-%1"_s.arg(g_probeSerial.fetchAndAddRelaxed(1));
    // The connection is gone before the name is released, whatever work throws.
    struct Release
    {
        QString name;
        ~Release() { QSqlDatabase::removeDatabase(name); }
    } release { name };
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(address.password);
    db.setConnectOptions(
        u"connect_timeout=%1;application_name=Belvira"_s.arg(kServerProbeTimeoutSeconds));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // The handle is dropped before the throw, so no copy is alive when Release removes the
        // name.
        db = QSqlDatabase();
        // The reason is matched against the driver's and the server's texts joined with a space.
        throw DbError(
            serverConnectionFailure(address, error.driverText() + u' ' + error.databaseText()),
            DbError::Kind::Refused);
    }
    // Work that throws still gets its connection closed; the exception then goes on to the caller.
    try {
        work(db);
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        throw;
    }
    db.close();
    db = QSqlDatabase();
}

QString probeServer(const StoreAddress &address)
{
    QString version;
    withServerConnection(address, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        // A failed statement and an empty result both become a Refused error.
        if (!q.exec(u"SHOW server_version"_s) || !q.next())
            throw DbError(u"%1 sunucusu sürümünü bildirmedi: %2"_s.arg(
                              address.displayName(), q.lastError().text()),
                DbError::Kind::Refused);
        version = q.value(0).toString();
    });
    return version;
}

} // namespace belvira
