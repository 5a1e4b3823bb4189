// Backup and repair of a full library: 100,000 books (default; other sizes as arguments),
// 10,000 of them on loan, 200,000 reading records. Measured through the windows, with the
// repair's pauses set to zero so that only the real work counts: the backup window copying
// Data.mdb (online snapshot), the repair window compacting it and putting the copy in place,
// and, for comparison, the snapshot copy and the compaction alone.
#include "backupwindow.h"
#include "benchutil.h"
#include "catalogue.h"
#include "databasefile.h"
#include "databaserepair.h"
#include "dialogs.h"
#include "librarydata.h"
#include "repairwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <ctime>

using namespace belvira;
using namespace belvira::bench;

namespace {

/** Answers every box with its first button and shows nothing. */
class SilentDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton message(QWidget *, const QString &, const QString &text, Icon,
        QMessageBox::StandardButtons) override
    {
        last = text;
        return QMessageBox::Ok;
    }
    bool inputText(QWidget *, const QString &, const QString &, QString *, bool) override
    {
        return false;
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    void beep() override { }
    QString last;
};

/** Wall and processor time of f, reported as one line; the processor time is the work
 * itself, which a machine shared with other jobs stretches in wall time. */
template<typename F>
void measure(const QString &name, F &&f)
{
    const std::clock_t start = std::clock();
    const double wall = timeMs(f);
    const double cpu = double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
    report(name + QStringLiteral(" (wall)"), wall, "ms");
    report(name + QStringLiteral(" (processor)"), cpu, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    SilentDialogs silent;
    setDialogs(&silent);

    const QList<int> sizes = argc > 1 ? sizesFromArguments(argc, argv) : QList<int> { 100000 };
    for (int books : sizes) {
        QTemporaryDir dir;
        const QString database = QDir(dir.path()).filePath(QStringLiteral("Data.mdb"));
        {
            LibraryData data(dir.path());
            generateCatalogue(data.connection(), { books, books / 50, books / 10, books * 2 });
            // Some deleted rows, as a real library collects them, so compaction has work.
            data.connection().exec(QStringLiteral("DELETE FROM OkumaSayisi WHERE rowid % 4 = 0"));
        }
        report(QStringLiteral("Data.mdb (%1 books)").arg(books),
            double(QFileInfo(database).size()) / 1048576.0, "MB");

        {
            // The program keeps the database open while it is backed up.
            LibraryData open(dir.path());
            BackupWindow window(dir.path());
            window.setLocation(dir.path());
            window.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->setChecked(false);
            auto button = window.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
            for (int run = 1; run <= 2; ++run)
                measure(QStringLiteral("backup window, Data.mdb, run %1").arg(run),
                    [&] { button->click(); });
            report(QStringLiteral("  said: ") + silent.last, 0, "");
            const QString copy = QDir(dir.path()).filePath(QStringLiteral("Yedek/kopya.mdb"));
            measure(
                QStringLiteral("snapshot copy alone"), [&] { databasefile::copy(database, copy); });
        }

        const QString compacted = QDir(dir.path()).filePath(QStringLiteral("c.mdb"));
        measure(QStringLiteral("compaction alone (VACUUM INTO)"),
            [&] { databasefile::compact(database, compacted); });
        measure(QStringLiteral("integrity check alone"), [&] { databasefile::check(compacted); });
        measure(QStringLiteral("structure check alone"),
            [&] { databasefile::check(compacted, databasefile::Depth::Structure); });
        measure(QStringLiteral("row counts alone"), [&] { databasefile::rowCounts(compacted); });

        RepairWindow repair(dir.path());
        repair.setPauseMs(0);
        repair.show();
        const qint64 before = QFileInfo(database).size();
        measure(QStringLiteral("repair window, compact + check + swap"),
            [&] { repair.findChild<QPushButton *>(QStringLiteral("Button1"))->click(); });
        report(QStringLiteral("  size before / after"), double(before) / 1048576.0, "MB");
        report(QStringLiteral("  after"), double(QFileInfo(database).size()) / 1048576.0, "MB");
    }
    return 0;
}
