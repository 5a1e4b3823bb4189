#pragma once

#include <QString>

namespace belvira {

/**
 * An ISBN as typed or scanned: ISBN-10 or ISBN-13, hyphens and spaces allowed, checked by its
 * check digit and kept as the 13 digits of ISBN-13.
 */
class IsbnNumber
{
public:
    /**
     * Reads typed. Returns the 13 digits, or an empty string with *error set to a Turkish
     * reason when typed is not an ISBN. An empty (or blank) typed gives an empty string and
     * no error: a book need not have one.
     */
    static QString toIsbn13(const QString &typed, QString *error = nullptr);

    /** True when typed is an ISBN-10 or ISBN-13 whose check digit holds. */
    static bool isValid(const QString &typed);

    /**
     * The ISBN-10 form of a 978 ISBN-13 (older catalogue records carry only that), or an
     * empty string for a 979 one, which has none.
     */
    static QString toIsbn10(const QString &isbn13);

    /** The check digit of the first 12 digits of an ISBN-13. */
    static QChar check13(QStringView first12);
    /** The check character (0–9 or X) of the first 9 digits of an ISBN-10. */
    static QChar check10(QStringView first9);
};

} // namespace belvira
