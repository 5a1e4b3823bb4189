#pragma once

#include "catalogsearch.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace belvira {

/** A student's request as POST /api/ayirt sends it. */
struct HoldRequest
{
    int memberNo = 0;
    QString memberName;
    QString bookNo;
};

/** The catalogue's JSON: what goes out (never a member's data) and the one thing that comes in. */
namespace cataloguejson {

QJsonObject book(const CatalogueBook &book);
QByteArray page(const CataloguePage &page, int pageNumber);
QByteArray showcase(const QVector<ReadTitle> &mostRead, const QVector<CatalogueBook> &newest);
/** {"hata": message} */
QByteArray error(const QString &message);
/** {"durum": state, "mesaj": message} */
QByteArray answer(const QString &state, const QString &message);

/**
 * Reads a request body: a JSON object with "uyeNo" (a whole number, or its digits as text),
 * "uyeAdi" and "demirbasNo" (texts). Returns nothing and sets reason (Turkish) when the body
 * is not that.
 */
std::optional<HoldRequest> holdRequest(const QByteArray &body, QString *reason);

} // namespace cataloguejson

} // namespace belvira
