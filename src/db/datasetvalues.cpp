// Reading the current record's values and checking a value against its column before it is
// stored.
#include "connection.h"
#include "dataset.h"
#include "dialect.h"
#include "error.h"

#include <QLocale>
#include <limits>

namespace belvira {

namespace {

// Null or an empty string counts as blank; a string of spaces does not.
bool isBlank(const QVariant &v)
{
    return v.isNull() || (v.userType() == QMetaType::QString && v.toString().isEmpty());
}

} // namespace

// While editing, the edit buffer answers instead of the stored row; any out-of-range request gives
// an invalid QVariant.
QVariant Dataset::value(int fieldIndex) const
{
    if (!isActive() || m_current < 0 || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    if (isEditing())
        return m_buffer.value(fieldIndex);
    return currentRow().values.value(fieldIndex);
}

// Unlike the index form, an unknown name throws instead of giving a null value.
QVariant Dataset::value(const QString &fieldName) const
{
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı yok").arg(objectName(), fieldName));
    return value(f);
}

QString Dataset::asString(const QString &fieldName) const
{
    const QVariant v = value(fieldName);
    if (v.isNull())
        return {};
    if (v.userType() == QMetaType::QDate)
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    return v.toString();
}

// Blank gives 0. A string is trimmed and parsed; a Double value leaves ok false and throws, even
// 2.0; a value beyond int, such as "3000000000", throws too.
int Dataset::asInteger(const QString &fieldName) const
{
    const QVariant v = value(fieldName);
    if (isBlank(v))
        return 0;
    bool ok = false;
    const qlonglong result = v.userType() == QMetaType::QString
        ? v.toString().trimmed().toLongLong(&ok)
        : (v.userType() == QMetaType::Double ? 0 : v.toLongLong(&ok));
    if (!ok) {
        throw DbError(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(v.toString()));
    }
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) {
        throw DbError(QStringLiteral("'%1' değeri tamsayı alanı için çok büyük").arg(v.toString()));
    }
    return int(result);
}

// Goes through QVariant's own conversion, not the current locale that checkedValue uses for
// strings.
double Dataset::asFloat(const QString &fieldName) const
{
    const QVariant v = value(fieldName);
    if (isBlank(v))
        return 0.0;
    bool ok = false;
    const double result = v.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' geçerli bir sayı değil").arg(v.toString()));
    return result;
}

// A null or unconvertible value gives an invalid QDate, not an error.
QDate Dataset::asDate(const QString &fieldName) const
{
    return value(fieldName).toDate();
}

bool Dataset::isNull(const QString &fieldName) const
{
    return isBlank(value(fieldName));
}

QVariant Dataset::valueAt(int row, int fieldIndex) const
{
    // A row past the end of a windowed list not yet counted reads as empty.
    const std::optional<int> count = knownRecordCount();
    // With a known count, a row at or past it reads as empty before rowAt is asked; while the
    // count is unknown, rowAt may fail and the catch answers empty.
    if (row < 0 || (count && row >= *count) || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    if (row == m_current && isEditing())
        return m_buffer.value(fieldIndex);
    try {
        return rowAt(row).values.value(fieldIndex);
    } catch (const DbError &error) {
        // Views paint through here: a row the store cannot give now shows empty.
        qWarning("%s: satır okunamadı: %s", qPrintable(objectName()), qPrintable(error.message()));
        return {};
    }
}

// Turns a value into the form its column stores, or throws DbError; a blank value becomes null for
// every type. Text takes dates in the locale's short format and, when size is above 0, holds at
// most size characters: "Ankara" for a size of 5 throws.
QVariant Dataset::checkedValue(const FieldDef &field, const QVariant &value) const
{
    if (isBlank(value))
        return {};
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = value.userType() == QMetaType::QDate
            ? QLocale().toString(value.toDate(), QLocale::ShortFormat)
            : value.toString();
        if (field.size > 0 && text.size() > field.size) {
            throw DbError(QStringLiteral("'%1' alanı en çok %2 karakter alabilir")
                              .arg(field.name)
                              .arg(field.size));
        }
        return text;
    }
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong n = value.userType() == QMetaType::QString
            ? value.toString().trimmed().toLongLong(&ok)
            : value.toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(value.toString()));
        // Checked against qint32 so the int returned below keeps the value.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw DbError(QStringLiteral("'%1' değeri '%2' alanı için çok büyük")
                              .arg(value.toString(), field.name));
        return int(n);
    }
    case FieldType::Float: {
        bool ok = false;
        const double d = value.userType() == QMetaType::QString
            ? QLocale().toDouble(value.toString().trimmed(), &ok)
            : value.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' geçerli bir sayı değil").arg(value.toString()));
        return d;
    }
    // QDate and QDateTime are taken directly; text is tried as dd.MM.yyyy, then as ISO yyyy-MM-dd.
    case FieldType::Date: {
        QDate d;
        if (value.userType() == QMetaType::QDate)
            d = value.toDate();
        else if (value.userType() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else {
            const QString text = value.toString().trimmed();
            d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
            if (!d.isValid())
                d = QDate::fromString(text, Qt::ISODate);
        }
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' geçerli bir tarih değil").arg(value.toString()));
        return d;
    }
    }
    // Reached only for a type the switch does not name.
    return value;
}

} // namespace belvira
