#pragma once

#include "catalogueserver.h"

namespace belvira {

/** What the book editor's "Bilgileri getir" works with, as the settings window keeps it. */
struct IsbnLookupSettings
{
    QVector<CatalogueServer> servers = CatalogueServer::defaults();
    /** A scanned (or typed and entered) ISBN is looked up at once, as for a pile of books. */
    bool fetchAfterScan = false;
};

} // namespace belvira
