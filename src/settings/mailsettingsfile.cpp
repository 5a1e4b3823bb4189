#include "mailsettingsfile.h"

#include "inifile.h"

#include <QRegularExpression>
#include <algorithm>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// A hand-edited count that large is a typing error; reading it must not take forever.
constexpr int kMaxBodyLines = 1000;

QString mailSection()
{
    return u"Posta"_s;
}

QString noticeSection(MailNotice n)
{
    return mailSection() + u'.' + MailSettings::noticeKey(n);
}

QString lineKey(int line)
{
    return u"Mensagem"_s + QString::number(line);
}

bool quoted(const QString &value)
{
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

// An INI value loses the blanks around it when read. A text that has some (an indented body
// line, a password) is written in double quotes, taken off again when read, as Windows does
// with its INI files; so is a text that is itself in quotes.
void writeText(IniFile &ini, const QString &section, const QString &key, const QString &text)
{
    const bool blanksAround = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    ini.writeString(section, key, blanksAround || quoted(text) ? u'"' + text + u'"' : text);
}

QString readText(
    const IniFile &ini, const QString &section, const QString &key, const QString &fallback)
{
    if (!ini.contains(section, key))
        return fallback;
    const QString value = ini.readString(section, key, fallback);
    return quoted(value) ? value.mid(1, value.size() - 2) : value;
}

QStringList readBody(const IniFile &ini, const QString &section, const QStringList &fallback)
{
    const int count = ini.readInteger(section, u"Satirlar"_s, -1);
    if (count < 0)
        return fallback;
    QStringList body;
    for (int line = 1; line <= std::min(count, kMaxBodyLines); ++line)
        body.append(readText(ini, section, lineKey(line), QString()));
    return body;
}

void writeBody(IniFile &ini, const QString &section, const QStringList &body)
{
    ini.writeInteger(section, u"Satirlar"_s, int(body.size()));
    for (int line = 1; line <= body.size(); ++line)
        writeText(ini, section, lineKey(line), body.at(line - 1));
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
    return ini.sections().contains(mailSection());
}

MailSettings readMailSettings(const IniFile &ini, const MailSettings &fallback)
{
    MailSettings s = fallback;
    if (!hasMailSettings(ini)) {
        s.attached = false;
        return s;
    }
    const QString section = mailSection();
    s.attached = ini.readBool(section, u"Etkin"_s, fallback.attached);
    s.server = readText(ini, section, u"ServidorSMTP"_s, fallback.server);
    s.port = ini.readInteger(section, u"Porta"_s, fallback.port);
    s.user = readText(ini, section, u"Usuario"_s, fallback.user);
    s.password = readText(ini, section, u"Senha"_s, fallback.password);
    s.senderName = readText(ini, section, u"NomeRemetente"_s, fallback.senderName);
    s.senderAddress = readText(ini, section, u"EmailRemetente"_s, fallback.senderAddress);
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const MailNotice n = MailNotice(i);
        const QString noticeAt = noticeSection(n);
        MailNoticeText &notice = s.notice(n);
        notice.active = ini.readBool(noticeAt, u"Ativo"_s, notice.active);
        notice.subject = readText(ini, noticeAt, u"Titulo"_s, notice.subject);
        notice.body = readBody(ini, noticeAt, notice.body);
    }
    const QString forgotten = noticeSection(MailNotice::ForgottenPassword);
    s.forgottenLinkCaption
        = readText(ini, forgotten, u"LabelLoginForm"_s, fallback.forgottenLinkCaption);
    s.sentMessage = readText(ini, forgotten, u"MensagemEmailEnviado"_s, fallback.sentMessage);
    return s;
}

void writeMailSettings(IniFile &ini, const MailSettings &s)
{
    const QString section = mailSection();
    ini.writeBool(section, u"Etkin"_s, s.attached);
    writeText(ini, section, u"ServidorSMTP"_s, s.server);
    ini.writeInteger(section, u"Porta"_s, s.port);
    writeText(ini, section, u"Usuario"_s, s.user);
    writeText(ini, section, u"Senha"_s, s.password);
    writeText(ini, section, u"NomeRemetente"_s, s.senderName);
    writeText(ini, section, u"EmailRemetente"_s, s.senderAddress);
    for (int i = 0; i < kMailNoticeCount; ++i) {
        const MailNotice n = MailNotice(i);
        const QString noticeAt = noticeSection(n);
        const MailNoticeText &notice = s.notice(n);
        ini.writeBool(noticeAt, u"Ativo"_s, notice.active);
        writeText(ini, noticeAt, u"Titulo"_s, notice.subject);
        if (n == MailNotice::ForgottenPassword) {
            writeText(ini, noticeAt, u"LabelLoginForm"_s, s.forgottenLinkCaption);
            writeText(ini, noticeAt, u"MensagemEmailEnviado"_s, s.sentMessage);
        }
        writeBody(ini, noticeAt, notice.body);
    }
}

bool sameMailSettings(const MailSettings &a, const MailSettings &b)
{
    return a.attached == b.attached && a.server == b.server && a.user == b.user
        && a.password == b.password && a.port == b.port && a.senderName == b.senderName
        && a.senderAddress == b.senderAddress && a.forgottenLinkCaption == b.forgottenLinkCaption
        && a.sentMessage == b.sentMessage
        && std::equal(a.notices.begin(), a.notices.end(), b.notices.begin(), sameNotice);
}

} // namespace belvira
