// Lending at the counter: the fourth-character book lookup, a lend and a return, each run
// through the lending page's own handlers with every question answered Yes, and opening the
// loans page, on a catalogue of 100,000 books of which 10,000 are on loan (or the sizes given).
// Goals: lookup, lend and return 50 ms each; opening the loans page 200 ms.
#include "benchutil.h"
#include "catalogue.h"
#include "dataset.h"
#include "dialogs.h"
#include "lendingpage.h"
#include "librarydata.h"
#include "loanspage.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

using namespace belvira;
using namespace belvira::bench;

namespace {
/** Answers every question with Yes and shows nothing, so only the work itself is timed. */
class YesDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton message(QWidget *, const QString &, const QString &, Icon,
        QMessageBox::StandardButtons buttons) override
    {
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    bool inputText(QWidget *, const QString &, const QString &, QString *, bool) override
    {
        return false;
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    void beep() override { }
};

QLineEdit *box(QWidget *page, const char *name)
{
    return page->findChild<QLineEdit *>(QLatin1String(name));
}

void run(int books)
{
    QTemporaryDir dir;
    BenchStore store;
    report(QStringLiteral("store: %1").arg(store.name()), books, "books");
    const int loans = books / 10;
    {
        LibraryData data(dir.path());
        generateCatalogue(data.connection(), { books, 1000, loans, 0 });
    }
    LibraryData data(dir.path());
    data.openShared();
    LendingPage lending(data);
    lending.setLoanPeriod([] { return std::optional<int>(15); });
    lending.activate();
    LoansPage loansPage(data);
    loansPage.resize(1200, 700);
    loansPage.show();
    QCoreApplication::processEvents();

    const QString size = QStringLiteral("(%1 books, %2 loans)").arg(books).arg(loans);
    QLineEdit *member = box(&lending, "Edit3");
    QLineEdit *lendBox = box(&lending, "Edit2");
    QLineEdit *returnBox = box(&lending, "Edit5");
    member->setText(QStringLiteral("12"));
    lending.SpeedButton1Click();

    // "9999" stands near the end of the shelf's inventory order, so the lookup walks most of it.
    lendBox->setText(QStringLiteral("999"));
    const double lookupMs = timeMs([&] { lendBox->setText(QStringLiteral("9999")); });
    report(QStringLiteral("fourth-character lookup %1").arg(size), lookupMs, "ms");
    lendBox->setText(QStringLiteral("zzz"));
    const double missMs = timeMs([&] { lendBox->setText(QStringLiteral("zzzz")); });
    report(QStringLiteral("fourth-character lookup, not found %1").arg(size), missMs, "ms");

    lendBox->setText(QStringLiteral("9999"));
    lending.updateIdleState();
    const double lendMs = timeMs([&] { lending.Button1Click(); });
    report(QStringLiteral("lend %1").arg(size), lendMs, "ms");
    if (data.qOdunc().recordCount() != loans + 1)
        qFatal("the lend did not happen");

    returnBox->setText(QStringLiteral("9999"));
    const double returnMs = timeMs([&] { lending.Button2Click(); });
    report(QStringLiteral("return %1").arg(size), returnMs, "ms");
    if (data.qOdunc().recordCount() != loans || data.qOkuma().recordCount() != 1)
        qFatal("the return did not happen");

    const double openMs = timeMs([&] {
        loansPage.activateFromMenu();
        QCoreApplication::processEvents(); // the grid repaints on the new rows
    });
    report(QStringLiteral("open the loans page %1").arg(size), openMs, "ms");
    report(QStringLiteral("peak resident memory so far"), peakResidentMb(), "MB");
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    YesDialogs yes;
    setDialogs(&yes);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (const int n = QByteArray(argv[i]).toInt(); n > 0)
            sizes.append(n);
    }
    for (int books : sizes.isEmpty() ? QList<int> { 100000 } : sizes)
        run(books);
    setDialogs(nullptr);
    return 0;
}
