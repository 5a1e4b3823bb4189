#pragma once

#include "accesssettings.h"
#include "accesstexts.h"
#include "currentuser.h"

namespace belvira {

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
