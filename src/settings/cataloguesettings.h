#pragma once

#include <QString>

namespace belvira {

class IniFile;

/**
 * Whether this computer serves the students' catalogue while Belvira runs, and where: kept
 * under [Katalog] in Settings.ini. All addresses (0.0.0.0) by default, so that the phones in
 * the classroom reach it.
 */
struct CatalogueSettings
{
    bool serve = false;
    QString listenAddress = QStringLiteral("0.0.0.0");
    int port = 8080;
};

/** The settings in ini; a missing key, or a port out of 1…65535, gives the default. */
CatalogueSettings readCatalogueSettings(const IniFile &ini);
void writeCatalogueSettings(IniFile &ini, const CatalogueSettings &settings);

} // namespace belvira
