#include "passwordrules.h"

#include "cp1254.h"

#include <QLocale>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString kWeakPasswords = u"asdfqwerzxcv1234567890321654987teste"_s;

QString turkishLower(QString text)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toLower(text);
}

/** Lower case where every i (İ, I, ı, i) is the same letter. */
QString dotlessLower(QString text)
{
    return text.replace(u'İ', u'i').replace(u'ı', u'i').toLower();
}

/**
 * Whether password is a piece of the weak text, the user's name or login, in any letter
 * case: with the Turkish pairs (I/ı, İ/i) and, for text typed without Turkish letters, with
 * every i alike.
 */
bool isWeak(const CurrentUser &user, const QString &password)
{
    for (QString (*lower)(QString) : { turkishLower, dotlessLower }) {
        const QString weak = kWeakPasswords + lower(user.name) + lower(user.login);
        if (weak.contains(lower(password)))
            return true;
    }
    return false;
}
} // namespace

std::optional<QString> refuseUnstorablePasswordText(const QString &text)
{
    const QString refused = firstCharacterNotInCp1254(text);
    if (refused.isEmpty())
        return std::nullopt;
    return u"\"%1\" karakteri şifrede kullanılamaz (Türkçe Windows kod sayfası 1254 bu "
           u"karakteri içermiyor); girilmedi."_s.arg(refused);
}

QString passwordSetRefusal(const QString &password)
{
    if (password.size() > MaxPasswordLength) {
        return u"Şifre en fazla %1 karakter olabilir; daha uzun bir şifre giriş penceresine "
               u"yazılamaz."_s.arg(MaxPasswordLength);
    }
    return refuseUnstorablePasswordText(password).value_or(QString());
}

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
    if (!newPassword.isEmpty() && isWeak(user, newPassword))
        return { texts.weak, Focus::New };
    return {};
}

} // namespace belvira
