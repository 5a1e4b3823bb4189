#pragma once

#include "field.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <optional>

namespace belvira {

class Dialect;

/**
 * A dataset's record filter "Field = value": the text as set, the field it names and the value
 * it wants, and how a row read whole or the store (for a list read a window at a time) is asked
 * for the rows it lets through. Text matches without regard to letter case, the Turkish way.
 */
class RecordFilter
{
public:
    /** The field's name and the value's text (quotes taken off) of "Field = value". */
    struct Parts
    {
        QString field;
        QString value;
    };
    /** Splits a filter text; null for a blank one. Throws DbError when it has another shape. */
    static std::optional<Parts> parse(const QString &expression);

    /** Keeps text as the filter, wanting value in field (-1: every row passes). */
    void set(const QString &text, int field, const QVariant &value);
    QString text() const { return m_text; }

    /** True when the row with these values passes (fields: the dataset's, in its order). */
    bool matches(const QVector<FieldDef> &fields, const QVector<QVariant> &values) const;
    /**
     * The filter as a condition of the store, with its parameter added to params; empty when
     * every row passes.
     */
    QString condition(
        const QVector<FieldDef> &fields, const Dialect &dialect, QVariantMap &params) const;

private:
    QString m_text;
    int m_field = -1;
    QVariant m_value;
};

} // namespace belvira
