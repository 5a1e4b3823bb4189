#pragma once

#include "bookdetails.h"
#include "catalogueserver.h"

#include <QMetaType>
#include <QStringList>
#include <atomic>

namespace belvira {

/** What asking the catalogues for one ISBN came to. */
struct LookupResult
{
    enum class Status {
        Found, ///< details holds the first record found
        NotFound, ///< every server that answered knows no such ISBN
        Unreachable, ///< no server could be reached (no network, server down or too slow)
        Unreadable, ///< a server answered with something that is not a record we can read
        Refused, ///< a server answered with an error of its own (e.g. unknown database)
        Cancelled
    };
    Status status = Status::NotFound;
    BookDetails details;
    QString server; ///< the name of the server that gave the record
    /** One Turkish line per server that could not be asked, with the reason. */
    QStringList problems;

    /** The teacher's message for every status but Found and Cancelled. */
    QString message(const QString &isbn13) const;
};

/**
 * Asks catalogue servers for a book by its ISBN through YAZ (Z39.50 and SRU), one server after
 * the other until one has the book. Each record is read by YAZ's MARC handling and turned into
 * UTF-8 MARCXML (MARC-8 records included), then read by MarcRecord. Blocking: run it off the
 * GUI thread (IsbnLookupTask). cancel is looked at between the steps; every network wait is
 * bounded by timeoutSeconds.
 */
class CatalogueLookup
{
public:
    static LookupResult run(const QString &isbn13, const QVector<CatalogueServer> &servers,
        const std::atomic_bool *cancel = nullptr, int timeoutSeconds = 15);
};

} // namespace belvira

Q_DECLARE_METATYPE(belvira::LookupResult)
