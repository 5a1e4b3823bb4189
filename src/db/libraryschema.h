#pragma once

#include "field.h"

#include <QStringList>

namespace belvira {

/**
 * The tables of Data.mdb, columns in their declared order: the five book and member tables,
 * then Ayirtma (requests and holds; added later, see TableDef::addedLater).
 */
QVector<TableDef> libraryTables();

/** The eleven columns of a book record, in the order they are always copied. */
QStringList bookColumns();

/** Folded-text indexes that keep the book and member searches fast. */
QStringList libraryIndexes(const class Dialect &dialect);

} // namespace belvira
