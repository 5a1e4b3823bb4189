// Opening the book list: read Liste into the shared query, sort it on the client by title
// and locate a partial key, at each catalogue size given (default 100,000 and 1,000,000).
#include "benchutil.h"
#include "catalogue.h"
#include "librarydata.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>

using namespace belvira;
using namespace belvira::bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (int books : sizesFromArguments(argc, argv)) {
        QTemporaryDir dir;
        {
            LibraryData data(dir.path());
            const double genMs = timeMs([&] { generateCatalogue(data.connection(), { books }); });
            report(QStringLiteral("generate %1 books").arg(books), genMs, "ms");
        }
        const double before = residentMb();
        LibraryData data(dir.path());
        Dataset &books1 = data.query1();
        const double openMs = timeMs([&] { books1.open(); });
        const double afterOpen = residentMb();
        report(QStringLiteral("open Query1 (%1 books)").arg(books), openMs, "ms");
        report(QStringLiteral("memory held by the open list (%1 books)").arg(books),
            afterOpen - before, "MB");
        // Reading again, the best of five: a parameter the SQL does not use makes each open a
        // fresh read rather than a reuse of the rows kept by close().
        double bestMs = openMs;
        for (int round = 1; round <= 5; ++round) {
            books1.close();
            QCoreApplication::processEvents(); // the kept rows are released here
            books1.setParam(QStringLiteral("round"), round);
            bestMs = std::min(bestMs, timeMs([&] { books1.open(); }));
        }
        books1.clearParams();
        report(
            QStringLiteral("open Query1 again, best of five (%1 books)").arg(books), bestMs, "ms");
        const double sortMs = timeMs([&] { books1.setSort(QStringLiteral("KitapAdi ASC")); });
        report(QStringLiteral("sort by KitapAdi (%1 books)").arg(books), sortMs, "ms");
        const double locateMs = timeMs([&] {
            books1.last();
            books1.locate(QStringLiteral("KitapAdi"), QStringLiteral("Yıldız Ş"), true);
        });
        report(QStringLiteral("locate partial key (%1 books)").arg(books), locateMs, "ms");
        report(QStringLiteral("peak resident memory so far"), peakResidentMb(), "MB");
    }
    return 0;
}
