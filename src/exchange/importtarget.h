#pragma once

#include "field.h"

#include <QStringList>
#include <QVector>

namespace belvira {

/** One column an import can fill: the store's column, its Turkish name, the headers it takes. */
struct ImportColumn
{
    FieldDef field;
    QString label; ///< as the lists title it, for the mapping and the error texts
    QStringList headers; ///< header texts that name it in a file (compared loosely)
};

/**
 * The table an import fills: books (Liste) or members (Uyeler). The key column must be given
 * and unique against the file and the store; keyTables are where a key already in use stands.
 */
struct ImportTarget
{
    QString table;
    QVector<ImportColumn> columns; ///< in the order a file without headers gives them
    QString keyField;
    QStringList keyTables;
    /** Inventory numbers are filled with zeros to four characters, as the book editor does. */
    bool zeroFillKey = false;

    int keyColumn() const;

    /** The eleven book columns in the book list's order. */
    static ImportTarget books();
    /** Member number, name, address and note. */
    static ImportTarget members();
};

} // namespace belvira
