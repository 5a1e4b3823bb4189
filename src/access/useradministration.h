#pragma once

#include "userstore.h"

namespace belvira {

/**
 * The changes the user and profile windows make to User.dat beyond what the login needs:
 * change or delete a user, rename or delete a profile. Every value is bound; a change
 * that touches two tables runs in one transaction. Failures throw DbError.
 */
class UserAdministration
{
public:
    explicit UserAdministration(UserStore &store);

    UserStore &store() { return m_store; }

    /** Name, login, e-mail, privileged flag and profile (0 for none) of user.id. */
    void updateUser(const UserRow &user);
    /** The user row and every right it holds. */
    void deleteUser(int id);
    /**
     * Whether another user than exceptId already logs in as login: letter case does not
     * count, Turkish letters included, as at the login.
     */
    bool loginTaken(const QString &login, int exceptId) const;

    /**
     * Whether another profile than exceptId already has name: blanks at either end and
     * letter case do not count, Turkish letters included, as for logins.
     */
    bool profileNameTaken(const QString &name, int exceptId) const;
    void renameProfile(int id, const QString &name);
    /** How many users belong to the profile. */
    int usersOfProfile(int id) const;
    /** The profile row and its rights; its users are left without a profile. */
    void deleteProfile(int id);

private:
    UserStore &m_store;
};

/** Login names compare as the login compares them. */
bool sameLogin(const QString &a, const QString &b);

} // namespace belvira
