#pragma once

#include <QByteArray>
#include <QString>

namespace belvira {

/**
 * The two forms in which User.dat keeps a password. Passwords become bytes in the Windows
 * Turkish code page, so Turkish letters are one byte each, as in files written on Windows.
 *
 * Keyed form (the one written): a character with code 1, then the group encoding of the
 * password after a stream cipher keyed by a 16-bit key. Legacy form (only read): the plain
 * password in a keyless 6-bit text encoding.
 */
namespace passwordcodec {

/** The stream cipher; each step's key depends on the cipher byte, so decrypt inverts encrypt. */
QByteArray encrypt(const QByteArray &plain, quint16 key);
QByteArray decrypt(const QByteArray &cipher, quint16 key);

/** Groups of three bytes, little-endian, as four characters, lowest six bits first, no fill. */
QString groupEncode(const QByteArray &bytes);
/** The inverse; characters outside the alphabet count as 0, a lone trailing one is dropped. */
QByteArray groupDecode(const QString &text);

/** The keyless 6-bit encoding, big-endian, no fill. Five bytes give seven characters. */
QString legacyEncode(const QString &plain);
/** The inverse; stops at the first character outside the alphabet. */
QString legacyDecode(const QString &text);

/** The keyed form of a password. */
QString encryptPassword(const QString &plain, quint16 key);
/** The plain password from a stored value of either form. */
QString decryptPassword(const QString &stored, quint16 key);

/** The character that opens the keyed form. */
constexpr char16_t keyedMarker = 1;

} // namespace passwordcodec
} // namespace belvira
