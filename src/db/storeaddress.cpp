/*
 * Turns the text of a PostgreSQL server address into a StoreAddress and back, and words it for
 * messages. fromUrl refuses anything that is not a postgresql or postgres URL, as well as any
 * address with a password, no database name or a bad port. Each refusal gives a Turkish reason
 * through the optional error pointer.
 */
#include "storeaddress.h"

#include <QUrl>

namespace belvira {

std::optional<StoreAddress> StoreAddress::fromUrl(const QString &text, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<StoreAddress> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // StrictMode makes malformed input, such as bad percent-encoding, an invalid URL instead of
    // being repaired.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres")))
        return fail(
            QStringLiteral("Sunucu adresi \"postgresql://kullanıcı@sunucu:port/veritabanı\" "
                           "biçiminde olmalı: %1")
                .arg(text));
    if (!url.password().isEmpty())
        return fail(QStringLiteral("Parola adreste verilmez (işlem listesinde görünür); PGPASSWORD "
                                   "ya da ~/.pgpass kullanın."));
    StoreAddress address;
    address.kind = Kind::Server;
    address.host = url.host();
    // An address without a port gets 5432.
    address.port = url.port(5432);
    address.user = url.userName();
    // The path "/kutuphane" gives "kutuphane". A path of "/" or an empty path gives an empty name
    // and is refused, and so is "/a/b".
    address.database = url.path().mid(1);
    if (address.database.isEmpty() || address.database.contains(QLatin1Char('/')))
        return fail(QStringLiteral("Sunucu adresinde veritabanının adı yok: %1").arg(text));
    if (address.port <= 0 || address.port > 65535)
        return fail(QStringLiteral("Sunucu adresindeki port geçersiz: %1").arg(text));
    return address;
}

QString StoreAddress::toUrl() const
{
    if (!isServer())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    url.setHost(host);
    if (port != 5432)
        url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    return url.toString(QUrl::FullyEncoded);
}

QString StoreAddress::displayName() const
{
    // An empty host means the local socket, for example "kutuphane (yerel soket:5432)".
    const QString where = host.isEmpty() ? QStringLiteral("yerel soket") : host;
    return QStringLiteral("%1 (%2:%3)").arg(database, where).arg(port);
}

bool StoreAddress::operator==(const StoreAddress &other) const
{
    // The password takes part in equality even though toUrl() never writes it.
    return kind == other.kind && host == other.host && port == other.port
        && database == other.database && user == other.user && password == other.password;
}

} // namespace belvira
