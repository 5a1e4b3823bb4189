/*
 * Looks up one ISBN on a list of catalogue servers through the YAZ ZOOM API and folds what each
 * server said into one LookupResult. run asks the servers in order and stops at the first that has
 * the book. For each server, askServer opens a connection and sends a Z39.50 PQF or SRU CQL query
 * for the ISBN-13 and, for 978 numbers, also its ISBN-10. It then fetches only the first hit and
 * hands it to MarcRecord as MARCXML. After each ZOOM call, zoomError turns the connection's error
 * state into a status and a Turkish reason, so a step runs only if the one before it succeeded.
 */
#include "cataloguelookup.h"

#include "isbnnumber.h"
#include "marcrecord.h"

#include <memory>
#include <yaz/zoom.h>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// The unique_ptrs in askServer use these deleters, so the ZOOM handles are destroyed on every
// return path. Being declared later, the result set is destroyed before the query and the
// connection.
struct ConnectionDeleter
{
    void operator()(ZOOM_connection_p *c) const { ZOOM_connection_destroy(c); }
};
struct ResultSetDeleter
{
    void operator()(ZOOM_resultset_p *r) const { ZOOM_resultset_destroy(r); }
};
struct QueryDeleter
{
    void operator()(ZOOM_query_p *q) const { ZOOM_query_destroy(q); }
};

/** One server's answer, before the answers of all servers are put together. */
struct ServerAnswer
{
    // NotFound is only a default; each return path of askServer sets the status it means.
    LookupResult::Status status = LookupResult::Status::NotFound;
    BookDetails details;
    QString problem;
};

QString zoomText(const char *text)
{
    // The message and info pointers start as null and may stay so, so null becomes an empty string
    // rather than being read.
    return text ? QString::fromUtf8(text) : QString();
}

/** The ZOOM error of c as a status and a Turkish reason; Found when there is none. */
ServerAnswer zoomError(ZOOM_connection c)
{
    const char *message = nullptr;
    const char *info = nullptr;
    const int code = ZOOM_connection_error(c, &message, &info);
    ServerAnswer answer;
    // Found stands for "no error" here, so callers compare against Found to decide whether to go
    // on.
    answer.status = LookupResult::Status::Found;
    if (code == ZOOM_ERROR_NONE)
        return answer;
    // The info text, when there is any, goes in brackets after the message, as in "message
    // (info)".
    const QString detail = zoomText(info).isEmpty()
        ? zoomText(message)
        : zoomText(message) + u" ("_s + zoomText(info) + u')';
    // Network-level failures count as Unreachable and decoding failures as Unreadable. Every other
    // code counts as Refused, which run ranks above Unreachable.
    switch (code) {
    case ZOOM_ERROR_CONNECT:
    case ZOOM_ERROR_CONNECTION_LOST:
    case ZOOM_ERROR_TIMEOUT:
    case ZOOM_ERROR_INIT:
        answer.status = LookupResult::Status::Unreachable;
        answer.problem = u"bağlanılamadı ya da cevap gelmedi: "_s + detail;
        break;
    case ZOOM_ERROR_DECODE:
        answer.status = LookupResult::Status::Unreadable;
        answer.problem = u"cevabı okunamadı: "_s + detail;
        break;
    default:
        answer.status = LookupResult::Status::Refused;
        answer.problem = u"sunucu isteği geri çevirdi: "_s + detail;
        break;
    }
    return answer;
}

MarcRecord::Format formatOf(const CatalogueServer &server)
{
    // Any recordSyntax containing "unimarc" in any case selects UNIMARC reading; everything else,
    // including SRU schemas such as "MARC21-xml", is read as MARC 21.
    return server.recordSyntax.contains(u"unimarc"_s, Qt::CaseInsensitive)
        ? MarcRecord::Format::Unimarc
        : MarcRecord::Format::Marc21;
}

/** The record as UTF-8 MARCXML, through YAZ's own MARC reading and character conversion. */
QByteArray recordXml(ZOOM_record record, const CatalogueServer &server)
{
    int length = 0;
    const char *syntax = ZOOM_record_get(record, "syntax", &length);
    const QByteArray syntaxName = syntax ? QByteArray(syntax, length).toLower() : QByteArray();
    // XML records and every SRU record are taken as delivered; only binary MARC goes through YAZ's
    // conversion below.
    if (syntaxName.contains("xml") || server.protocol == CatalogueServer::Protocol::Sru) {
        const char *xml = ZOOM_record_get(record, "xml", &length);
        return xml ? QByteArray(xml, length) : QByteArray();
    }
    // MARC 21 says in leader position 9 whether a record is UTF-8 ('a') or MARC-8 (blank).
    const char *raw = ZOOM_record_get(record, "raw", &length);
    // length > 9 makes sure raw[9] exists before it is read; a missing or short raw record is
    // treated as MARC-8.
    const bool utf8 = raw && length > 9 && raw[9] == 'a';
    // UNIMARC and UTF-8 MARC 21 only need rendering as XML, while MARC-8 records also need YAZ to
    // convert MARC-8 to UTF-8.
    const char *type = formatOf(server) == MarcRecord::Format::Unimarc || utf8
        ? "xml; charset=utf-8"
        : "xml; charset=marc8,utf-8";
    const char *xml = ZOOM_record_get(record, type, &length);
    return xml ? QByteArray(xml, length) : QByteArray();
}

ServerAnswer askServer(const CatalogueServer &server, const QString &isbn13, int timeoutSeconds)
{
    ServerAnswer answer;
    // Bad settings never touch the network; they come back as Refused, so run lists them among the
    // problems.
    if (const QString problem = server.problem(); !problem.isEmpty()) {
        answer.status = LookupResult::Status::Refused;
        answer.problem = u"ayarlarda "_s + problem;
        return answer;
    }
    ZOOM_options options = ZOOM_options_create();
    // The timeout bounds each network wait, which is how run can notice a cancel within that many
    // seconds.
    ZOOM_options_set(options, "timeout", QByteArray::number(timeoutSeconds).constData());
    ZOOM_options_set(options, "lang", "tur");
    const bool sru = server.protocol == CatalogueServer::Protocol::Sru;
    QByteArray host;
    if (sru) {
        ZOOM_options_set(options, "sru", "get");
        ZOOM_options_set(options, "sru_version", "1.2");
        ZOOM_options_set(options, "schema", server.recordSyntax.toUtf8().constData());
        host = u"http://%1:%2/%3"_s.arg(server.host).arg(server.port).arg(server.database).toUtf8();
    } else {
        ZOOM_options_set(options, "databaseName", server.database.toUtf8().constData());
        ZOOM_options_set(
            options, "preferredRecordSyntax", server.recordSyntax.toUtf8().constData());
        host = u"tcp:%1:%2"_s.arg(server.host).arg(server.port).toUtf8();
    }
    std::unique_ptr<ZOOM_connection_p, ConnectionDeleter> connection(
        ZOOM_connection_create(options));
    ZOOM_options_destroy(options);
    ZOOM_connection_connect(connection.get(), host.constData(), 0);
    answer = zoomError(connection.get());
    if (answer.status != LookupResult::Status::Found)
        return answer;

    // Older records carry only the ten-digit ISBN of a 978 book.
    const QString isbn10 = IsbnNumber::toIsbn10(isbn13);
    std::unique_ptr<ZOOM_query_p, QueryDeleter> query(ZOOM_query_create());
    if (sru) {
        const QString cql = isbn10.isEmpty()
            ? u"bath.isbn=%1"_s.arg(isbn13)
            : u"bath.isbn=%1 or bath.isbn=%2"_s.arg(isbn13, isbn10);
        ZOOM_query_cql(query.get(), cql.toUtf8().constData());
    } else {
        // Bib-1 use attribute 7 is the ISBN access point; @or joins the two numbers in prefix
        // notation.
        const QString pqf = isbn10.isEmpty()
            ? u"@attr 1=7 %1"_s.arg(isbn13)
            : u"@or @attr 1=7 %1 @attr 1=7 %2"_s.arg(isbn13, isbn10);
        ZOOM_query_prefix(query.get(), pqf.toUtf8().constData());
    }
    std::unique_ptr<ZOOM_resultset_p, ResultSetDeleter> results(
        ZOOM_connection_search(connection.get(), query.get()));
    answer = zoomError(connection.get());
    if (answer.status != LookupResult::Status::Found)
        return answer;
    // An empty result set is the only NotFound path; it adds no problem line in run, which simply
    // goes to the next server.
    if (ZOOM_resultset_size(results.get()) == 0) {
        answer.status = LookupResult::Status::NotFound;
        return answer;
    }
    // Only the first hit is read, even when several records match.
    ZOOM_record record = ZOOM_resultset_record(results.get(), 0);
    // Fetching a record can itself fail on the connection, so that error is checked before the
    // null record.
    if (const ServerAnswer error = zoomError(connection.get());
        error.status != LookupResult::Status::Found)
        return error;
    if (!record) {
        answer.status = LookupResult::Status::Unreadable;
        answer.problem = u"kayıt gönderilmedi"_s;
        return answer;
    }
    QString error;
    const std::optional<MarcRecord> marc = MarcRecord::fromXml(recordXml(record, server), &error);
    if (!marc) {
        answer.status = LookupResult::Status::Unreadable;
        answer.problem = error;
        return answer;
    }
    answer.details = marc->details(formatOf(server));
    // A record that parsed but yields no title, author, place, year or pages at all is reported as
    // Unreadable, with a hint about the record-format setting.
    if (answer.details.isEmpty()) {
        answer.status = LookupResult::Status::Unreadable;
        answer.problem = u"kayıtta kitap bilgisi yok (kayıt biçimi ayarı doğru mu?)"_s;
        return answer;
    }
    answer.status = LookupResult::Status::Found;
    return answer;
}

} // namespace

QString LookupResult::message(const QString &isbn13) const
{
    // Per-server reasons follow the main sentence after a blank line, one per line.
    const QString reasons = problems.isEmpty() ? QString() : u"\n\n"_s + problems.join(u'\n');
    switch (status) {
    case Status::NotFound:
        return u"%1 numaralı ISBN katalog sunucularında bulunamadı. Kitabın bilgilerini elle "
               "yazabilirsiniz."_s.arg(isbn13)
            + reasons;
    case Status::Unreachable:
        return u"Katalog sunucularına ulaşılamadı. İnternet bağlantısını ya da ayarlardaki "
               "sunucu adreslerini denetleyin; kitabın bilgilerini elle de yazabilirsiniz."_s
            + reasons;
    case Status::Unreadable:
        return u"Katalog sunucusunun cevabı okunamadı; kitabın bilgileri doldurulmadı."_s + reasons;
    case Status::Refused:
        return u"Katalog sunucusu isteği geri çevirdi; ayarlardaki sunucu bilgilerini "
               "(veritabanı, kayıt biçimi) denetleyin."_s
            + reasons;
    // Found and Cancelled have no message; they fall through to the empty string.
    case Status::Found:
    case Status::Cancelled:
        break;
    }
    return {};
}

LookupResult CatalogueLookup::run(const QString &isbn13, const QVector<CatalogueServer> &servers,
    const std::atomic_bool *cancel, int timeoutSeconds)
{
    LookupResult result;
    // With no servers there is nothing to ask; the result is Refused with a single problem line.
    if (servers.isEmpty()) {
        result.status = LookupResult::Status::Refused;
        result.problems.append(u"Ayarlarda hiç katalog sunucusu yok."_s);
        return result;
    }
    bool anyAnswered = false;
    // worst starts as Unreachable, so the result stays Unreachable only when every failing server
    // was unreachable. The last other failure overrides it: servers answering Unreachable,
    // Refused, then Unreadable end as Unreadable.
    LookupResult::Status worst = LookupResult::Status::Unreachable;
    for (const CatalogueServer &server : servers) {
        // Cancel is checked before and after each server, because askServer blocks for up to the
        // timeout on each network step.
        if (cancel && cancel->load()) {
            result.status = LookupResult::Status::Cancelled;
            return result;
        }
        const ServerAnswer answer = askServer(server, isbn13, timeoutSeconds);
        if (cancel && cancel->load()) {
            result.status = LookupResult::Status::Cancelled;
            return result;
        }
        // The first Found wins, and later servers are not asked.
        if (answer.status == LookupResult::Status::Found) {
            result.status = answer.status;
            result.details = answer.details;
            result.server = server.name;
            return result;
        }
        if (answer.status == LookupResult::Status::NotFound) {
            anyAnswered = true;
            continue;
        }
        // A server that answered wrongly says more than one that did not answer at all.
        if (answer.status != LookupResult::Status::Unreachable)
            worst = answer.status;
        // Each failing server adds a line such as "Library of Congress (lx2.loc.gov:210/LCDB): "
        // followed by the reason from askServer.
        result.problems.append(u"%1 (%2): %3"_s.arg(server.name, server.address(), answer.problem));
    }
    // One NotFound answer outweighs any number of failures, because a server that answered does
    // not know the book.
    result.status = anyAnswered ? LookupResult::Status::NotFound : worst;
    return result;
}

} // namespace belvira
