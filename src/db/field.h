#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace belvira {

enum class FieldType { Text, Integer, Float, Date, Memo };

/** One column as the program knows it: its name, kind and, for text, its maximum length. */
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; ///< maximum characters for Text; 0 means unbounded
    bool calculated = false;
    bool primaryKey = false; ///< the table's key: not null and unique
    bool notNull = false;
    /// A column later versions added: a store that lacks it gets it when it is opened for writing.
    bool addedLater = false;
    /**
     * Every store holds the column's values to its kind (a whole number, a valid day, text of
     * at most size characters) and to allowedValues: a value one store refuses, the other
     * refuses too. A strict key is always given, never filled in by the store.
     */
    bool strict = false;
    QStringList allowedValues {}; ///< the only values the column takes (empty: any)
};

/** A table of the store: its name and its columns in declaration order. */
struct TableDef
{
    QString name;
    QVector<FieldDef> fields;
    /**
     * A table a later version added: a store that lacks it is still whole, and gets it the
     * first time it is opened for writing.
     */
    bool addedLater = false;

    const FieldDef *field(const QString &fieldName) const
    {
        for (const FieldDef &f : fields) {
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &f;
        }
        return nullptr;
    }
};

} // namespace belvira
