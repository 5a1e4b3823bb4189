#include "cataloguesettings.h"

#include "inifile.h"

namespace belvira {

namespace {
QString section()
{
    return QStringLiteral("Katalog");
}
} // namespace

CatalogueSettings readCatalogueSettings(const IniFile &ini)
{
    CatalogueSettings settings;
    settings.serve = ini.readBool(section(), QStringLiteral("Acik"), settings.serve);
    const QString address = ini.readString(section(), QStringLiteral("Adres"), QString()).trimmed();
    if (!address.isEmpty())
        settings.listenAddress = address;
    const int port = ini.readInteger(section(), QStringLiteral("Port"), settings.port);
    if (port >= 1 && port <= 65535)
        settings.port = port;
    return settings;
}

void writeCatalogueSettings(IniFile &ini, const CatalogueSettings &settings)
{
    ini.writeBool(section(), QStringLiteral("Acik"), settings.serve);
    ini.writeString(section(), QStringLiteral("Adres"), settings.listenAddress);
    ini.writeInteger(section(), QStringLiteral("Port"), settings.port);
}

} // namespace belvira
