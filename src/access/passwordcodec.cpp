/*
 * Implements both stored password forms. encryptPassword() turns text into code-page bytes, runs
 * the keyed stream cipher over them and group-encodes the result behind the marker.
 * decryptPassword() undoes that, or falls back to the legacy decoder when the marker is absent.
 * The two encoders differ in bit order and in which alphabet they index.
 */
#include "passwordcodec.h"

#include "cp1254.h"

namespace belvira::passwordcodec {

namespace {
const char groupAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char legacyAlphabet[] = "0A1B2C3D4E5F6G7H89IjKlMnOPqRsTuVWXyZabcdefghijkLmNopQrStUvwxYz+/";

int valueIn(const char *alphabet, QChar c)
{
    // Anything beyond ASCII is refused before the search through the 64 entries.
    if (c.unicode() > 127)
        return -1;
    for (int i = 0; i < 64; ++i) {
        if (alphabet[i] == c.toLatin1())
            return i;
    }
    return -1;
}

quint16 nextKey(quint16 key, quint8 cipherByte)
{
    return quint16((quint32(key) + cipherByte) * 52845u + 22719u);
}
} // namespace

QByteArray encrypt(const QByteArray &plain, quint16 key)
{
    QByteArray out(plain.size(), Qt::Uninitialized);
    for (int i = 0; i < plain.size(); ++i) {
        const quint8 c = quint8(plain[i]) ^ quint8(key >> 8);
        out[i] = char(c);
        // The key advances with the cipher byte, which decrypt() also has before its own step, so
        // both sides walk the same key sequence.
        key = nextKey(key, c);
    }
    return out;
}

QByteArray decrypt(const QByteArray &cipher, quint16 key)
{
    QByteArray out(cipher.size(), Qt::Uninitialized);
    for (int i = 0; i < cipher.size(); ++i) {
        const quint8 c = quint8(cipher[i]);
        out[i] = char(c ^ quint8(key >> 8));
        key = nextKey(key, c);
    }
    return out;
}

QString groupEncode(const QByteArray &bytes)
{
    QString out;
    for (int start = 0; start < bytes.size(); start += 3) {
        const int n = qMin(3, int(bytes.size()) - start);
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v |= quint32(quint8(bytes[start + i])) << (8 * i);
        // n bytes give n + 1 characters: one byte yields 2, two yield 3, three yield 4.
        for (int i = 0; i <= n; ++i) {
            out.append(QLatin1Char(groupAlphabet[v % 64]));
            v /= 64;
        }
    }
    return out;
}

QByteArray groupDecode(const QString &text)
{
    QByteArray out;
    for (int start = 0; start < text.size(); start += 4) {
        const int chars = qMin(4, int(text.size()) - start);
        if (chars < 2)
            break; // one character cannot hold a byte
        quint32 v = 0;
        for (int i = 0; i < chars; ++i)
            v |= quint32(qMax(0, valueIn(groupAlphabet, text[start + i]))) << (6 * i);
        // Writes chars − 1 bytes: 4 characters give 3 bytes, 3 give 2, and 2 give 1. Bits past the
        // last byte are dropped.
        for (int i = 0; i < chars - 1; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    }
    return out;
}

QString legacyEncode(const QString &plain)
{
    QString out;
    quint32 a = 0;
    int b = 0;
    for (const char byte : encodeCp1254(plain)) {
        a = a * 256 + quint8(byte);
        b += 8;
        // Emits each full 6 bits from the top of the buffer and keeps only the unused low bits, so
        // a stays below 2^b.
        while (b >= 6) {
            b -= 6;
            out.append(QLatin1Char(legacyAlphabet[a >> b]));
            a &= (1u << b) - 1;
        }
    }
    // Leftover bits are padded on the right. For example, one byte 0xFF gives indices 63, then 48
    // (0b11 shifted left 4).
    if (b > 0)
        out.append(QLatin1Char(legacyAlphabet[a << (6 - b)]));
    return out;
}

QString legacyDecode(const QString &text)
{
    QByteArray bytes;
    quint32 a = 0;
    int b = 0;
    for (const QChar c : text) {
        const int x = valueIn(legacyAlphabet, c);
        if (x < 0)
            break;
        a = a * 64 + quint32(x);
        b += 6;
        // Fewer than 8 pending bits at the end are dropped.
        if (b >= 8) {
            b -= 8;
            bytes.append(char((a >> b) & 0xFF));
            a &= (1u << b) - 1;
        }
    }
    return decodeCp1254(bytes);
}

QString encryptPassword(const QString &plain, quint16 key)
{
    return QChar(keyedMarker) + groupEncode(encrypt(encodeCp1254(plain), key));
}

QString decryptPassword(const QString &stored, quint16 key)
{
    // Anything that does not open with the marker, the empty string included, is read as the
    // legacy form.
    if (!stored.isEmpty() && stored.front() == QChar(keyedMarker))
        return decodeCp1254(decrypt(groupDecode(stored.mid(1)), key));
    return legacyDecode(stored);
}

} // namespace belvira::passwordcodec
