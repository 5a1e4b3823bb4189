// The move of a class's files to another store: every row of Data.mdb (100,000 books, or the
// sizes given, with members, loans and readings) copied by copyStores into an empty store in
// one transaction. Goal: 100,000 books in under 10 s on a local server. The target here is an
// SQLite file; openServerStores() gives a server's stores once Connection opens them.
#include "benchutil.h"
#include "catalogue.h"
#include "connection.h"
#include "libraryschema.h"
#include "storecopy.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace belvira;
using namespace belvira::bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<int> sizes = argc > 1 ? sizesFromArguments(argc, argv) : QList<int> { 100000 };
    for (int books : sizes) {
        QTemporaryDir dir;
        Connection source;
        source.openSqlite(dir.filePath(QStringLiteral("Data.mdb")), libraryTables());
        generateCatalogue(source, { books, books / 10, books / 10, books });
        // The target: an SQLite file, or a fresh database on BELVIRA_BENCH_SERVER.
        BenchStore store;
        Connection target;
        target.openStore(dir.filePath(QStringLiteral("hedef.db")), libraryTables());
        int reports = 0;
        const double ms = timeMs([&] {
            copyStores({ { &source, &target, libraryTables() } }, [&](qint64, qint64) {
                ++reports;
                return true;
            });
        });
        report(QStringLiteral("copy Data.mdb to an empty %1 store (%2 books)")
                   .arg(store.name())
                   .arg(books),
            ms, "ms");
        report(QStringLiteral("progress reports"), reports, "");
    }
    return 0;
}
