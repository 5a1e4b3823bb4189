#pragma once

#include <QString>
#include <QStringList>

namespace belvira {
class Connection;
}

namespace belvira::bench {

/** Sizes of a synthetic library. */
struct CatalogueSize
{
    int books = 100000;
    int members = 0;
    int loans = 0; ///< taken from the books: each loaned book leaves Liste
    int readings = 0; ///< OkumaSayisi rows
};

/**
 * Fills an empty Data.mdb with a reproducible Turkish catalogue: titles and authors built
 * from Turkish words and names (with ç, ğ, ı, İ, ö, ş, ü), inventory numbers 0001…, members,
 * loans and reading records. One transaction, one prepared statement per table.
 */
void generateCatalogue(Connection &connection, const CatalogueSize &size, unsigned seed = 42);

/**
 * What students type into the search of that catalogue, as sent: each word of its titles and
 * names cut after one to six letters, with and without Turkish letters and in capitals, and
 * two-word queries — several hundred different texts.
 */
QStringList catalogueQueries(unsigned seed = 7);

} // namespace belvira::bench
