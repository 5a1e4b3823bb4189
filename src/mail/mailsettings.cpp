/*
 * Holds the built-in defaults of the five mail notices and the placeholder table, and turns
 * MailSettings into a server description and ready-to-send messages. The constructor fills every
 * notice slot with its default. message() takes the configured notice, joins its body lines with
 * line feeds and fills the placeholders from MailNoticeValues in one left-to-right pass.
 */
#include "mailsettings.h"

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// One notice's built-in text: its settings key, its title for people, its subject and its body as
// separate lines, where an empty string is a blank line.
struct NoticeDefault
{
    const char *key;
    const char16_t *title;
    const char16_t *subject;
    std::initializer_list<const char16_t *> body;
};

// In the order of MailNotice.
const NoticeDefault kDefaults[kMailNoticeCount] = {
    { "AdicionaUsuario", u"Kullanıcı eklendi", u"Belvira: kullanıcı hesabınız açıldı",
        { u"Merhaba :nome,", u"",
            u"Sınıf kütüphanesinin Belvira programında sizin için bir kullanıcı hesabı açıldı.",
            u"", u"Kullanıcı adınız: :login", u"Şifreniz: :senha", u"Profiliniz: :perfil", u"",
            u"İlk girişinizden sonra şifrenizi \"Şifre Değiştir\" ile değiştirmenizi öneririz." } },
    { "AlteraUsuario", u"Kullanıcı değiştirildi", u"Belvira: kullanıcı bilgileriniz değişti",
        { u"Merhaba :nome,", u"", u"Belvira'daki kullanıcı bilgileriniz değiştirildi.", u"",
            u"Kullanıcı adınız: :login", u"E-posta adresiniz: :email", u"Profiliniz: :perfil", u"",
            u"Bu değişikliği siz istemediyseniz kütüphane sorumlusuna haber verin." } },
    { "EsqueceuSenha", u"Şifremi unuttum", u"Belvira: şifre hatırlatma",
        { u"Merhaba :nome,", u"", u"Giriş penceresinden şifrenizi unuttuğunuz bildirildi.", u"",
            u"Kullanıcı adınız: :login", u"Şifreniz: :senha", u"",
            u"Bu isteği siz yapmadıysanız kütüphane sorumlusuna haber verin." } },
    { "SenhaForcada", u"Şifre yenilendi", u"Belvira: şifreniz yenilendi",
        { u"Merhaba :nome,", u"", u"Kütüphane sorumlusu Belvira'daki şifrenizi yeniledi.", u"",
            u"Kullanıcı adınız: :login", u"Yeni şifreniz: :senha", u"",
            u"Girişten sonra şifrenizi \"Şifre Değiştir\" ile kendiniz değiştirebilirsiniz." } },
    { "SenhaTrocada", u"Şifre değiştirildi", u"Belvira: şifreniz değiştirildi",
        { u"Merhaba :nome,", u"", u"Belvira'daki şifreniz (kullanıcı adı :login) değiştirildi.",
            u"", u"Bu değişikliği siz yapmadıysanız hemen kütüphane sorumlusuna haber verin." } },
};

// Pairs a placeholder's text with the MailNoticeValues member that replaces it, using a pointer to
// member so one loop serves all five.
struct Placeholder
{
    QLatin1StringView text;
    QString MailNoticeValues::*value;
};

// These are tried in order and the first match wins. No placeholder is a prefix of another, so the
// order does not change any result.
const Placeholder kPlaceholders[] = {
    { ":nome"_L1, &MailNoticeValues::name },
    { ":login"_L1, &MailNoticeValues::login },
    { ":senha"_L1, &MailNoticeValues::password },
    { ":email"_L1, &MailNoticeValues::email },
    { ":perfil"_L1, &MailNoticeValues::profile },
};

} // namespace

MailSettings::MailSettings()
    : forgottenLinkCaption(u"Şifreyi unuttum"_s)
{
    // Each slot starts as its default text, and the default is active.
    for (int i = 0; i < kMailNoticeCount; ++i)
        notices[size_t(i)] = defaultNotice(MailNotice(i));
}

SmtpServer MailSettings::smtpServer() const
{
    SmtpServer s;
    // Only the host is trimmed here; the user name and password go through as typed.
    s.host = server.trimmed();
    s.port = port;
    s.user = user;
    s.password = password;
    return s;
}

MailMessage MailSettings::message(MailNotice n, const MailNoticeValues &values) const
{
    const MailNoticeText &text = notice(n);
    MailMessage m;
    m.from = { senderName, senderAddress };
    m.to = { values.name, values.email };
    m.subject = text.subject;
    // The lines are joined with a bare line feed; compose() later turns each one into CRLF.
    m.body = fillMailPlaceholders(text.body.join(u'\n'), values);
    return m;
}

QString MailSettings::noticeKey(MailNotice n)
{
    // n indexes kDefaults directly, so the order of MailNotice and the order of the table must
    // match.
    return QString::fromLatin1(kDefaults[size_t(n)].key);
}

QString MailSettings::noticeTitle(MailNotice n)
{
    return QString::fromUtf16(kDefaults[size_t(n)].title);
}

MailNoticeText MailSettings::defaultNotice(MailNotice n)
{
    const NoticeDefault &d = kDefaults[size_t(n)];
    MailNoticeText text;
    text.subject = QString::fromUtf16(d.subject);
    for (const char16_t *line : d.body)
        text.body.append(QString::fromUtf16(line));
    return text;
}

// Finds each colon, copies the text before it, and then either appends the matching value and
// skips the placeholder, or keeps the colon and moves one character on. For example, "10:30,
// :nome" keeps "10:30" and replaces ":nome" with the name. A value that contains ":login" is
// appended as it stands, because scanning resumes in text, not in filled.
QString fillMailPlaceholders(const QString &text, const MailNoticeValues &values)
{
    QString filled;
    filled.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype colon = text.indexOf(u':', i);
        if (colon < 0) {
            filled += QStringView(text).mid(i);
            break;
        }
        filled += QStringView(text).mid(i, colon - i);
        const Placeholder *found = nullptr;
        for (const Placeholder &p : kPlaceholders) {
            if (QStringView(text).mid(colon).startsWith(p.text)) {
                found = &p;
                break;
            }
        }
        if (found) {
            filled += values.*(found->value);
            // Moves past the whole placeholder, for example 5 characters for ":nome".
            i = colon + found->text.size();
        } else {
            filled += u':';
            i = colon + 1;
        }
    }
    return filled;
}

} // namespace belvira
