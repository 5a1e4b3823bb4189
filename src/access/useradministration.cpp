/*
 * Writes user and profile changes to the users and rights tables named by the store, binding every
 * value as a query parameter. Users and profiles share one table: renameProfile and usersOfProfile
 * tell them apart by the Tipo column, 'P' or 'U'. Each delete runs in a Transaction and calls
 * rememberHighestId() before it removes any rows.
 */
#include "useradministration.h"

#include "connection.h"
#include "dialect.h"

namespace belvira {

using namespace Qt::StringLiterals;

bool sameLogin(const QString &a, const QString &b)
{
    // Two rules, and a match under either one counts. The first applies the Turkish fold and then
    // lowercases; the second is Qt's case-insensitive compare. So a pair that only one of the
    // rules treats as equal is still the same login.
    return turkishFold(a).toLower() == turkishFold(b).toLower()
        || a.compare(b, Qt::CaseInsensitive) == 0;
}

UserAdministration::UserAdministration(UserStore &store)
    : m_store(store)
{
}

void UserAdministration::updateUser(const UserRow &user)
{
    // The privileged flag is stored as -1 for true and 0 for false.
    m_store.connection().exec(u"UPDATE "_s + m_store.names().users
            + u" SET Nome = :name, Login = :login, Email = :email, Privilegiado = :privileged,"
              u" Perfil = :profile WHERE IdUser = :id"_s,
        { { u"name"_s, user.name }, { u"login"_s, user.login }, { u"email"_s, user.email },
            { u"privileged"_s, user.privileged ? -1 : 0 }, { u"profile"_s, user.profile },
            { u"id"_s, user.id } });
}

void UserAdministration::deleteUser(int id)
{
    Connection &c = m_store.connection();
    Transaction tx(c);
    // The id goes with the user; the log lines it wrote stay, and must never pass to another.
    m_store.rememberHighestId();
    // The user row and its rights rows go in the same transaction, so both are removed or neither
    // is.
    c.exec(
        u"DELETE FROM "_s + m_store.names().users + u" WHERE IdUser = :id"_s, { { u"id"_s, id } });
    c.exec(
        u"DELETE FROM "_s + m_store.names().rights + u" WHERE IdUser = :id"_s, { { u"id"_s, id } });
    tx.commit();
}

bool UserAdministration::loginTaken(const QString &login, int exceptId) const
{
    const QVector<UserRow> users = m_store.users();
    return std::any_of(users.cbegin(), users.cend(), [&](const UserRow &u) {
        // Both sides are trimmed before the compare. exceptId lets an edited user keep its own
        // login. Every call loads all users from the store.
        return u.id != exceptId && sameLogin(u.login.trimmed(), login.trimmed());
    });
}

bool UserAdministration::profileNameTaken(const QString &name, int exceptId) const
{
    const QVector<UserRow> profiles = m_store.profiles();
    return std::any_of(profiles.cbegin(), profiles.cend(), [&](const UserRow &p) {
        return p.id != exceptId && sameLogin(p.name.trimmed(), name.trimmed());
    });
}

void UserAdministration::renameProfile(int id, const QString &name)
{
    // The Tipo = 'P' condition keeps this from renaming a user row that happens to have the same
    // id.
    m_store.connection().exec(u"UPDATE "_s + m_store.names().users
            + u" SET Nome = :name WHERE IdUser = :id AND Tipo = :kind"_s,
        { { u"name"_s, name }, { u"id"_s, id }, { u"kind"_s, u"P"_s } });
}

int UserAdministration::usersOfProfile(int id) const
{
    // Only rows with Tipo 'U' are counted, so other profiles that point at this id do not count as
    // users.
    return m_store.connection()
        .scalar(u"SELECT COUNT(*) FROM "_s + m_store.names().users
                + u" WHERE Tipo = :kind AND Perfil = :id"_s,
            { { u"kind"_s, u"U"_s }, { u"id"_s, id } })
        .toInt();
}

void UserAdministration::deleteProfile(int id)
{
    Connection &c = m_store.connection();
    const QVariantMap params = { { u"id"_s, id } };
    Transaction tx(c);
    m_store.rememberHighestId();
    c.exec(u"DELETE FROM "_s + m_store.names().users + u" WHERE IdUser = :id"_s, params);
    c.exec(u"DELETE FROM "_s + m_store.names().rights + u" WHERE IdUser = :id"_s, params);
    // Rows that pointed at the deleted profile lose it here, in the same transaction as the
    // deletes above.
    c.exec(
        u"UPDATE "_s + m_store.names().users + u" SET Perfil = NULL WHERE Perfil = :id"_s, params);
    tx.commit();
}

} // namespace belvira
