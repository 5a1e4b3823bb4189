#pragma once

#include <QMetaType>
#include <QString>

namespace belvira {

/** Who is logged in. Kept until another login succeeds; id 0 means nobody yet. */
struct CurrentUser
{
    int id = 0;
    int profile = 0; ///< the profile's id; 0 for none
    QString name;
    QString login; ///< as stored
    QString password; ///< plain
    QString email;
    bool privileged = false;

    bool isLoggedIn() const { return id > 0; }
};

/** How a login (or a change of user) ended. */
enum class LoginOutcome {
    LoggedIn,
    KeptPrevious, ///< the dialog was closed on a change of user
    Cancelled, ///< the program is to end
    TooManyAttempts, ///< the program is to end
    StoreRefused, ///< the user store could not be prepared; the program is to end
};

} // namespace belvira

Q_DECLARE_METATYPE(belvira::CurrentUser)
