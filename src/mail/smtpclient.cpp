/*
 * Sends one plain-text message over SMTP or SMTPS through libcurl, and builds the message text
 * itself. send() checks the server and the addresses, composes a payload with encoded headers and
 * a base64 body, and hands it to curl through a Transfer. The Transfer's read callback feeds the
 * payload, and its debug callback collects the server's answers. A refusal by the server or a curl
 * error becomes a MailError with a Turkish explanation. sendMailWaiting() runs send() on a worker
 * thread while the caller's event loop keeps the windows painted.
 */
#include "smtpclient.h"

#include "mailerror.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QUuid>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <mutex>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// 45 bytes encode to exactly 60 base64 characters, and "=?UTF-8?B?" and "?=" add 12 more, giving
// 72.
constexpr int kEncodedWordBytes = 45; // 60 base64 characters: a word stays under 76
// compose() steps through the encoded body 57 / 3 * 4 = 76 characters at a time. Because 57 is a
// multiple of 3, every line but the last ends on a whole base64 group.
constexpr int kBodyLineBytes = 57; // 76 base64 characters a line

void initializeCurl()
{
    static std::once_flag once;
    // call_once makes the global initialisation run a single time, even when sends run on several
    // worker threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/** Whether s can stand in a header as it is: printable ASCII, short enough for one line. */
bool isPlainHeaderText(const QString &s)
{
    constexpr int kLongest = 70;
    // Text that is too long or not ASCII goes to encodeWords, which can fold it over several
    // lines.
    if (s.size() > kLongest)
        return false;
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

/** A header is one line: line breaks and other control characters become blanks. */
QString oneLine(QString text)
{
    for (QChar &c : text) {
        // Tab, CR and LF are below 0x20, so they become blanks too; 0x7f is caught separately.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return text;
}

/**
 * A header text as one or more RFC 2047 words when it is not short printable ASCII: line
 * breaks in it can then never start a header of their own.
 */
QByteArray encodeWords(const QString &original)
{
    const QString text = oneLine(original);
    if (isPlainHeaderText(text))
        return text.toLatin1();
    QByteArray out;
    QByteArray chunk;
    // Closes the current chunk as one encoded word. Every word after the first goes on a
    // continuation line that begins with a space, which folds the header rather than starting a
    // new one.
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Split between characters, never inside one.
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole, so its 4 UTF-8 bytes are never split across two words.
        // A high surrogate at the very end is taken alone.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // Example: "ş" is 2 UTF-8 bytes, so with 44 bytes already in the chunk, 46 would exceed
        // 45, and the chunk is flushed first.
        if (chunk.size() + bytes.size() > kEncodedWordBytes)
            flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return out;
}

/** A display name: encoded when needed, otherwise a quoted string when it holds specials. */
QByteArray encodeName(const QString &original)
{
    const QString name = oneLine(original);
    if (!isPlainHeaderText(name))
        return encodeWords(name);
    // A name that holds any of these characters is sent as a quoted string. For example, Library,
    // Room 2 becomes "Library, Room 2".
    static const QString specials = u"()<>[]:;@\\,.\""_s;
    bool quote = false;
    for (QChar c : name)
        quote = quote || specials.contains(c);
    if (!quote)
        return name.toLatin1();
    QByteArray quoted = name.toLatin1();
    // Backslashes are doubled before quotes are escaped, so the backslash added in front of a
    // quote is not doubled again.
    quoted.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + quoted + '"';
}

QByteArray addressHeader(const MailAddress &a)
{
    // The address goes between angle brackets as given; only the display name is encoded.
    const QByteArray address = '<' + a.address.toUtf8() + '>';
    if (a.name.trimmed().isEmpty())
        return address;
    return encodeName(a.name) + ' ' + address;
}

/** Refuses what cannot stand between the angle brackets of an SMTP command. */
void checkAddress(const QString &address, const QString &role)
{
    if (address.trimmed().isEmpty())
        throw MailError(u"%1 e-posta adresi boş."_s.arg(role));
    for (QChar c : address) {
        // Whitespace, control characters and angle brackets would end the bracketed address early
        // or break the command line, so they are refused before any connection is made.
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'<' || c == u'>')
            throw MailError(u"%1 e-posta adresi geçersiz: \"%2\""_s.arg(role, address));
    }
}

/** What the transfer callbacks share. */
struct Transfer
{
    QByteArray payload;
    qsizetype sent = 0;
    QByteArray pending; ///< a server line not yet ended
    QByteArray lastReply; ///< the server's last complete answer
    QByteArray refusal; ///< its first answer that refused something (4xx, 5xx)
};

size_t readPayload(char *buffer, size_t size, size_t count, void *data)
{
    // libcurl calls this repeatedly with room for size * count bytes. sent moves forward, so each
    // call continues where the last one stopped. Once everything is out, it returns 0, which ends
    // the upload.
    auto *t = static_cast<Transfer *>(data);
    const size_t room = size * count;
    const size_t left = size_t(t->payload.size() - t->sent);
    const size_t n = std::min(room, left);
    memcpy(buffer, t->payload.constData() + t->sent, n);
    t->sent += qsizetype(n);
    return n;
}

int watchServer(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // Only the server's protocol answers are read; everything else curl reports through this hook
    // is ignored. The callback returns 0 in every case.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *t = static_cast<Transfer *>(user);
    // An answer can arrive in pieces, so pending keeps the unfinished tail until its line feed
    // comes.
    t->pending += QByteArray(data, qsizetype(size));
    qsizetype end;
    while ((end = t->pending.indexOf('\n')) >= 0) {
        const QByteArray line = t->pending.left(end).trimmed();
        t->pending.remove(0, end + 1);
        // The goodbye at the end says nothing about the message.
        if (line.isEmpty() || line.startsWith("221"))
            continue;
        t->lastReply = line;
        // Only the first refusal is kept, so the answer that began a failure is the one reported
        // even when later commands are refused as well.
        if (t->refusal.isEmpty() && (line.startsWith('4') || line.startsWith('5')))
            t->refusal = line;
    }
    return 0;
}

struct CurlDeleter
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct ListDeleter
{
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

QString failureText(CURLcode code, const char *detail)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return u"Posta sunucusu bulunamadı."_s;
    case CURLE_COULDNT_CONNECT:
        return u"Posta sunucusuna bağlanılamadı."_s;
    case CURLE_OPERATION_TIMEDOUT:
        return u"Posta sunucusu zamanında yanıt vermedi."_s;
    case CURLE_LOGIN_DENIED:
        return u"Posta sunucusu kullanıcı adını ya da şifreyi kabul etmedi."_s;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return u"Posta sunucusuyla güvenli bağlantı kurulamadı."_s;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return u"Posta sunucusuyla bağlantı koptu."_s;
    default:
        break;
    }
    // For codes without a fixed text, curl's detailed error buffer is used when it holds anything,
    // and its generic description otherwise.
    const QString text = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    return u"Posta sunucusu iletiyi almadı (%1)."_s.arg(text);
}

} // namespace

QString MailAddress::text() const
{
    if (name.isEmpty())
        return u"<"_s + address + u">"_s;
    return name + u" <"_s + address + u">"_s;
}

SmtpClient::SmtpClient(SmtpServer server)
    : m_server(std::move(server))
{
}

QByteArray SmtpClient::compose(const MailMessage &message, const QDateTime &date)
{
    QByteArray body = message.body.toUtf8();
    // CRLF, lone CR and LF all become LF first, and then every LF becomes CRLF. For example,
    // "a\r\nb\rc" ends up as "a\r\nb\r\nc" with nothing doubled.
    body.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    const QByteArray encoded = body.toBase64();

    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + addressHeader(message.from) + "\r\n";
    out += "To: " + addressHeader(message.to) + "\r\n";
    out += "Subject: " + encodeWords(message.subject) + "\r\n";
    // The Message-ID uses the sender's domain, or "belvira" when the address has no part after
    // '@'.
    const QString domain = message.from.address.section(u'@', 1);
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
        + (domain.isEmpty() ? QByteArray("belvira") : domain.toUtf8()) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    for (qsizetype i = 0; i < encoded.size(); i += kBodyLineBytes / 3 * 4)
        out += encoded.mid(i, kBodyLineBytes / 3 * 4) + "\r\n";
    return out;
}

QString SmtpClient::send(const MailMessage &message) const
{
    const QString host = m_server.host.trimmed();
    if (host.isEmpty())
        throw MailError(u"Posta sunucusu girilmemiş."_s);
    if (m_server.port <= 0 || m_server.port > 65535)
        throw MailError(u"Posta sunucusunun kapı numarası geçersiz: %1"_s.arg(m_server.port));
    checkAddress(message.from.address, u"Gönderenin"_s);
    checkAddress(message.to.address, u"Alıcının"_s);

    initializeCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw MailError(u"Posta gönderimi başlatılamadı."_s);
    CURL *c = curl.get();

    // An IPv6 address goes in brackets inside a URL.
    const QString urlHost = host.contains(u':') ? u"["_s + host + u"]"_s : host;
    // Port 465 speaks TLS from the first byte. Every other port starts in plain text and asks for
    // STARTTLS with CURLUSESSL_TRY, which goes on without encryption when the server offers none.
    const bool smtps = m_server.port == 465;
    const QByteArray url = ((smtps ? u"smtps://"_s : u"smtp://"_s) + urlHost + u":"_s
        + QString::number(m_server.port))
                               .toUtf8();
    const QByteArray user = m_server.user.toUtf8();
    const QByteArray password = m_server.password.toUtf8();
    const QByteArray from = '<' + message.from.address.toUtf8() + '>';
    std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(
        nullptr, QByteArray('<' + message.to.address.toUtf8() + '>').constData()));

    Transfer transfer;
    transfer.payload = compose(message, QDateTime::currentDateTime());
    char detail[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (!smtps)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // Logging in depends on the password alone. With an empty password, no user name is sent
    // either, even if one is set.
    if (!m_server.password.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.payload.size()));
    // The same timeout limits both the connection attempt and the whole transfer.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_server.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_server.timeout.count()));
    // No signals are used for timeouts, because send() runs on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    // The server's answers arrive through the debug hook only.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &watchServer);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        // What the server refused says more than how the connection ended.
        const QString refusal = QString::fromUtf8(transfer.refusal);
        if (refusal.isEmpty())
            throw MailError(failureText(code, detail));
        // A refused login keeps the fixed text about the user name and password. Every other
        // refusal is reported as a message the server did not take, with the server's own line
        // appended.
        const QString text = code == CURLE_LOGIN_DENIED ? failureText(code, detail)
                                                        : u"Posta sunucusu iletiyi almadı."_s;
        throw MailError(text + u"\nSunucunun yanıtı: "_s + refusal, refusal);
    }
    // On success, this is the last non-empty answer before the goodbye, such as the server's
    // acceptance of the message.
    return QString::fromUtf8(transfer.lastReply);
}

QString sendMailWaiting(const SmtpServer &server, const MailMessage &message)
{
    QString reply;
    std::exception_ptr failure;
    // The lambda writes reply and failure by reference. An exception cannot cross the thread, so
    // it is stored and rethrown after the join below.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            reply = SmtpClient(server).send(message);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // The wait cursor is set only when a GUI application exists, and it is restored on the same
    // condition.
    const bool cursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    worker->start();
    // Windows repaint meanwhile; clicks and keys wait until the message is on its way.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // wait() joins the thread after the loop has returned, so reply and failure are final when
    // they are read.
    worker->wait();
    if (cursor)
        QGuiApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
    return reply;
}

} // namespace belvira
