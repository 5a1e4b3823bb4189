/*
 * Holds one "field = value" filter. parse() splits the filter text, and set() stores the resolved
 * field index and value. matches() tests a row in memory, and condition() gives the SQL for the
 * same test, so both agree. Text is compared after Turkish folding on both sides. A negative field
 * index means there is no filter.
 */
#include "recordfilter.h"

#include "dialect.h"
#include "error.h"

#include <QDate>
#include <QRegularExpression>

namespace belvira {

std::optional<RecordFilter::Parts> RecordFilter::parse(const QString &expression)
{
    // A word name, "=", then the rest with spaces trimmed: " Ad = 'O''Neil' " gives Ad and
    // 'O''Neil', which is unquoted below.
    static const QRegularExpression shape(QStringLiteral(R"(^\s*(\w+)\s*=\s*(.*?)\s*$)"));
    // Blank text means no filter rather than an error.
    if (expression.trimmed().isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch m = shape.match(expression);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("Geçersiz süzgeç: %1").arg(expression));
    QString text = m.captured(2);
    // Quotes are stripped only when both ends have one, and doubled quotes inside become single; a
    // lone "'" stays as it is.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return Parts { m.captured(1), text };
}

void RecordFilter::set(const QString &text, int field, const QVariant &value)
{
    m_text = text;
    m_field = field;
    m_value = value;
}

bool RecordFilter::matches(const QVector<FieldDef> &fields, const QVector<QVariant> &values) const
{
    if (m_field < 0)
        return true;
    const FieldDef &field = fields[m_field];
    const QVariant &v = values[m_field];
    // A null filter value matches only null fields, and a non-null one never matches a null field.
    if (m_value.isNull())
        return v.isNull();
    if (v.isNull())
        return false;
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return turkishFold(v.toString()) == turkishFold(m_value.toString());
    case FieldType::Integer:
        return v.toLongLong() == m_value.toLongLong();
    case FieldType::Float:
        return v.toDouble() == m_value.toDouble();
    case FieldType::Date:
        return v.toDate() == m_value.toDate();
    }
    return false;
}

QString RecordFilter::condition(
    const QVector<FieldDef> &fields, const Dialect &dialect, QVariantMap &params) const
{
    if (m_field < 0)
        return {};
    const FieldDef &field = fields[m_field];
    if (m_value.isNull())
        return field.name + QStringLiteral(" IS NULL");
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        // The dialect folds both the value and the column, so the server selects the rows
        // matches() accepts.
        params.insert(QStringLiteral("w_filter"), dialect.foldedEqualValue(m_value.toString()));
        return dialect.foldedEqualCondition(field.name, QStringLiteral("w_filter"));
    case FieldType::Date:
        params.insert(QStringLiteral("w_filter"), dialect.dateToStore(m_value.toDate()));
        break;
    case FieldType::Integer:
    case FieldType::Float:
        params.insert(QStringLiteral("w_filter"), m_value);
        break;
    }
    // Dates, integers and floats share plain equality on the one parameter name w_filter, which
    // replaces any value of that name already in params.
    return field.name + QStringLiteral(" = :w_filter");
}

} // namespace belvira
