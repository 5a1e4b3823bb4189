#include "catalogueserver.h"

namespace belvira {

using namespace Qt::StringLiterals;

QString CatalogueServer::address() const
{
    return u"%1:%2/%3"_s.arg(host).arg(port).arg(database);
}

QString CatalogueServer::problem() const
{
    if (host.trimmed().isEmpty())
        return u"sunucu adresi boş"_s;
    if (host.contains(QLatin1Char(' ')) || host.contains(QLatin1Char('/')))
        return u"sunucu adresi (%1) yalnızca ad ya da IP adresi olmalı"_s.arg(host);
    if (port < 1 || port > 65535)
        return u"kapı numarası (%1) 1 ile 65535 arasında olmalı"_s.arg(port);
    if (database.trimmed().isEmpty())
        return u"veritabanı adı boş"_s;
    if (recordSyntax.trimmed().isEmpty())
        return u"kayıt biçimi boş"_s;
    return {};
}

QString CatalogueServer::protocolName(Protocol protocol)
{
    return protocol == Protocol::Sru ? u"SRU"_s : u"Z39.50"_s;
}

QVector<CatalogueServer> CatalogueServer::defaults()
{
    // The Library of Congress answers Z39.50 openly, with MARC 21 records; the German National
    // Library answers SRU openly, with MARC 21 in XML, and holds many translated books.
    return {
        { u"Library of Congress"_s, Protocol::Z3950, u"lx2.loc.gov"_s, 210, u"LCDB"_s,
            u"USMARC"_s },
        { u"Deutsche Nationalbibliothek"_s, Protocol::Sru, u"services.dnb.de"_s, 80, u"sru/dnb"_s,
            u"MARC21-xml"_s },
    };
}

} // namespace belvira
