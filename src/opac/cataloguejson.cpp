/*
 * Turns catalogue search results into compact JSON bytes and reads the one body that comes in, a
 * hold request. book() builds one book object, which page() and showcase() reuse inside their
 * arrays, while error() and answer() make small status objects. holdRequest() checks the member
 * number, then the name, then the book number, and stops at the first failure with its Turkish
 * reason.
 */
#include "cataloguejson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace belvira::cataloguejson {

namespace {
QJsonValue orNull(const QVariant &value)
{
    // A null value becomes JSON null rather than 0, so an unknown year or page count stays apart
    // from a real zero; anything else is sent as an int.
    return value.isNull() ? QJsonValue() : QJsonValue(value.toInt());
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

QJsonObject book(const CatalogueBook &b)
{
    QJsonObject o;
    o.insert(QStringLiteral("demirbasNo"), b.number);
    o.insert(QStringLiteral("kitapAdi"), b.title);
    o.insert(QStringLiteral("yazari"), b.author);
    o.insert(QStringLiteral("ceviren"), b.translator);
    o.insert(QStringLiteral("basimYili"), orNull(b.year));
    o.insert(QStringLiteral("sayfaSayisi"), orNull(b.pages));
    o.insert(QStringLiteral("durum"), b.onLoan ? QStringLiteral("ödünçte") : QStringLiteral("rafta"));
    // The due date goes out only for a book on loan with a valid date; a shelved book, or a loan
    // with no date, gets null.
    o.insert(QStringLiteral("iadeTarihi"),
        b.onLoan && b.due.isValid() ? QJsonValue(b.due.toString(Qt::ISODate)) : QJsonValue());
    o.insert(QStringLiteral("ayirtmaSayisi"), b.openHolds);
    return o;
}

QByteArray page(const CataloguePage &p, int pageNumber)
{
    QJsonArray books;
    for (const CatalogueBook &b : p.books)
        books.append(book(b));
    QJsonObject o;
    o.insert(QStringLiteral("toplam"), double(p.total));
    o.insert(QStringLiteral("sayfa"), pageNumber);
    o.insert(QStringLiteral("kitaplar"), books);
    return compact(o);
}

QByteArray showcase(const QVector<ReadTitle> &mostRead, const QVector<CatalogueBook> &newest)
{
    QJsonArray read;
    for (const ReadTitle &t : mostRead) {
        read.append(QJsonObject { { QStringLiteral("kitapAdi"), t.title },
            { QStringLiteral("okunma"), double(t.count) } });
    }
    QJsonArray latest;
    for (const CatalogueBook &b : newest)
        latest.append(book(b));
    QJsonObject o;
    o.insert(QStringLiteral("enCokOkunanlar"), read);
    o.insert(QStringLiteral("yeniKitaplar"), latest);
    return compact(o);
}

QByteArray error(const QString &message)
{
    return compact(QJsonObject { { QStringLiteral("hata"), message } });
}

QByteArray answer(const QString &state, const QString &message)
{
    return compact(QJsonObject { { QStringLiteral("durum"), state },
        { QStringLiteral("mesaj"), message } });
}

std::optional<HoldRequest> holdRequest(const QByteArray &body, QString *reason)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // The reason names the character offset and Qt's own error text, so a client can find where
    // its body went wrong.
    if (parseError.error != QJsonParseError::NoError) {
        *reason = QStringLiteral("İstek JSON olarak okunamadı (%1. karakterde: %2).")
                      .arg(parseError.offset)
                      .arg(parseError.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        *reason = QStringLiteral("İstek bir JSON nesnesi olmalı.");
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    HoldRequest request;
    const QJsonValue no = o.value(QStringLiteral("uyeNo"));
    bool numberOk = false;
    if (no.isDouble()) {
        const double d = no.toDouble();
        // The number must be whole and in 1..2147483647: 12.5 fails the floor test, 0 fails the
        // lower bound and 3e9 the upper, so the int cast cannot overflow.
        numberOk = std::floor(d) == d && d >= 1 && d <= 2147483647.0;
        request.memberNo = numberOk ? int(d) : 0;
    } else if (no.isString()) {
        const QString digits = no.toString().trimmed();
        // At most nine ASCII digits, so toInt cannot overflow (999999999 < 2147483647); isDigit()
        // alone would also pass digits of other scripts. "000" parses to 0 and is turned away by
        // the next check.
        numberOk = !digits.isEmpty() && digits.size() <= 9
            && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        request.memberNo = numberOk ? digits.toInt() : 0;
        numberOk = numberOk && request.memberNo > 0;
    }
    // Any other JSON type, such as a bool, null or a missing key, leaves numberOk false.
    if (!numberOk) {
        *reason = QStringLiteral("\"uyeNo\" bir üye numarası (pozitif tam sayı) olmalı.");
        return std::nullopt;
    }
    const QJsonValue name = o.value(QStringLiteral("uyeAdi"));
    // The length limit is checked on the untrimmed text, and that untrimmed text is what gets
    // stored.
    if (!name.isString() || name.toString().trimmed().isEmpty() || name.toString().size() > 60) {
        *reason = QStringLiteral("\"uyeAdi\" boş olmayan, en çok 60 karakterlik bir metin olmalı.");
        return std::nullopt;
    }
    const QJsonValue book = o.value(QStringLiteral("demirbasNo"));
    // The book number is trimmed for both tests and stored trimmed, so " 123 " becomes "123".
    if (!book.isString() || book.toString().trimmed().isEmpty() || book.toString().trimmed().size() > 7) {
        *reason = QStringLiteral("\"demirbasNo\" en çok 7 karakterlik bir demirbaş numarası olmalı.");
        return std::nullopt;
    }
    request.memberName = name.toString();
    request.bookNo = book.toString().trimmed();
    return request;
}

} // namespace belvira::cataloguejson
