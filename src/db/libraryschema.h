#pragma once

#include "field.h"

#include <QStringList>

namespace belvira {

/**
 * The tables of Data.mdb, columns in their declared order: the five book and member tables,
 * then Ayirtma (requests and holds; added later, see TableDef::addedLater).
 */
QVector<TableDef> libraryTables();

/**
 * The states a row of Ayirtma may be in (its Durum), in the order of the holds' states:
 * requested, held, ready, ended.
 */
const QStringList &holdStateTexts();

/**
 * The columns of a book record, in the order they are always copied: the eleven of the first
 * stores, then the ISBN.
 */
QStringList bookColumns();

/** Folded-text indexes that keep the book and member searches fast. */
QStringList libraryIndexes(const class Dialect &dialect);

} // namespace belvira
