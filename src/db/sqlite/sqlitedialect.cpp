#include "sqlitedialect.h"

#include <QRegularExpression>

namespace belvira {

namespace {
// Turkish capitals that SQLite's lower() (ASCII only) does not fold, with their small forms.
// 'I' must come first: in Turkish its small form is dotless ı, not i.
const std::pair<QChar, QChar> kTurkishCapitals[] = {
    { u'I', u'ı' },
    { u'İ', u'i' },
    { u'Ç', u'ç' },
    { u'Ğ', u'ğ' },
    { u'Ö', u'ö' },
    { u'Ş', u'ş' },
    { u'Ü', u'ü' },
    // Letters with a circumflex, in words of Arabic and Persian origin (Kâğıt, Millî, Rûh).
    { u'Â', u'â' },
    { u'Î', u'î' },
    { u'Û', u'û' },
};

// The largest code point: every folded text that starts with a prefix sorts below
// prefix + this character.
const QString kMaxChar = QString::fromUcs4(U"\U0010FFFF");

} // namespace

QString turkishFold(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        bool done = false;
        for (const auto &[capital, small] : kTurkishCapitals) {
            if (c == capital) {
                c = small;
                done = true;
                break;
            }
        }
        if (!done && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

QString SqliteDialect::driverName() const
{
    return QStringLiteral("QSQLITE");
}

QString SqliteDialect::columnType(const FieldDef &field) const
{
    switch (field.type) {
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldType::Integer:
        // A key declared exactly INTEGER stands for SQLite's row id, which is filled in when
        // the value is missing; a strict key must be given, as a server requires. (INT has
        // the same affinity without being the row id.)
        return field.primaryKey && field.strict ? QStringLiteral("INT") : QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString SqliteDialect::kindCheck(const FieldDef &field) const
{
    // SQLite keeps whatever it is given in any column; a server's types refuse what is not of
    // their kind. These conditions refuse the same values here.
    const QString &c = field.name;
    switch (field.type) {
    case FieldType::Text:
        if (field.size <= 0)
            return QStringLiteral("typeof(%1) = 'text'").arg(c);
        return QStringLiteral("(typeof(%1) = 'text' AND length(%1) <= %2)").arg(c).arg(field.size);
    case FieldType::Integer:
        return QStringLiteral("typeof(%1) = 'integer'").arg(c);
    case FieldType::Float:
        return QStringLiteral("typeof(%1) IN ('integer', 'real')").arg(c);
    case FieldType::Date:
        // Days are ISO text (dateToStore()); date() with a modifier rolls a day the month does
        // not have (30 February) over into the next month, so only a real day equals it. The
        // server's dates start in year 1.
        return QStringLiteral("(typeof(%1) = 'text' AND %1 IS date(%1, '+0 days') AND %1 >= "
                              "'0001-01-01')")
            .arg(c);
    case FieldType::Memo:
        return QStringLiteral("typeof(%1) = 'text'").arg(c);
    }
    return {};
}

QString SqliteDialect::foldedExpression(const QString &column)
{
    QString expr = column;
    for (const auto &[capital, small] : kTurkishCapitals)
        expr = QStringLiteral("replace(%1,'%2','%3')").arg(expr, capital, small);
    return QStringLiteral("lower(%1)").arg(expr);
}

QString SqliteDialect::foldedValue(const QString &column) const
{
    return foldedExpression(column);
}

namespace {
// SQLite compares text by its bytes. An order key has two parts: the letters, then a
// separator below every character, then the folded text, so that texts that differ only in
// a circumflex (Hala, Hâlâ) stay together and the one without it comes first, as in a
// Turkish dictionary. In the letters part a circumflexed letter is its plain letter, the
// letters a to z are in place already, and each Turkish letter becomes the letter it follows
// and a DEL (U+007F), which sorts after every small letter and is never typed: "c\x7f" after
// "cz…" and before "d", "h\x7f" (ı) after "hz…" and before "i".
const std::pair<QChar, QChar> kPlain[] = { { u'â', u'a' }, { u'î', u'i' }, { u'û', u'u' } };
const std::pair<QChar, QChar> kFollows[] = { { u'ç', u'c' }, { u'ğ', u'g' }, { u'ı', u'h' },
    { u'ö', u'o' }, { u'ş', u's' }, { u'ü', u'u' } };
const QChar kAfterLetters = QChar(0x7f);
const QChar kSeparator = QChar(0x01);

/** The letters part of an order key, of a text folded by turkishFold(). */
QString lettersKey(const QString &folded)
{
    QString key;
    key.reserve(folded.size() + 4);
    for (QChar c : folded) {
        for (const auto &[accented, plain] : kPlain) {
            if (c == accented)
                c = plain;
        }
        bool mapped = false;
        for (const auto &[letter, follows] : kFollows) {
            if (c == letter) {
                key += follows;
                key += kAfterLetters;
                mapped = true;
                break;
            }
        }
        if (!mapped)
            key += c;
    }
    return key;
}

/** What turkishOrder() makes of a text, worked out here. */
QString turkishOrderKey(const QString &text)
{
    const QString folded = turkishFold(text);
    return lettersKey(folded) + kSeparator + folded;
}
} // namespace

QString SqliteDialect::turkishOrder(const QString &column) const
{
    const QString folded = foldedExpression(column);
    QString letters = folded;
    for (const auto &[accented, plain] : kPlain)
        letters = QStringLiteral("replace(%1,'%2','%3')").arg(letters, accented, plain);
    for (const auto &[letter, follows] : kFollows)
        letters = QStringLiteral("replace(%1,'%2','%3%4')")
                      .arg(letters, letter, follows, kAfterLetters);
    return QStringLiteral("%1||char(1)||%2").arg(letters, folded);
}

QString SqliteDialect::foldedEqualCondition(const QString &column, const QString &param) const
{
    // Equal folded texts have equal order keys and the other way round: the order's index
    // finds them.
    return turkishOrder(column) + QStringLiteral(" = :") + param;
}

QString SqliteDialect::foldedEqualValue(const QString &text) const
{
    return turkishOrderKey(text);
}

QString SqliteDialect::orderTerm(const QString &expression, bool descending) const
{
    // SQLite's own order: empty values first when ascending, last when descending.
    return expression + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QString SqliteDialect::foldedPrefixCondition(
    const QString &column, const QString &loParam, const QString &hiParam) const
{
    // The order's index finds the texts whose letters part begins with the prefix's (lo up
    // to lo + the largest code point); of those, the folded text must begin with the folded
    // prefix, which the upper bound carries after that code point (see foldedPrefixBounds()).
    // The search and the Turkish order share one index.
    const QString expr = turkishOrder(column);
    return QStringLiteral("%1 >= :%2 AND %1 < :%3 AND substr(%4, 1, length(:%3) - length(:%2) "
                          "- 1) = substr(:%3, length(:%2) + 2)")
        .arg(expr, loParam, hiParam, foldedExpression(column));
}

std::pair<QString, QString> SqliteDialect::foldedPrefixBounds(const QString &prefix) const
{
    // No order key holds the largest code point, so every key that begins with lo sorts
    // below hi whatever follows it there.
    const QString folded = turkishFold(prefix);
    const QString lo = lettersKey(folded);
    return { lo, lo + kMaxChar + folded };
}

QString SqliteDialect::integerTextPrefixCondition(const QString &column, const QString &param) const
{
    // substr() on the decimal text keeps every character literal, unlike LIKE's wildcards.
    return QStringLiteral("substr(CAST(%1 AS TEXT), 1, length(:%2)) = :%2").arg(column, param);
}

QString SqliteDialect::beginStatement(bool readOnly) const
{
    // IMMEDIATE takes the write lock at once: waiting for another copy happens here, and a
    // transaction that has read never meets a lock it cannot wait for.
    return readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString SqliteDialect::groupedValue(const QString &column) const
{
    // SQLite takes a bare column from one of the group's rows.
    return column;
}

QString SqliteDialect::rowIdName() const
{
    return QStringLiteral("rowid");
}

QString SqliteDialect::resultColumnName(const QString &storeName, int index) const
{
    // An expression without an alias gets the name "Expr" + 1000 + its position, as the
    // program's grids and printed lists expect (COUNT(*) as the second column is Expr1001).
    if (storeName.contains(QLatin1Char('(')) || storeName.contains(QLatin1Char(' ')))
        return QStringLiteral("Expr%1").arg(1000 + index);
    return storeName;
}

QVariant SqliteDialect::dateToStore(const QDate &date) const
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

} // namespace belvira
