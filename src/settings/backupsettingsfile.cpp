/*
 * Reads and writes the "Yedekleme" section of an IniFile: the automatic backup settings, plus a
 * record of the last backup and the last failure. The settings functions work on an IniFile the
 * caller holds and saves. The two record functions open the file at path themselves, write only
 * their keys, and save it with owner-only access. Times are stored as text in stampFormat and
 * parsed back with it.
 */
#include "backupsettingsfile.h"

#include "inifile.h"

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString section = u"Yedekleme"_s;
const QString enabledKey = u"Otomatik"_s;
const QString folderKey = u"Klasör"_s;
const QString keepKey = u"Saklanacak"_s;
const QString warningKey = u"UyarıGünü"_s;
const QString lastKey = u"SonYedek"_s;
const QString lastFolderKey = u"SonYedekKlasörü"_s;
const QString failureKey = u"SonHata"_s;
const QString failedAtKey = u"SonHataZamanı"_s;
// A missing key or a stamp that does not parse comes back from readBackupRecord as an invalid
// QDateTime.
const QString stampFormat = u"yyyy-MM-dd HH:mm:ss"_s;
} // namespace

bool hasBackupSection(const IniFile &ini)
{
    return ini.sections().contains(section);
}

AutoBackupSettings readAutoBackupSettings(const IniFile &ini, const AutoBackupSettings &fallback)
{
    AutoBackupSettings s;
    s.enabled = ini.readBool(section, enabledKey, fallback.enabled);
    s.folder = ini.readString(section, folderKey, fallback.folder);
    // A number out of range (edited by hand) falls back rather than removing every backup.
    s.keep = ini.readInteger(section, keepKey, fallback.keep);
    // Zero or negative values fall back; e.g. keep = 0 in the file becomes fallback.keep.
    if (s.keep < 1)
        s.keep = fallback.keep;
    s.warningDays = ini.readInteger(section, warningKey, fallback.warningDays);
    if (s.warningDays < 1)
        s.warningDays = fallback.warningDays;
    return s;
}

void writeAutoBackupSettings(IniFile &ini, const AutoBackupSettings &settings)
{
    ini.writeBool(section, enabledKey, settings.enabled);
    ini.writeString(section, folderKey, settings.folder);
    ini.writeInteger(section, keepKey, settings.keep);
    ini.writeInteger(section, warningKey, settings.warningDays);
}

BackupRecord readBackupRecord(const IniFile &ini)
{
    BackupRecord record;
    record.last = QDateTime::fromString(ini.readString(section, lastKey, {}), stampFormat);
    record.folder = ini.readString(section, lastFolderKey, {});
    record.failure = ini.readString(section, failureKey, {});
    record.failedAt = QDateTime::fromString(ini.readString(section, failedAtKey, {}), stampFormat);
    return record;
}

bool recordBackupTaken(const QString &path, const QDateTime &when, const QString &folder,
    bool automatic, QString *errorText)
{
    IniFile ini(path);
    ini.setOwnerOnly(true);
    ini.writeString(section, lastKey, when.toString(stampFormat));
    ini.writeString(section, lastFolderKey, folder);
    // Only an automatic backup clears the stored failure and its time; a manual one leaves them.
    if (automatic) {
        ini.removeKey(section, failureKey);
        ini.removeKey(section, failedAtKey);
    }
    // The result is save's, with errorText filled by it when saving fails.
    return ini.save(errorText);
}

bool recordBackupFailure(
    const QString &path, const QDateTime &when, const QString &reason, QString *errorText)
{
    IniFile ini(path);
    ini.setOwnerOnly(true);
    // A value stays on one line in this format.
    QString oneLine = reason;
    // E.g. "disk full\nretry" is stored as "disk full; retry"; only '\n' is replaced.
    oneLine.replace(u'\n', u"; "_s);
    ini.writeString(section, failureKey, oneLine);
    ini.writeString(section, failedAtKey, when.toString(stampFormat));
    return ini.save(errorText);
}

} // namespace belvira
