#pragma once

#include <QString>
#include <optional>

namespace belvira {

/**
 * Where the library and the users live: the SQLite files of the data folder (the default) or
 * one PostgreSQL database that a whole school shares. The password is never part of the
 * address's text: it comes from the per-computer settings, PGPASSWORD or ~/.pgpass.
 */
struct StoreAddress
{
    enum class Kind { Files, Server };

    Kind kind = Kind::Files;
    QString host; ///< empty: the local socket
    int port = 5432;
    QString database;
    QString user;
    QString password; ///< empty: libpq finds it (PGPASSWORD, ~/.pgpass)

    bool isServer() const { return kind == Kind::Server; }

    /**
     * Reads "postgresql://user@host:port/dbname" (also "postgres://"; user, host and port may
     * be left out). A password in the text is refused: it would show in the process list.
     * Returns nothing and sets error (Turkish) when the text is not such an address.
     */
    static std::optional<StoreAddress> fromUrl(const QString &url, QString *error = nullptr);
    /** The address as "postgresql://user@host:port/dbname", without the password. */
    QString toUrl() const;
    /** "dbname (host:port)" for messages and the window caption. */
    QString displayName() const;

    bool operator==(const StoreAddress &other) const;
    bool operator!=(const StoreAddress &other) const { return !(*this == other); }
};

} // namespace belvira
