/*
 * Turns a typed or scanned ISBN into its 13 digits. toIsbn13 drops hyphens and spaces, checks the
 * length, the digits and the check digit, and turns an ISBN-10 into an ISBN-13 by adding 978 and
 * recomputing the check digit. toIsbn10 goes the other way for 978 numbers. check13 and check10
 * read the given positions without checking length or digits, so they are only given text already
 * known to be digits.
 */
#include "isbnnumber.h"

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Sets *error when the caller asked for it and returns the empty string that toIsbn13 uses for
// failure.
QString refuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return {};
}
} // namespace

// The weights alternate 1 and 3. For 978030640615 the sum is 93, and (10 - 3) % 10 gives 7, so the
// check digit is 7.
QChar IsbnNumber::check13(QStringView first12)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (first12.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// The weights run from 10 down to 2. For 030640615 the sum is 130, 130 % 11 is 9 and 11 - 9 gives
// 2. A result of 10 becomes X, and the outer % 11 turns 11 into 0.
QChar IsbnNumber::check10(QStringView first9)
{
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += (first9.at(i).unicode() - u'0') * (10 - i);
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? QChar(u'X') : QChar(u'0' + check);
}

QString IsbnNumber::toIsbn13(const QString &typed, QString *error)
{
    if (error)
        error->clear();
    QString digits;
    for (const QChar c : typed) {
        if (c == u'-' || c.isSpace())
            continue;
        // A lower-case x is accepted as the check character; any other stray character is kept so
        // that the digit checks below refuse it.
        digits.append(c == u'x' ? QChar(u'X') : c);
    }
    // Input that is blank or only hyphens gives an empty result with no error, because a book need
    // not have an ISBN.
    if (digits.isEmpty())
        return {};

    const QString shown = typed.trimmed();
    if (digits.size() == 10) {
        const QStringView body = QStringView(digits).left(9);
        const QChar last = digits.at(9);
        if (!allDigits(body) || !(last == u'X' || (last >= u'0' && last <= u'9')))
            return refuse(error,
                u"\"%1\" bir ISBN değil: ISBN yalnızca rakamlardan oluşur (10 haneli olanın "
                "sonunda X de olabilir); tire ve boşluk yazılabilir."_s.arg(shown));
        if (check10(body) != last)
            return refuse(error,
                u"\"%1\" geçerli bir ISBN-10 değil: son hane (kontrol hanesi) tutmuyor. "
                "Numarayı kitabın arkasından yeniden okuyun ya da okutun."_s.arg(shown));
        // The old check digit is dropped and a new one computed: 0-306-40615-2 becomes
        // 9780306406157.
        const QString first12 = u"978"_s + body;
        return first12 + check13(first12);
    }
    if (digits.size() == 13) {
        if (!allDigits(digits))
            return refuse(error,
                u"\"%1\" bir ISBN değil: 13 haneli ISBN yalnızca rakamlardan oluşur; tire ve "
                "boşluk yazılabilir."_s.arg(shown));
        // This rejects other EAN-13 barcodes, whose check digit would otherwise pass.
        if (!digits.startsWith(u"978"_s) && !digits.startsWith(u"979"_s))
            return refuse(error,
                u"\"%1\" bir ISBN değil: 13 haneli ISBN 978 ya da 979 ile başlar (bu, başka "
                "bir ürünün barkodu olabilir)."_s.arg(shown));
        if (check13(QStringView(digits).left(12)) != digits.at(12))
            return refuse(error,
                u"\"%1\" geçerli bir ISBN-13 değil: son hane (kontrol hanesi) tutmuyor. "
                "Numarayı kitabın arkasından yeniden okuyun ya da okutun."_s.arg(shown));
        return digits;
    }
    return refuse(error,
        u"\"%1\" bir ISBN değil: ISBN 10 ya da 13 hanelidir, burada %2 hane var."_s.arg(shown).arg(
            digits.size()));
}

bool IsbnNumber::isValid(const QString &typed)
{
    QString error;
    return !toIsbn13(typed, &error).isEmpty();
}

QString IsbnNumber::toIsbn10(const QString &isbn13)
{
    // Only 978 numbers have an ISBN-10; the input's own check digit is not checked here.
    if (isbn13.size() != 13 || !isbn13.startsWith(u"978"_s) || !allDigits(isbn13))
        return {};
    const QStringView body = QStringView(isbn13).mid(3, 9);
    return body.toString() + check10(body);
}

} // namespace belvira
