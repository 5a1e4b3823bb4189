#pragma once

#include "accesssettings.h"
#include "accesstexts.h"
#include "currentuser.h"

#include <optional>

namespace belvira {

/**
 * The longest password the login box takes. A password is set (changed, reset, given to a
 * new user) only within it: a longer one could never be typed at the login again.
 */
constexpr int MaxPasswordLength = 10;

/**
 * Why password cannot be set: longer than the login box takes, or holding a character that
 * code page 1254 lacks (it would be stored as '?', and any such character, or '?' itself,
 * would then log in). Empty when it can be set.
 */
QString passwordSetRefusal(const QString &password);

/**
 * For guardEditText() on a password box: refuses a character that code page 1254 lacks,
 * where it is typed or pasted, with a message naming it.
 */
std::optional<QString> refuseUnstorablePasswordText(const QString &text);

/** Why a new password of the logged-in user is refused, and which box takes the focus. */
struct PasswordRefusal
{
    enum class Focus { Unchanged, Current, New };

    QString message; ///< empty: accepted
    Focus focus = Focus::Unchanged;

    bool accepted() const { return message.isEmpty(); }
};

/**
 * The checks of a password change, in order: the current password, the confirmation,
 * new equal to current, a required password, the minimum length, and a weak password (a
 * piece of a keyboard row, of "teste", or of the user's own name or login).
 */
PasswordRefusal checkPasswordChange(const CurrentUser &user, const AccessSettings &settings,
    const AccessTexts::Messages::PasswordChangeErrors &texts, const QString &current,
    const QString &newPassword, const QString &confirmation);

} // namespace belvira
