/*
 * Maps CatalogueSettings to the keys Acik, Adres and Port of [Katalog], with the struct's own
 * values standing in for missing or unusable ones.
 */
#include "cataloguesettings.h"

#include "inifile.h"

namespace belvira {

namespace {
const QString kSection = QStringLiteral("Katalog");
} // namespace

CatalogueSettings readCatalogueSettings(const IniFile &ini)
{
    CatalogueSettings settings;
    settings.serve = ini.readBool(kSection, QStringLiteral("Acik"), settings.serve);
    // A blank or all-space Adres keeps 0.0.0.0.
    const QString address = ini.readString(kSection, QStringLiteral("Adres"), QString()).trimmed();
    if (!address.isEmpty())
        settings.listenAddress = address;
    // Port=0, Port=70000 or a non-numeric value all leave 8080.
    const int port = ini.readInteger(kSection, QStringLiteral("Port"), settings.port);
    if (port >= 1 && port <= 65535)
        settings.port = port;
    return settings;
}

void writeCatalogueSettings(IniFile &ini, const CatalogueSettings &settings)
{
    ini.writeBool(kSection, QStringLiteral("Acik"), settings.serve);
    ini.writeString(kSection, QStringLiteral("Adres"), settings.listenAddress);
    ini.writeInteger(kSection, QStringLiteral("Port"), settings.port);
}

} // namespace belvira
