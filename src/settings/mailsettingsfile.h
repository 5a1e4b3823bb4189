#pragma once

#include "mailsettings.h"

namespace belvira {

class IniFile;

/**
 * The mail settings in Settings.ini: the server and the sender under [Posta], each notice
 * under [Posta.<notice key>] with its body one line a key (Mensagem1 … MensagemN, the count
 * in Satirlar), so line breaks survive a format that keeps a value on one line.
 */

/** True when the file holds the [Posta] section, i.e. mail was once set up there. */
bool hasMailSettings(const IniFile &ini);

/**
 * The mail settings in ini; a missing key gives fallback's value (a missing line count its
 * whole body). A file without [Posta] reads as mail not attached.
 */
MailSettings readMailSettings(const IniFile &ini, const MailSettings &fallback = MailSettings());

/** Writes every mail setting; body lines left from a longer body are taken out. */
void writeMailSettings(IniFile &ini, const MailSettings &settings);

/** True when a and b hold the same values, field by field. */
bool sameMailSettings(const MailSettings &a, const MailSettings &b);

} // namespace belvira
