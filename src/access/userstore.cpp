/*
 * Reads and writes the users table, the rights table, the event log and two bookkeeping tables
 * through Connection. Each statement is built from the configured table names, and its values are
 * bound by name. Users and profiles share the users table and one id numbering, told apart by the
 * Tipo column, "U" or "P". readRows() turns a SELECT * on that table into UserRow values and
 * tolerates the columns an older table lacks. upgradeUsersTable() brings such a table up to date,
 * while nextId() and rememberHighestId() keep new ids above every id handed out before. Rights
 * rows are read and written only for the configured application id.
 */
#include "userstore.h"

#include "connection.h"
#include "error.h"
#include "userstoreschema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/** The flag column as the original program wrote it: any non-zero number is true. */
bool flagFromStore(const QVariant &value)
{
    bool ok = false;
    // Examples: "-1" and " 1 " give true, "0" gives false, and an empty or non-numeric value fails
    // the conversion and gives false.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    return ok && number != 0;
}

QVariant nullWhenZero(int value)
{
    // Used for a profile id, where 0 means none and is written as a null column.
    return value == 0 ? QVariant() : QVariant(value);
}

/** prefix as a LIKE pattern that matches it literally, whatever it holds. */
QString literalPrefixPattern(const QString &prefix)
{
    QString escaped = prefix;
    // Backslashes are doubled first, so the backslashes added for % and _ below are not doubled
    // again; "5%_a\b" becomes "5\%\_a\\b%".
    escaped.replace(u"\\"_s, u"\\\\"_s);
    escaped.replace(u"%"_s, u"\\%"_s);
    escaped.replace(u"_"_s, u"\\_"_s);
    return escaped + u"%"_s;
}
} // namespace

UserStore::UserStore(Connection &connection, Names names)
    : m_connection(connection)
    , m_names(std::move(names))
{
}

bool UserStore::hasTable(const QString &name) const
{
    // The tables are listed and compared without letter case, so a table stored as "ucloG" still
    // counts as present.
    const QStringList tables = m_connection.tableNames();
    return std::any_of(tables.cbegin(), tables.cend(),
        [&](const QString &t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
}

void UserStore::createUsersTable()
{
    m_connection.exec(m_connection.dialect().createTable(userTableDef(m_names.users)));
}

void UserStore::createRightsTable()
{
    m_connection.exec(m_connection.dialect().createTable(rightsTableDef(m_names.rights)));
}

void UserStore::createLogTable()
{
    m_connection.exec(m_connection.dialect().createTable(logTableDef(m_names.log)));
}

UserStore::UpgradeFailure UserStore::upgradeUsersTable()
{
    const auto has = [](const QStringList &columns, const QString &name) {
        return columns.contains(name, Qt::CaseInsensitive);
    };
    QStringList columns = m_connection.columnNames(m_names.users);
    // Adding the kind column and marking every existing row as a user are committed together, so
    // each row gets "U" at the moment the column appears.
    if (!has(columns, u"Tipo"_s)) {
        try {
            Transaction tx(m_connection);
            m_connection.exec(u"ALTER TABLE "_s + m_names.users + u" ADD Tipo VARCHAR(1)"_s);
            m_connection.exec(
                u"UPDATE "_s + m_names.users + u" SET Tipo = :kind"_s, { { u"kind"_s, u"U"_s } });
            tx.commit();
        } catch (const DbError &) {
            return UpgradeFailure::Kind;
        }
    }
    // The column list is read again after the first step, before the profile column is checked.
    columns = m_connection.columnNames(m_names.users);
    if (!has(columns, u"Perfil"_s)) {
        try {
            // This step runs outside a transaction and only after the kind column exists; a
            // failure of the first step returns before it is tried.
            m_connection.exec(u"ALTER TABLE "_s + m_names.users + u" ADD Perfil INTEGER"_s);
        } catch (const DbError &) {
            return UpgradeFailure::Profile;
        }
    }
    return UpgradeFailure::None;
}

int UserStore::highestReferencedId() const
{
    // A user's profile column is left out: deleting a profile clears it in the same step.
    QStringList queries = { u"SELECT MAX(IdUser) FROM "_s + m_names.users };
    // The rights and log tables may not exist yet, and the last-id table exists only after the
    // first deletion, so each is queried only when present.
    for (const QString &table : { m_names.rights, m_names.log }) {
        if (hasTable(table))
            queries.append(u"SELECT MAX(IdUser) FROM "_s + table);
    }
    if (hasTable(m_names.lastId))
        queries.append(u"SELECT MAX(LastId) FROM "_s + m_names.lastId);
    int highest = 0;
    for (const QString &sql : queries) {
        const QVariant value = m_connection.scalar(sql);
        // MAX over an empty table is null and is skipped. Example: users 5, log 8 and recorded 9
        // give 9, so nextId() is 10.
        if (!value.isNull())
            highest = std::max(highest, value.toInt());
    }
    return highest;
}

int UserStore::nextId() const
{
    return highestReferencedId() + 1;
}

void UserStore::rememberHighestId()
{
    // Computed before the transaction starts, from the rows still present, so it includes the row
    // about to be deleted.
    const int highest = highestReferencedId();
    Transaction tx(m_connection);
    if (!hasTable(m_names.lastId))
        m_connection.exec(m_connection.dialect().createTable(lastIdTableDef(m_names.lastId)));
    // Every row is deleted before the insert, so the table holds exactly one value, the latest
    // highest id.
    m_connection.exec(u"DELETE FROM "_s + m_names.lastId);
    m_connection.exec(
        u"INSERT INTO "_s + m_names.lastId + u" (LastId) VALUES (:id)"_s, { { u"id"_s, highest } });
    tx.commit();
}

void UserStore::insertUser(const UserRow &user, NoProfile noProfile)
{
    // With Zero a missing profile is written as 0; with Null it is written as a null column.
    // Either is read back as 0.
    const QVariant profile
        = noProfile == NoProfile::Zero ? QVariant(user.profile) : nullWhenZero(user.profile);
    m_connection.exec(u"INSERT INTO "_s + m_names.users
            + u" (IdUser, Nome, Login, Senha, Email, Privilegiado, Tipo, Perfil)"
              u" VALUES (:id, :name, :login, :password, :email, :privileged, :kind, :profile)"_s,
        { { u"id"_s, user.id }, { u"name"_s, user.name }, { u"login"_s, user.login },
            { u"password"_s, user.storedPassword }, { u"email"_s, user.email },
            { u"privileged"_s, user.privileged ? -1 : 0 }, { u"kind"_s, u"U"_s },
            { u"profile"_s, profile } });
}

void UserStore::insertProfile(int id, const QString &name)
{
    // A profile row sets only id, name and kind; login, password and the other columns are left to
    // the table's defaults.
    m_connection.exec(
        u"INSERT INTO "_s + m_names.users + u" (IdUser, Nome, Tipo) VALUES (:id, :name, :kind)"_s,
        { { u"id"_s, id }, { u"name"_s, name }, { u"kind"_s, u"P"_s } });
}

UserRow UserStore::row(int id) const
{
    const QVector<UserRow> rows = readRows(
        u"SELECT * FROM "_s + m_names.users + u" WHERE IdUser = :id"_s, { { u"id"_s, id } });
    // A missing id yields a default UserRow, whose id 0 matches no id that nextId() gives out.
    return rows.isEmpty() ? UserRow {} : rows.first();
}

QVector<UserRow> UserStore::users() const
{
    return readRows(u"SELECT * FROM "_s + m_names.users + u" WHERE Tipo = :kind ORDER BY Login"_s,
        { { u"kind"_s, u"U"_s } });
}

QVector<UserRow> UserStore::profiles() const
{
    return readRows(u"SELECT * FROM "_s + m_names.users + u" WHERE Tipo = :kind ORDER BY Nome"_s,
        { { u"kind"_s, u"P"_s } });
}

QVector<UserRow> UserStore::usersWithPassword(const QString &stored) const
{
    QVector<UserRow> rows = readRows(u"SELECT * FROM "_s + m_names.users
            + u" WHERE Senha = :password AND Login IS NOT NULL ORDER BY IdUser"_s,
        { { u"password"_s, stored } });
    // The column's own comparison might fold letter case; the stored forms never do.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                   [&](const UserRow &r) { return r.storedPassword != stored; }),
        rows.end());
    return rows;
}

void UserStore::setStoredPassword(int id, const QString &stored)
{
    m_connection.exec(u"UPDATE "_s + m_names.users + u" SET Senha = :password WHERE IdUser = :id"_s,
        { { u"password"_s, stored }, { u"id"_s, id } });
}

QStringList UserStore::rights(int id) const
{
    // Only rows of the configured application id are read, so rights of other applications in the
    // same file are never returned.
    QSqlQuery q = m_connection.query(
        u"SELECT ObjName FROM "_s + m_names.rights + u" WHERE IdUser = :id AND Modulo = :app"_s,
        { { u"id"_s, id }, { u"app"_s, m_names.applicationId } });
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

void UserStore::grantOnce(int id, const QString &name)
{
    const QVariantMap params
        = { { u"id"_s, id }, { u"app"_s, m_names.applicationId }, { u"name"_s, name } };
    // Checking before inserting keeps at most one row per id, application and name when names are
    // granted through this method.
    const QVariant present = m_connection.scalar(u"SELECT IdUser FROM "_s + m_names.rights
            + u" WHERE IdUser = :id AND Modulo = :app AND ObjName = :name"_s,
        params);
    if (present.isNull()) {
        m_connection.exec(u"INSERT INTO "_s + m_names.rights
                + u" (IdUser, Modulo, ObjName) VALUES (:id, :app, :name)"_s,
            params);
    }
}

QStringList UserStore::handedOutRights() const
{
    QStringList names;
    if (!hasTable(m_names.newRights))
        return names;
    QSqlQuery q = m_connection.query(u"SELECT ObjName FROM "_s + m_names.newRights);
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

void UserStore::recordHandedOut(const QString &name)
{
    if (!hasTable(m_names.newRights))
        m_connection.exec(m_connection.dialect().createTable(newRightsTableDef(m_names.newRights)));
    m_connection.exec(u"INSERT INTO "_s + m_names.newRights + u" (ObjName) VALUES (:name)"_s,
        { { u"name"_s, name } });
}

void UserStore::replaceRights(int id, const QStringList &names)
{
    Transaction tx(m_connection);
    // Only this application's rows for id are removed; grantOnce() then writes each name once,
    // even if names lists it twice.
    m_connection.exec(
        u"DELETE FROM "_s + m_names.rights + u" WHERE IdUser = :id AND Modulo = :app"_s,
        { { u"id"_s, id }, { u"app"_s, m_names.applicationId } });
    for (const QString &name : names)
        grantOnce(id, name);
    tx.commit();
}

void UserStore::appendLog(int userId, const QString &message, const QString &stamp, int level)
{
    m_connection.exec(u"INSERT INTO "_s + m_names.log
            + u" (IdUser, MSG, Data, Nivel) VALUES (:id, :message, :stamp, :level)"_s,
        { { u"id"_s, userId }, { u"message"_s, message }, { u"stamp"_s, stamp },
            { u"level"_s, level } });
}

QString UserStore::latestLogStamp(int userId, const QString &prefix) const
{
    // MAX compares Data as stored, so the latest stamp is found only when stamps are written in a
    // format that sorts by time; the ESCAPE character matches the one used by
    // literalPrefixPattern().
    const QVariant stamp = m_connection.scalar(u"SELECT MAX(Data) FROM "_s + m_names.log
            + u" WHERE IdUser = :id AND MSG LIKE :pattern ESCAPE '\\'"_s,
        { { u"id"_s, userId }, { u"pattern"_s, literalPrefixPattern(prefix) } });
    return stamp.isNull() ? QString() : stamp.toString();
}

QVector<UserRow> UserStore::readRows(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q = m_connection.query(sql, params);
    const QSqlRecord record = q.record();
    const auto column = [&](const char *name) {
        return record.indexOf(QLatin1String(name));
    };
    // Column indexes are looked up once, before the loop; a column missing from the result gives
    // -1.
    const int id = column("IdUser"), name = column("Nome"), login = column("Login"),
              password = column("Senha"), email = column("Email"),
              privileged = column("Privilegiado"), kind = column("Tipo"),
              profile = column("Perfil");
    const auto value = [&](int index) {
        // A missing column yields a null value, which reads as 0, an empty string or false.
        return index >= 0 ? q.value(index) : QVariant();
    };
    QVector<UserRow> rows;
    while (q.next()) {
        UserRow r;
        r.id = value(id).toInt();
        r.name = value(name).toString();
        r.login = value(login).toString();
        r.storedPassword = value(password).toString();
        r.email = value(email).toString();
        r.privileged = flagFromStore(value(privileged));
        // A table without the kind column, or a row where it is null, as before
        // upgradeUsersTable(), is read as a user.
        r.kind = kind >= 0 && !value(kind).isNull() ? value(kind).toString() : u"U"_s;
        // A null profile column reads as 0, which means no profile.
        r.profile = value(profile).toInt();
        rows.append(r);
    }
    return rows;
}

} // namespace belvira
