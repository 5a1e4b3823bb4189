#pragma once

#include <QString>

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

} // namespace belvira::bench
