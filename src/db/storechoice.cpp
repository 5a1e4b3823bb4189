/*
 * Keeps one process-wide store choice in a function-local static, which starts as the default file
 * store. chooseStore() must run before Connection::openStore() for a server to be used; otherwise
 * openStore opens the SQLite file at path.
 */
#include "connection.h"

namespace belvira {

namespace {
StoreAddress &storeChoice()
{
    static StoreAddress address;
    return address;
}
} // namespace

void chooseStore(const StoreAddress &address)
{
    storeChoice() = address;
}

const StoreAddress &chosenStore()
{
    return storeChoice();
}

void Connection::openStore(const QString &path, const QVector<TableDef> &schema, OpenMode mode)
{
    if (chosenStore().isServer()) {
        m_buildWhole = false;
        openServer(chosenStore(), schema, mode);
    } else {
        openSqlite(path, schema, mode);
    }
}

} // namespace belvira
