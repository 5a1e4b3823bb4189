// Emptying the book list from the settings window's "Tablo Sil" tab: every row Query1 holds
// is deleted in one transaction (one statement when the list holds the whole table, else one
// per row with the progress bar repainted between batches). Measured on the purger alone,
// row by row, and through the window (question answered Yes), at each catalogue size given
// (default 100,000 books).
#include "benchutil.h"
#include "catalogue.h"
#include "datasetpurger.h"
#include "dialogs.h"
#include "librarydata.h"
#include "settingswindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

using namespace belvira;
using namespace belvira::bench;

namespace {

/** Answers every question with Yes and shows nothing. */
class YesDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton message(
        QWidget *, const QString &, const QString &, Icon, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Yes;
    }
    bool inputText(QWidget *, const QString &, const QString &, QString *, bool) override
    {
        return false;
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    void beep() override { }
};

void fill(const QString &folder, int books)
{
    LibraryData data(folder);
    const double ms = timeMs([&] { generateCatalogue(data.connection(), { books }); });
    report(QStringLiteral("generate %1 books").arg(books), ms, "ms");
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

    const QList<int> sizes = argc > 1 ? sizesFromArguments(argc, argv) : QList<int> { 100000 };
    for (int books : sizes) {
        {
            QTemporaryDir dir;
            fill(dir.path(), books);
            LibraryData data(dir.path());
            data.query1().open();
            int reports = 0;
            const double ms = timeMs(
                [&] { DatasetPurger::purge(data.query1(), [&](int, int) { ++reports; }); });
            report(QStringLiteral("purge Query1 (%1 books), purger alone").arg(books), ms, "ms");
            report(QStringLiteral("progress reports"), reports, "");
        }
        {
            // A book added after the list was read must stay, so the rows go one by one.
            QTemporaryDir dir;
            fill(dir.path(), books);
            LibraryData data(dir.path());
            data.query1().open();
            data.connection().exec(
                QStringLiteral("INSERT INTO Liste (DemirbasNo) VALUES ('YENI')"));
            const double ms = timeMs([&] { DatasetPurger::purge(data.query1()); });
            report(QStringLiteral("purge Query1 (%1 books), row by row").arg(books), ms, "ms");
        }
        {
            QTemporaryDir dir;
            fill(dir.path(), books);
            LibraryData data(dir.path());
            data.query1().open();
            SettingsWindow window(dir.path());
            window.setPurgeDatasets(
                { &data.query1(), &data.qUye(), &data.qOdunc(), &data.qZayi(), &data.qOkuma() });
            window.show();
            window.findChild<QCheckBox *>(QStringLiteral("purgeBooksBox"))->setChecked(true);
            auto *purge = window.findChild<QPushButton *>(QStringLiteral("BitBtn3"));
            const double ms = timeMs([&] { purge->click(); });
            report(QStringLiteral("purge Query1 (%1 books) through the settings window").arg(books),
                ms, "ms");
            report(QStringLiteral("rows left in Liste"),
                data.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Liste")).toInt(), "");
        }
    }
    setDialogs(nullptr);
    return 0;
}
