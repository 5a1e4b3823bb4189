// The start page at a glance: its figures, the latest returns and the loans due soonest read
// from the store each time it is shown, on a catalogue of 100,000 books with 10,000 on loan
// and 200,000 reading records (or the book counts given; loans a tenth, readings twice).
// Goal: under 50 ms from the showing to the filled page, so a teacher never waits for it.
#include "benchutil.h"
#include "catalogue.h"
#include "librarydata.h"
#include "librarysummary.h"
#include "startpage.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>

using namespace belvira;
using namespace belvira::bench;

namespace {
void run(int books)
{
    QTemporaryDir dir;
    const int loans = books / 10;
    const int readings = books * 2;
    {
        LibraryData data(dir.path());
        generateCatalogue(data.connection(), { books, 1000, loans, readings });
    }
    LibraryData data(dir.path());
    data.openShared();
    const QString size
        = QStringLiteral("(%1 books, %2 loans, %3 readings)").arg(books).arg(loans).arg(readings);

    StartPage page(data);
    page.resize(824, 600);
    const double firstMs = timeMs([&] {
        page.show();
        QCoreApplication::processEvents();
    });
    report(QStringLiteral("first showing, counts and lists, painted %1").arg(size), firstMs, "ms");

    QList<double> shows;
    for (int i = 0; i < 5; ++i) {
        page.hide();
        QCoreApplication::processEvents();
        shows.append(timeMs([&] {
            page.show();
            QCoreApplication::processEvents();
        }));
    }
    report(QStringLiteral("showing again, best of five %1").arg(size),
        *std::min_element(shows.cbegin(), shows.cend()), "ms");
    report(QStringLiteral("showing again, worst of five %1").arg(size),
        *std::max_element(shows.cbegin(), shows.cend()), "ms");

    // The queries alone, to tell the store's share from the painting.
    const QDate today = QDate::currentDate();
    report(QStringLiteral("the five counts %1").arg(size),
        timeMs([&] { LibrarySummary::counts(data.connection(), today); }), "ms");
    report(QStringLiteral("latest five returns %1").arg(size),
        timeMs([&] { LibrarySummary::latestReturns(data.connection(), 5); }), "ms");
    report(QStringLiteral("five loans due soonest %1").arg(size),
        timeMs([&] { LibrarySummary::dueSoonest(data.connection(), 5); }), "ms");
    const QString shown = page.findChild<QLabel *>(QStringLiteral("StartBooksCount"))->text();
    if (shown != QString::number(books - loans))
        qFatal("the start page shows %s books", qPrintable(shown));
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (const int n = QByteArray(argv[i]).toInt(); n > 0)
            sizes.append(n);
    }
    for (int books : sizes.isEmpty() ? QList<int> { 100000 } : sizes)
        run(books);
    return 0;
}
