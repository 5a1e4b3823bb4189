// The statistics page over many reading records: opening it (the three queries reopened, the
// readers' counts shown with their chart; unchanged rows are taken back, changed ones read), a new
// lower limit typed into each count page, and one member's readings chosen by number. Reading
// counts: the arguments, or 200,000.
#include "benchutil.h"
#include "catalogue.h"
#include "librarydata.h"
#include "readingchart.h"
#include "statisticspage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <ctime>

using namespace belvira;
using namespace belvira::bench;
using namespace Qt::StringLiterals;

namespace {

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

/**
 * Runs f and then lets the page lay itself out and paint, as the user would wait for; reports
 * the wall time and, since the benchmark machines are shared, the CPU time of this thread.
 */
template<typename F>
void measure(QWidget &page, const QString &name, F &&f)
{
    const double cpuBefore = threadCpuMs();
    const double wall = timeMs([&] {
        f();
        page.repaint();
        QApplication::processEvents();
    });
    report(name, wall, "ms");
    report(QStringLiteral("  cpu"), threadCpuMs() - cpuBefore, "ms");
}

QList<int> readingCounts(int argc, char **argv)
{
    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        bool ok = false;
        const int n = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (ok && n > 0)
            counts.append(n);
    }
    return counts.isEmpty() ? QList<int> { 200000 } : counts;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (int readings : readingCounts(argc, argv)) {
        QTemporaryDir dir;
        {
            LibraryData data(dir.path());
            generateCatalogue(data.connection(), { 10000, 1000, 0, readings });
        }
        LibraryData data(dir.path());
        data.openShared();
        StatisticsPage page(data);
        page.resize(1200, 700);
        page.show();
        QApplication::processEvents();
        const QString size = QStringLiteral(" (%1 readings)").arg(readings);

        const auto addReading = [&] {
            data.connection().exec(QStringLiteral("INSERT INTO OkumaSayisi (OgrenciNo, "
                                                  "OgrenciAdi, KitapAdi) VALUES (1, 'A', 'B')"));
        };
        addReading();
        measure(page, u"QOkuma read again after a change"_s + size,
            [&] { LibraryData::reopen(data.qOkuma()); });
        addReading();
        measure(page, u"QSayi1 read again after a change"_s + size,
            [&] { LibraryData::reopen(data.qSayi1()); });
        measure(
            page, u"QOkuma reopened alone"_s + size, [&] { LibraryData::reopen(data.qOkuma()); });
        measure(
            page, u"QSayi1 reopened alone"_s + size, [&] { LibraryData::reopen(data.qSayi1()); });
        measure(
            page, u"QSayi3 reopened alone"_s + size, [&] { LibraryData::reopen(data.qSayi3()); });

        for (const char *pass : { "open the page", "open the page again" }) {
            measure(
                page, QString::fromLatin1(pass) + u": activate + readers with chart"_s + size, [&] {
                    page.activate();
                    page.Button3Click();
                });
        }
        // A reading written behind the page's back (another program on the same file, say):
        // the first reopen reads every row again, the second takes them back.
        addReading();
        measure(page, u"open the page after a new reading"_s + size, [&] {
            page.activate();
            page.Button3Click();
        });
        auto *readersLimit = page.findChild<QLineEdit *>(QStringLiteral("Edit6"));
        measure(page, u"readers limit 200"_s + size,
            [&] { readersLimit->setText(QStringLiteral("200")); });
        measure(page, u"readers limit cleared"_s + size, [&] { readersLimit->clear(); });

        measure(page, u"books page with chart"_s + size, [&] { page.Button5Click(); });
        auto *booksLimit = page.findChild<QLineEdit *>(QStringLiteral("Edit8"));
        measure(page, u"books limit 2"_s + size, [&] { booksLimit->setText(QStringLiteral("2")); });
        measure(page, u"books limit cleared"_s + size, [&] { booksLimit->clear(); });

        page.Button9Click();
        auto *number = page.findChild<QLineEdit *>(QStringLiteral("Edit9"));
        measure(
            page, u"one member by number"_s + size, [&] { number->setText(QStringLiteral("17")); });
        const auto *count = page.findChild<QLabel *>(QStringLiteral("Label47"));
        report(u"  readings of member 17"_s, count->text().toDouble(), "");
        report(u"peak resident memory"_s, peakResidentMb(), "MB");
    }
    return 0;
}
