// CSV lists in and out: a file of members and one of books (Turkish letters, UTF-8 with
// mark, semicolons, some quoted fields) read, checked and imported in one transaction, and
// the imported book list written out again. Sizes: the arguments, default 10,000 rows (the
// import should stay under 2 s there).
#include "benchutil.h"
#include "csvformat.h"
#include "csvimport.h"
#include "datasetmodel.h"
#include "librarydata.h"
#include "listexport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

using namespace belvira;
using namespace belvira::bench;

namespace {
// Both lists are cycled with i modulo their size, so row i of either file gets entry i % 5.
const QStringList kNames = { QStringLiteral("Ayşe Işık"), QStringLiteral("Ömer Çağlar"),
    QStringLiteral("Şule Güneş"), QStringLiteral("İsmail Öztürk"), QStringLiteral("Gül Ünal") };
// One title holds a semicolon and one holds double quotes, so those rows need quoted fields in the
// written file.
const QStringList kTitles = { QStringLiteral("Çalıkuşu"), QStringLiteral("Kuyucaklı Yusuf"),
    QStringLiteral("İnce Memed; Cilt 1"), QStringLiteral("Saatleri Ayarlama Enstitüsü"),
    QStringLiteral("\"Aşk\" Öyküleri") };

QByteArray membersFile(int rows)
{
    // Header row first; with rows = 3 the table has four rows, members 1 to 3.
    QVector<QStringList> table
        = { { QStringLiteral("Üye No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Adresi") } };
    for (int i = 1; i <= rows; ++i) {
        table.append({ QString::number(i), kNames.at(i % kNames.size()),
            QStringLiteral("Atatürk Cad. No %1, Çankaya").arg(i) });
    }
    return csv::write(table);
}

QByteArray booksFile(int rows)
{
    QVector<QStringList> table
        = { { QStringLiteral("D.baş No"), QStringLiteral("Kitabın Adı"), QStringLiteral("Yazarı"),
            QStringLiteral("Türü"), QStringLiteral("Adet"), QStringLiteral("Sayfası") } };
    for (int i = 1; i <= rows; ++i) {
        // Page counts run from 100 to 499: row 450 gets 150.
        table.append(
            { QString::number(i), kTitles.at(i % kTitles.size()), kNames.at(i % kNames.size()),
                QStringLiteral("Roman"), QStringLiteral("1"), QString::number(100 + i % 400) });
    }
    return csv::write(table);
}

void measure(const QString &what, const ImportTarget &target, const QByteArray &file, int rows)
{
    // A fresh temporary library per call, so each import lands in an empty database that is
    // removed on return.
    QTemporaryDir dir;
    LibraryData data(dir.path());
    CsvImport import(data.connection(), target);
    // The read time covers loading and checking. The write time is taken separately, with a
    // progress callback that does nothing but return true.
    const double readMs = timeMs([&] {
        import.load(file);
        import.validate();
    });
    int written = 0;
    const double writeMs = timeMs([&] { written = import.run([](int, int) { return true; }); });
    report(QStringLiteral("%1: read and check %2 rows").arg(what).arg(rows), readMs, "ms");
    // Reports the count that run returned, not the number of rows read.
    report(QStringLiteral("%1: import %2 rows").arg(what).arg(written), writeMs, "ms");
    report(
        QStringLiteral("%1: whole import of %2 rows").arg(what).arg(rows), readMs + writeMs, "ms");
    // Only the book list is written back out; the members import stops here.
    if (target.table != QStringLiteral("Liste"))
        return;
    Dataset &list = data.query1();
    list.open();
    DatasetModel model;
    model.setDataset(&list);
    // Field names are paired with their column titles, and listRows takes model columns 0 to 3,
    // which are these four in this order.
    model.setColumns({ { QStringLiteral("DemirbasNo"), QStringLiteral("D.baş No") },
        { QStringLiteral("KitapAdi"), QStringLiteral("Kitabın Adı") },
        { QStringLiteral("Yazari"), QStringLiteral("Yazarı") },
        { QStringLiteral("Sayfa"), QStringLiteral("Sayfası") } });
    QByteArray out;
    const double exportMs = timeMs([&] { out = csv::write(listRows(model, { 0, 1, 2, 3 })); });
    report(QStringLiteral("%1: export %2 rows").arg(what).arg(list.recordCount()), exportMs, "ms");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // With no arguments the default here is 10,000 rows; if every argument is unusable, the sizes
    // still fall back to the 100,000 and 1,000,000 of sizesFromArguments.
    const QList<int> sizes = argc > 1 ? sizesFromArguments(argc, argv) : QList<int> { 10000 };
    for (int rows : sizes) {
        measure(QStringLiteral("members"), ImportTarget::members(), membersFile(rows), rows);
        measure(QStringLiteral("books"), ImportTarget::books(), booksFile(rows), rows);
    }
    return 0;
}
