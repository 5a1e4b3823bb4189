#pragma once

#include "smtpclient.h"

#include <QString>
#include <QStringList>
#include <array>

namespace belvira {

/** The notices the access control can mail, in the order they are configured. */
enum class MailNotice {
    UserAdded, ///< "AdicionaUsuario"
    UserChanged, ///< "AlteraUsuario"
    ForgottenPassword, ///< "EsqueceuSenha"
    PasswordForced, ///< "SenhaForcada"
    PasswordChanged, ///< "SenhaTrocada"
};
constexpr int kMailNoticeCount = 5;

/** One notice: whether it is sent, its subject and its body template. */
struct MailNoticeText
{
    bool active = true; ///< Ativo
    QString subject; ///< Titulo: sent as it stands
    QStringList body; ///< Mensagem: lines holding the placeholders
};

/** What fills a body template's placeholders, in the order of the placeholders. */
struct MailNoticeValues
{
    QString name; ///< :nome
    QString login; ///< :login
    QString password; ///< :senha, plain
    QString email; ///< :email
    QString profile; ///< :perfil
};

/**
 * The mail component's settings: whether mail is attached at all, the server, the sender and
 * the five notices. Defaults: nothing attached, port 25, every notice active with Turkish
 * texts of this program.
 */
struct MailSettings
{
    bool attached = false;
    QString server; ///< ServidorSMTP
    QString user; ///< Usuario
    QString password; ///< Senha: empty means no authentication
    int port = 25; ///< Porta
    QString senderName; ///< NomeRemetente
    QString senderAddress; ///< EmailRemetente
    std::array<MailNoticeText, kMailNoticeCount> notices;
    /** The login dialog's link to the forgotten-password notice (LabelLoginForm). */
    QString forgottenLinkCaption;
    /** Shown after the forgotten password was mailed; nothing when empty (MensagemEmailEnviado). */
    QString sentMessage;

    MailSettings();

    MailNoticeText &notice(MailNotice n) { return notices[size_t(n)]; }
    const MailNoticeText &notice(MailNotice n) const { return notices[size_t(n)]; }

    /** The server part, for SmtpClient. */
    SmtpServer smtpServer() const;
    /** The message of notice n to the user in values: the sender, the subject, the filled body. */
    MailMessage message(MailNotice n, const MailNoticeValues &values) const;

    /** The notice's name as the settings file keys it ("AdicionaUsuario", ...). */
    static QString noticeKey(MailNotice n);
    /** The notice's name for people ("Kullanıcı eklendi", ...). */
    static QString noticeTitle(MailNotice n);
    /** The Turkish default of notice n. */
    static MailNoticeText defaultNotice(MailNotice n);
};

/**
 * Replaces ":nome", ":login", ":senha", ":email" and ":perfil" in text by values, with exact
 * letter case (":NOME" stays). One pass from left to right: what a value brings in is never
 * read as a placeholder again.
 */
QString fillMailPlaceholders(const QString &text, const MailNoticeValues &values);

} // namespace belvira
