#include "serverstores.h"

#include "connection.h"
#include "error.h"
#include "libraryschema.h"
#include "serverprobe.h"
#include "userstoreschema.h"

#include <QDir>
#include <QFileInfo>

namespace belvira {

using namespace Qt::StringLiterals;

ServerStores openServerStores(const StoreAddress &address)
{
    // The server is asked first, so that a wrong address or password is told as such.
    probeServer(address);
    ServerStores stores;
    stores.library = std::make_unique<Connection>();
    stores.library->openServer(address, libraryTables());
    // The users' tables are made by the copy from the ones it copies.
    stores.users = std::make_unique<Connection>();
    stores.users->openServer(address, {});
    return stores;
}

QString moveCountsText(const FolderMoveResult &result)
{
    QStringList lines;
    auto add = [&lines](const QString &heading, const QVector<TableCopyCount> &counts) {
        if (counts.isEmpty())
            return;
        lines.append(heading);
        for (const TableCopyCount &c : counts) {
            lines.append(u"  %1: %2 kayıt; sunucuda önce %3, sonra %4"_s.arg(c.table)
                             .arg(c.source)
                             .arg(c.targetBefore)
                             .arg(c.targetAfter));
        }
    };
    add(u"Kitaplık (Data.mdb):"_s, result.library);
    add(u"Kullanıcılar (User.dat):"_s, result.users);
    if (!result.leftOut.isEmpty()) {
        lines.append(u"Aktarılmayan tablolar (User.dat içinde, Belvira'nın değil): %1"_s.arg(
            result.leftOut.join(u", "_s)));
    }
    return lines.join(u'\n');
}

FolderMoveResult moveDataFolder(const QString &dataFolder, Connection &libraryTarget,
    Connection &usersTarget, const CopyProgress &progress)
{
    const QDir folder(dataFolder);
    const QString libraryPath = folder.filePath(u"Data.mdb"_s);
    const QString usersPath = folder.filePath(u"User.dat"_s);
    if (!QFileInfo::exists(libraryPath))
        throw DbError(
            u"Aktarılacak kitaplık bulunamadı: %1"_s.arg(QDir::toNativeSeparators(libraryPath)),
            DbError::Kind::Refused);

    Connection library;
    library.openSqlite(libraryPath, libraryTables(), Connection::OpenMode::ReadOnly);
    QVector<StoreCopy> stores { { &library, &libraryTarget, libraryTables() } };
    FolderMoveResult result;

    // The users' tables carry the names the access control was set up with; they are
    // recognised by their columns.
    Connection users;
    const bool withUsers = QFileInfo::exists(usersPath);
    if (withUsers) {
        users.openSqlite(usersPath, {}, Connection::OpenMode::ReadOnly);
        // Only the program's own tables go: any other table would make the server's
        // database another program's (see Connection::openServer()).
        QVector<TableDef> tables;
        for (const TableDef &table : describeStoreTables(users, userStoreTables())) {
            if (isProgramTable(table.name))
                tables.append(table);
            else
                result.leftOut.append(table.name);
        }
        stores.append({ &users, &usersTarget, tables });
    }

    const QVector<TableCopyCount> counts = copyStores(stores, progress);
    const int libraryTableCount = int(stores.first().tables.size());
    result.library = counts.mid(0, libraryTableCount);
    result.users = counts.mid(libraryTableCount);
    return result;
}

} // namespace belvira
