/*
 * Reads and writes IsbnLookupSettings in the [ISBN] section of an IniFile. The server count is
 * kept under Sayi, and each server's six values under keys numbered from 1. Reading starts from a
 * default-constructed IsbnLookupSettings and replaces its servers only when the section and the
 * count key are both present. Writing replaces the numbered keys and takes out those left from a
 * longer list.
 */
#include "isbnsettingsfile.h"

#include "inifile.h"

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString Section = u"ISBN"_s;
const QString CountKey = u"Sayi"_s;
const QString AfterScanKey = u"OkutuncaGetir"_s;
const QStringList ServerKeys
    = { u"Adi"_s, u"Protokol"_s, u"Adres"_s, u"Kapi"_s, u"Veritabani"_s, u"KayitBicimi"_s };

// Example: key(3, "Adres") gives "Sunucu3Adres".
QString key(int n, const QString &what)
{
    return u"Sunucu%1%2"_s.arg(n).arg(what);
}
} // namespace

bool hasIsbnLookupSettings(const IniFile &ini)
{
    return ini.sections().contains(Section, Qt::CaseInsensitive);
}

IsbnLookupSettings readIsbnLookupSettings(const IniFile &ini)
{
    IsbnLookupSettings settings;
    // This is read before the section check, so the check box setting applies even when the
    // default servers are kept.
    settings.fetchAfterScan = ini.readBool(Section, AfterScanKey, settings.fetchAfterScan);
    if (!hasIsbnLookupSettings(ini) || !ini.contains(Section, CountKey))
        return settings;
    settings.servers.clear();
    // A count below 0 reads as 0, and one above 50 reads as 50.
    const int count = std::clamp(ini.readInteger(Section, CountKey, 0), 0, 50);
    for (int n = 1; n <= count; ++n) {
        CatalogueServer server;
        server.name = ini.readString(Section, key(n, u"Adi"_s), QString());
        const QString protocol = ini.readString(Section, key(n, u"Protokol"_s), u"Z39.50"_s);
        // SRU matches in any letter case, Z39.50 only exactly; a missing key reads as Z39.50, and
        // any other text skips the server.
        if (protocol.compare(u"SRU"_s, Qt::CaseInsensitive) == 0)
            server.protocol = CatalogueServer::Protocol::Sru;
        else if (protocol != u"Z39.50"_s)
            continue;
        server.host = ini.readString(Section, key(n, u"Adres"_s), QString()).trimmed();
        server.port = ini.readInteger(Section, key(n, u"Kapi"_s), 0);
        server.database = ini.readString(Section, key(n, u"Veritabani"_s), QString()).trimmed();
        server.recordSyntax
            = ini.readString(Section, key(n, u"KayitBicimi"_s), server.recordSyntax).trimmed();
        // Servers that fail CatalogueServer::problem() are left out, so the list can be shorter
        // than the count.
        if (server.problem().isEmpty())
            settings.servers.append(server);
    }
    return settings;
}

void writeIsbnLookupSettings(IniFile &ini, const IsbnLookupSettings &settings)
{
    // Read before the count is overwritten. Example: with 5 servers before and 3 now, the loop
    // below takes out every key of servers 4 and 5.
    const int before = ini.readInteger(Section, CountKey, 0);
    ini.writeInteger(Section, CountKey, int(settings.servers.size()));
    ini.writeBool(Section, AfterScanKey, settings.fetchAfterScan);
    int n = 0;
    for (const CatalogueServer &server : settings.servers) {
        ++n;
        ini.writeString(Section, key(n, u"Adi"_s), server.name);
        ini.writeString(
            Section, key(n, u"Protokol"_s), CatalogueServer::protocolName(server.protocol));
        ini.writeString(Section, key(n, u"Adres"_s), server.host);
        ini.writeInteger(Section, key(n, u"Kapi"_s), server.port);
        ini.writeString(Section, key(n, u"Veritabani"_s), server.database);
        ini.writeString(Section, key(n, u"KayitBicimi"_s), server.recordSyntax);
    }
    // The limit of 50 matches the largest count reading accepts.
    for (int old = n + 1; old <= std::min(before, 50); ++old) {
        for (const QString &what : ServerKeys)
            ini.removeKey(Section, key(old, what));
    }
}

} // namespace belvira
