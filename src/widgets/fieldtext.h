#pragma once

#include "field.h"

#include <QString>
#include <QVariant>

namespace belvira {

/**
 * The text a grid cell, a data label or a data-bound edit shows for a value: empty for null,
 * dates as dd.MM.yyyy, numbers in the default locale without group separators.
 */
QString fieldDisplayText(FieldType type, const QVariant &value);

/** The result of reading typed text as a value of a field. */
struct ParsedFieldText
{
    enum class Status {
        Value, ///< value holds what to store (null for an empty text)
        Incomplete, ///< a start that may still become valid ("-", "12.03.")
        Invalid ///< can never be a value of this type ("12a")
    };
    Status status = Status::Value;
    QVariant value;
};

/**
 * Reads typed text as a value for a field of the given type. Integers are handed on as
 * 64-bit so that the dataset, not the editor, decides what is out of range.
 */
ParsedFieldText parseFieldText(FieldType type, const QString &text);

} // namespace belvira
