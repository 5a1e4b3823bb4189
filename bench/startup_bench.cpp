// Start-up: from the program's entry to a shown main window (offscreen), on an empty data
// folder (first start: Data.mdb created) and on one holding 100,000 books.
#include "application.h"
#include "benchutil.h"
#include "catalogue.h"
#include "librarydata.h"
#include "mainwindow.h"
#include "program.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace belvira::bench;

namespace {
double startToShown(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    auto window = Program::start(folder);
    if (!window || !QTest::qWaitForWindowExposed(window.get()))
        qFatal("the main window did not show");
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    window->hide();
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer process;
    process.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    report(QStringLiteral("application object ready"), double(process.nsecsElapsed()) / 1e6, "ms");

    QTemporaryDir empty;
    report(QStringLiteral("first start on an empty folder, to shown window"),
        startToShown(empty.path()), "ms");

    for (int books : sizesFromArguments(argc, argv)) {
        QTemporaryDir dir;
        {
            LibraryData data(dir.path());
            generateCatalogue(data.connection(), { books, 500, 1000, 5000 });
        }
        report(QStringLiteral("start with %1 books, to shown window").arg(books),
            startToShown(dir.path()), "ms");
    }
    report(QStringLiteral("peak resident memory"), peakResidentMb(), "MB");
    return 0;
}
