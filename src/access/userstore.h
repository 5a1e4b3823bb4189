#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace belvira {

class Connection;

/** One row of the users table: a user ("U") or a profile ("P", only id, name and kind). */
struct UserRow
{
    int id = 0;
    QString name;
    QString login;
    QString storedPassword; ///< one of the two stored forms (passwordcodec.h)
    QString email;
    bool privileged = false;
    QString kind = QStringLiteral("U");
    int profile = 0; ///< the profile's id; 0 for none (also when the column is null)

    bool isProfile() const { return kind == QLatin1String("P"); }
};

/**
 * The users, profiles, rights and event log in User.dat: the one class that speaks SQL for
 * the access control. Table names come from the configuration; every other value is bound.
 * Every failure throws DbError.
 */
class UserStore
{
public:
    struct Names
    {
        QString users = QStringLiteral("UCCadUser");
        QString rights = QStringLiteral("UCCadPerm");
        QString log = QStringLiteral("UCLog");
        /** The highest id given so far; made by the first deletion of a user or profile. */
        QString lastId = QStringLiteral("UCLastId");
        /** The added commands already given to the administrator; made when one first is. */
        QString newRights = QStringLiteral("UCNewRights");
        /** Rights rows of other applications in the same file are ignored. */
        QString applicationId = QStringLiteral("NewProject");
    };

    /** Which column an older users table could not be given. */
    enum class UpgradeFailure { None, Kind, Profile };

    UserStore(Connection &connection, Names names);

    Connection &connection() { return m_connection; }
    const Names &names() const { return m_names; }

    /** Whether the table exists, whatever the letter case of its stored name. */
    bool hasTable(const QString &name) const;
    bool hasUsersTable() const { return hasTable(m_names.users); }
    bool hasRightsTable() const { return hasTable(m_names.rights); }
    bool hasLogTable() const { return hasTable(m_names.log); }
    void createUsersTable();
    void createRightsTable();
    void createLogTable();
    /**
     * Gives a users table of an older version the kind column (every row becomes a user)
     * and the profile column (null), each step on its own.
     */
    UpgradeFailure upgradeUsersTable();

    /**
     * The next id of users and profiles (one numbering); 1 on an empty table. It lies above
     * every id ever given: above the recorded highest one (rememberHighestId()) and above
     * every id still referenced by a row, a right or a log line, so that a store of an older
     * version, which kept no record, never gives a deleted user's id to a new one either.
     */
    int nextId() const;
    /**
     * Records the highest id in use, before a user or profile is deleted (in the deleting
     * transaction), so that nextId() stays above it once its rows are gone.
     */
    void rememberHighestId();
    /** How a user without a profile is written: null (as at the first start) or 0. */
    enum class NoProfile { Null, Zero };
    void insertUser(const UserRow &user, NoProfile noProfile = NoProfile::Null);
    void insertProfile(int id, const QString &name);
    /** The row of that id, or one with id 0. */
    UserRow row(int id) const;
    /** Users ordered by login, profiles by name. */
    QVector<UserRow> users() const;
    QVector<UserRow> profiles() const;
    /** User rows (with a login) whose stored password equals stored exactly. */
    QVector<UserRow> usersWithPassword(const QString &stored) const;
    void setStoredPassword(int id, const QString &stored);

    /** The names of the menu entries and commands granted to id, in stored order. */
    QStringList rights(int id) const;
    /** Grants name to id unless the row is already there. */
    void grantOnce(int id, const QString &name);
    /** The added commands recorded as given to the administrator (none without the table). */
    QStringList handedOutRights() const;
    /** Records name as given to the administrator, making the table when missing. */
    void recordHandedOut(const QString &name);
    /** Replaces every right of id by names, in one transaction. */
    void replaceRights(int id, const QStringList &names);

    /** Appends one log line; the caller cuts the message and formats the stamp. */
    void appendLog(int userId, const QString &message, const QString &stamp, int level);
    /** The latest stamp of a line by userId whose message starts with prefix; empty if none. */
    QString latestLogStamp(int userId, const QString &prefix) const;

private:
    /** The highest id referenced by the users, rights and log tables; 0 when none. */
    int highestReferencedId() const;
    QVector<UserRow> readRows(const QString &sql, const QVariantMap &params) const;

    Connection &m_connection;
    Names m_names;
};

} // namespace belvira
