#pragma once

#include <QByteArray>
#include <QString>

namespace belvira {

/**
 * The Windows Turkish code page (1254), in which the settings files of the program are
 * kept so that files written on Windows read correctly and the other way round.
 *
 * Decoding is total: the five bytes the code page leaves undefined map to the C1 control
 * characters of the same value, as Windows maps them, so decode then encode gives back the
 * same bytes. Characters the code page cannot hold are encoded as '?'.
 */
QString decodeCp1254(const QByteArray &bytes);
QByteArray encodeCp1254(const QString &text);

/**
 * The first character of text that a settings file cannot keep (outside code page 1254, or a
 * control character such as NUL), as it would be shown to the user; empty when all fit.
 */
QString firstCharacterNotInCp1254(const QString &text);

} // namespace belvira
