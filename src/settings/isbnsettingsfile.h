#pragma once

#include "isbnlookupsettings.h"

namespace belvira {

class IniFile;

/**
 * The catalogue servers of "Bilgileri getir" in Settings.ini, section [Katalog]: their count
 * in Sayi, then for each server N the keys SunucuNAdi, SunucuNProtokol (Z39.50 or SRU),
 * SunucuNAdres, SunucuNKapi, SunucuNVeritabani and SunucuNKayitBicimi; and OkutuncaGetir,
 * whether a scanned ISBN is looked up at once.
 */

/** True when the file holds the [Katalog] section. */
bool hasIsbnLookupSettings(const IniFile &ini);

/**
 * The settings in ini; a file without the section gives the shipped servers. A server whose
 * entries cannot be read (a port that is not a number, an unknown protocol) is left out.
 */
IsbnLookupSettings readIsbnLookupSettings(const IniFile &ini);

/** Writes every setting; the keys of servers beyond the new count are taken out. */
void writeIsbnLookupSettings(IniFile &ini, const IsbnLookupSettings &settings);

} // namespace belvira
