#include "passwordrules.h"

#include <QLocale>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString kWeakPasswords = u"asdfqwerzxcv1234567890321654987teste"_s;

QString lower(const QString &text)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toLower(text);
}
} // namespace

PasswordRefusal checkPasswordChange(const CurrentUser &user, const AccessSettings &settings,
    const AccessTexts::Messages::PasswordChangeErrors &texts, const QString &current,
    const QString &newPassword, const QString &confirmation)
{
    using Focus = PasswordRefusal::Focus;
    if (current != user.password)
        return { texts.wrongCurrent, Focus::Current };
    if (newPassword != confirmation)
        return { texts.confirmationDiffers, Focus::New };
    if (newPassword == user.password)
        return { texts.newEqualsCurrent, Focus::New };
    if (settings.passwordRequired && newPassword.isEmpty())
        return { texts.required, Focus::Unchanged };
    if (newPassword.size() < settings.minPasswordLength)
        return { fillIn(texts.tooShort, settings.minPasswordLength), Focus::New };
    const QString weak = kWeakPasswords + lower(user.name) + lower(user.login);
    if (!newPassword.isEmpty() && weak.contains(lower(newPassword)))
        return { texts.weak, Focus::New };
    return {};
}

} // namespace belvira
