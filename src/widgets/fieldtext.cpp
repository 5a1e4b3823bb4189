/*
 * Converts between field values and control text. fieldDisplayText() formats dates as dd.MM.yyyy,
 * integers plainly and floats in the current locale. parseFieldText() reverses this and tells a
 * finished value apart from text still being typed or text that is invalid.
 */
#include "fieldtext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace belvira {

namespace {

QDate toDate(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString();
    // Other values are read as ISO text by their first ten characters, so a timestamp string still
    // yields its date.
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date;
}

QString floatText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Shows up to 15 significant digits without grouping, so 1234.5 shows as 1234,5 in a locale
    // with a decimal comma.
    return locale.toString(value, 'g', 15);
}

} // namespace

QString fieldDisplayText(FieldType type, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (type) {
    case FieldType::Date: {
        const QDate date = toDate(value);
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
    }
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        return ok ? QString::number(number) : value.toString();
    }
    case FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? floatText(number) : value.toString();
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

ParsedFieldText parseFieldText(FieldType type, const QString &text)
{
    using Status = ParsedFieldText::Status;
    const QString trimmed = text.trimmed();
    if (type == FieldType::Text || type == FieldType::Memo) {
        // Text is kept untrimmed, and only a truly empty one becomes null, so a lone space is
        // stored as a space.
        if (text.isEmpty())
            return { Status::Value, QVariant() };
        return { Status::Value, text };
    }
    if (trimmed.isEmpty())
        return { Status::Value, QVariant() };

    switch (type) {
    case FieldType::Integer: {
        // A lone sign is the start of a number, so it is pending rather than refused.
        if (trimmed == QLatin1String("+") || trimmed == QLatin1String("-"))
            return { Status::Incomplete, QVariant() };
        static const QRegularExpression integerText(QStringLiteral("^[+-]?[0-9]+$"));
        if (!integerText.match(trimmed).hasMatch())
            return { Status::Invalid, QVariant() };
        bool ok = false;
        const qlonglong number = trimmed.toLongLong(&ok);
        // More digits than 64 bits hold cannot fit any column.
        return { ok ? Status::Value : Status::Invalid, ok ? QVariant(number) : QVariant() };
    }
    case FieldType::Float: {
        bool ok = false;
        double number = QLocale().toDouble(trimmed, &ok);
        // The C locale is the fallback, so a dot decimal is accepted where the locale uses a
        // comma.
        if (!ok)
            number = QLocale::c().toDouble(trimmed, &ok);
        if (ok)
            return { Status::Value, number };
        // Digits with at most one separator, such as "-" or ",", may still become a number and
        // count as incomplete; a letter makes the text invalid.
        static const QRegularExpression partial(QStringLiteral("^[+-]?[0-9]*[.,]?[0-9]*$"));
        return { partial.match(trimmed).hasMatch() ? Status::Incomplete : Status::Invalid,
            QVariant() };
    }
    case FieldType::Date: {
        for (const QString &format : { QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy") }) {
            const QDate date = QDate::fromString(trimmed, format);
            if (date.isValid())
                return { Status::Value, date };
        }
        // Only digits and dots, as in a date typed partway, count as incomplete.
        static const QRegularExpression partial(QStringLiteral("^[0-9.]*$"));
        return { partial.match(trimmed).hasMatch() ? Status::Incomplete : Status::Invalid,
            QVariant() };
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return { Status::Value, text };
}

} // namespace belvira
