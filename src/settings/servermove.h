#pragma once

#include "serverstores.h"

#include <functional>

class QWidget;

namespace belvira {

/**
 * "Sunucuya aktar": copies this computer's Data.mdb and User.dat into an empty database on a
 * PostgreSQL server, after a question, under a progress dialog that can stop it, and ends
 * with the counts of every table before and after (or the reason nothing was written).
 */
class ServerMove
{
public:
    /** Where the server's stores come from (openServerStores unless told otherwise). */
    using StoreOpener = std::function<ServerStores(const StoreAddress &)>;

    /**
     * Returns true when every row was copied. beforeMove (when given) first writes what the
     * program holds but has not written yet; false from it stops the move.
     */
    static bool run(QWidget *parent, const QString &dataFolder, const StoreAddress &server,
        const StoreOpener &open, const std::function<bool()> &beforeMove = {});
};

} // namespace belvira
