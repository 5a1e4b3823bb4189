#pragma once

#include "autobackup.h"

#include <QDateTime>
#include <QString>

namespace belvira {

class IniFile;

/**
 * The backup's keys in Settings.ini, section [Yedekleme]: the automatic backup's settings
 * (Otomatik, Klasör, Saklanacak, UyarıGünü) and what the program remembers of the backups
 * taken (SonYedek with SonYedekKlasörü, and SonHata with SonHataZamanı while the last
 * automatic one failed).
 */

/** True when the file holds the [Yedekleme] section. */
bool hasBackupSection(const IniFile &ini);
AutoBackupSettings readAutoBackupSettings(
    const IniFile &ini, const AutoBackupSettings &fallback = AutoBackupSettings());
void writeAutoBackupSettings(IniFile &ini, const AutoBackupSettings &settings);

/** What Settings.ini remembers of the backups. */
struct BackupRecord
{
    QDateTime last; ///< the last backup of Data.mdb, automatic or by hand; invalid: none
    QString folder; ///< the folder it went into (empty when an older version recorded it)
    QDateTime failedAt; ///< when the last automatic backup failed, if it did
    QString failure; ///< why; empty when the last automatic backup did not fail
};

BackupRecord readBackupRecord(const IniFile &ini);

/**
 * Writes into the Settings.ini at path that a backup was taken into folder at when; an
 * automatic one also clears a failure remembered before. False (and errorText) when the file
 * is not written.
 */
[[nodiscard]] bool recordBackupTaken(const QString &path, const QDateTime &when,
    const QString &folder, bool automatic, QString *errorText = nullptr);
/** Remembers a failed automatic backup and its reason for the next start. */
[[nodiscard]] bool recordBackupFailure(const QString &path, const QDateTime &when,
    const QString &reason, QString *errorText = nullptr);

} // namespace belvira
