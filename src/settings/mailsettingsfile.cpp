/*
 * Maps MailSettings to an IniFile. Server and sender values go in [Posta], and each notice gets
 * its own section, [Posta.<key>], holding its active flag, subject and body. The
 * forgotten-password section also holds two login-form texts. Texts use the quoted read and write
 * calls so that blanks around them survive. Bodies are stored one line a key, from Mensagem1 up,
 * with the count in Satirlar.
 */
#include "mailsettingsfile.h"

#include "inifile.h"

#include <QRegularExpression>
#include <algorithm>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// A hand-edited count that large is a typing error; reading it must not take forever.
constexpr int kMaxBodyLines = 1000;

const QString kMailSection = u"Posta"_s;

// A notice's section joins the mail section's name, a dot and the notice's key.
QString noticeSection(MailNotice n)
{
    return kMailSection + u'.' + MailSettings::noticeKey(n);
}

QString lineKey(int line)
{
    return u"Mensagem"_s + QString::number(line);
}

QStringList readBody(const IniFile &ini, const QString &section, const QStringList &fallback)
{
    // -1 stands for a missing or non-numeric count, and it keeps the fallback body whole. A count
    // of 0 gives an empty body, and a missing line key reads as an empty line.
    const int count = ini.readInteger(section, u"Satirlar"_s, -1);
    if (count < 0)
        return fallback;
    QStringList body;
    for (int line = 1; line <= std::min(count, kMaxBodyLines); ++line)
        body.append(ini.readQuotedString(section, lineKey(line), QString()));
    return body;
}

void writeBody(IniFile &ini, const QString &section, const QStringList &body)
{
    ini.writeInteger(section, u"Satirlar"_s, int(body.size()));
    for (int line = 1; line <= body.size(); ++line)
        ini.writeQuotedString(section, lineKey(line), body.at(line - 1));
    // Only Mensagem followed by digits alone counts as a line key, so MensagemEmailEnviado in the
    // same section is kept. Example: keys Mensagem1 to Mensagem5 with a three-line body lose
    // Mensagem4 and Mensagem5. A number too large for int fails toInt() and is taken out as well.
    static const QRegularExpression bodyLineKey(u"^Mensagem([0-9]+)$"_s);
    for (const QString &key : ini.keys(section)) {
        const QRegularExpressionMatch match = bodyLineKey.match(key);
        bool ok = false;
        const int line = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        if (match.hasMatch() && (!ok || line > body.size()))
            ini.removeKey(section, key);
    }
}

bool sameNotice(const MailNoticeText &a, const MailNoticeText &b)
{
    return a.active == b.active && a.subject == b.subject && a.body == b.body;
}

} // namespace

bool hasMailSettings(const IniFile &ini)
{
    return ini.sections().contains(kMailSection);
}

MailSettings readMailSettings(const IniFile &ini, const MailSettings &fallback)
{
    MailSettings s = fallback;
    // When the section is missing, every other value keeps the fallback's value.
    if (!hasMailSettings(ini)) {
        s.attached = false;
        return s;
    }
    s.attached = ini.readBool(kMailSection, u"Etkin"_s, fallback.attached);
    s.server = ini.readQuotedString(kMailSection, u"ServidorSMTP"_s, fallback.server);
    s.port = ini.readInteger(kMailSection, u"Porta"_s, fallback.port);
    s.user = ini.readQuotedString(kMailSection, u"Usuario"_s, fallback.user);
    s.password = ini.readQuotedString(kMailSection, u"Senha"_s, fallback.password);
    s.senderName = ini.readQuotedString(kMailSection, u"NomeRemetente"_s, fallback.senderName);
    s.senderAddress
        = ini.readQuotedString(kMailSection, u"EmailRemetente"_s, fallback.senderAddress);
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const MailNotice n = MailNotice(i);
        const QString noticeAt = noticeSection(n);
        // Each notice starts from the fallback's text, so a missing key keeps that part of it.
        MailNoticeText &notice = s.notice(n);
        notice.active = ini.readBool(noticeAt, u"Ativo"_s, notice.active);
        notice.subject = ini.readQuotedString(noticeAt, u"Titulo"_s, notice.subject);
        notice.body = readBody(ini, noticeAt, notice.body);
    }
    const QString forgotten = noticeSection(MailNotice::ForgottenPassword);
    s.forgottenLinkCaption
        = ini.readQuotedString(forgotten, u"LabelLoginForm"_s, fallback.forgottenLinkCaption);
    s.sentMessage
        = ini.readQuotedString(forgotten, u"MensagemEmailEnviado"_s, fallback.sentMessage);
    return s;
}

void writeMailSettings(IniFile &ini, const MailSettings &s)
{
    ini.writeBool(kMailSection, u"Etkin"_s, s.attached);
    ini.writeQuotedString(kMailSection, u"ServidorSMTP"_s, s.server);
    ini.writeInteger(kMailSection, u"Porta"_s, s.port);
    ini.writeQuotedString(kMailSection, u"Usuario"_s, s.user);
    ini.writeQuotedString(kMailSection, u"Senha"_s, s.password);
    ini.writeQuotedString(kMailSection, u"NomeRemetente"_s, s.senderName);
    ini.writeQuotedString(kMailSection, u"EmailRemetente"_s, s.senderAddress);
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const MailNotice n = MailNotice(i);
        const QString noticeAt = noticeSection(n);
        const MailNoticeText &notice = s.notice(n);
        ini.writeBool(noticeAt, u"Ativo"_s, notice.active);
        ini.writeQuotedString(noticeAt, u"Titulo"_s, notice.subject);
        // Only this notice has the two login-form texts, and they are written into its section
        // ahead of its body lines.
        if (n == MailNotice::ForgottenPassword) {
            ini.writeQuotedString(noticeAt, u"LabelLoginForm"_s, s.forgottenLinkCaption);
            ini.writeQuotedString(noticeAt, u"MensagemEmailEnviado"_s, s.sentMessage);
        }
        writeBody(ini, noticeAt, notice.body);
    }
}

bool sameMailSettings(const MailSettings &a, const MailSettings &b)
{
    // Notices are compared one by one through sameNotice(): active flag, subject and every body
    // line in order.
    return a.attached == b.attached && a.server == b.server && a.user == b.user
        && a.password == b.password && a.port == b.port && a.senderName == b.senderName
        && a.senderAddress == b.senderAddress && a.forgottenLinkCaption == b.forgottenLinkCaption
        && a.sentMessage == b.sentMessage
        && std::equal(a.notices.begin(), a.notices.end(), b.notices.begin(), sameNotice);
}

} // namespace belvira
