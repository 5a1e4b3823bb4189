// The ISBN through CSV: read in checked and kept as ISBN-13, written out and read back.
#include "booklistpage.h"
#include "csvformat.h"
#include "csvimport.h"
#include "datasetmodel.h"
#include "librarydata.h"
#include "listexport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

namespace {
// Reads every book as "DemirbasNo|KitapAdi|ISBN", ordered by inventory number, so that two stores
// can be compared as plain lists. A NULL ISBN turns into an empty string through
// QVariant::toString, so NULL and empty compare equal.
QStringList rows(Connection &db)
{
    QStringList out;
    QSqlQuery q = db.query("SELECT DemirbasNo, KitapAdi, ISBN FROM Liste ORDER BY DemirbasNo");
    while (q.next())
        out.append(
            QStringList { q.value(0).toString(), q.value(1).toString(), q.value(2).toString() }
                .join('|'));
    return out;
}

// Joins each row error as "line: reason", so a test can check both the line of the file that
// failed and why it failed.
QStringList errorTexts(const CsvImport &import)
{
    QStringList out;
    for (const CsvImport::RowError &e : import.errors())
        out.append(QString("%1: %2").arg(e.line).arg(e.reason));
    return out;
}
} // namespace

class TestCsvIsbn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isbnsAreCheckedAndKeptAsIsbn13()
    {
        QTemporaryDir dir;
        LibraryData data(dir.path());
        CsvImport import(data.connection(), ImportTarget::books());
        import.load(QString("D.baş No;Kitabın Adı;ISBN\r\n"
                            "1;İnce Memed;978-975-07-1938-7\r\n"
                            "2;Çalıkuşu;975 08 0319 1\r\n"
                            "3;Numarasız;\r\n"
                            "4;Yanlış;9789750719388\r\n"
                            "5;Kısa;97897507\r\n")
                        .toUtf8());
        import.validate();
        const QStringList errors = errorTexts(import);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.at(0).startsWith("5: ") && errors.at(0).contains("kontrol hanesi"),
            qPrintable(errors.at(0)));
        QVERIFY2(errors.at(1).startsWith("6: ") && errors.at(1).contains("8 hane"),
            qPrintable(errors.at(1)));
        // Only the three good rows are imported. Inventory numbers come out padded, so "1" becomes
        // "0001", and ISBNs are stored as bare digits: the spaced ten-digit "975 08 0319 1" is
        // stored as 9789750803192, and the empty one stays empty.
        QCOMPARE(import.run(), 3);
        QCOMPARE(rows(data.connection()),
            (QStringList { "0001|İnce Memed|9789750719387", "0002|Çalıkuşu|9789750803192",
                "0003|Numarasız|" }));
    }

    // Writes the book list, as the page shows it, to CSV, imports it into a fresh store, and
    // expects the same rows there, including the book with a NULL ISBN.
    void bookListWrittenAndReadBackKeepsTheIsbns()
    {
        QTemporaryDir from;
        LibraryData source(from.path());
        source.connection().exec("INSERT INTO Liste (DemirbasNo, KitapAdi, ISBN) VALUES "
                                 "('0001', 'İnce Memed', '9789750719387'), "
                                 "('0002', 'Kitapsız ISBN', NULL), "
                                 "('0003', 'Çalıkuşu', '9789750803192')");
        Dataset &list = source.query1();
        list.open();
        DatasetModel model;
        model.setDataset(&list);
        model.setColumns(BookListPage::columns());
        // Every column index is passed, so listRows exports the page's full column set and the
        // last heading is ISBN.
        QList<int> all;
        for (int c = 0; c < BookListPage::ColumnCount; ++c)
            all.append(c);
        const QVector<QStringList> shown = listRows(model, all);
        QCOMPARE(shown.first().last(), QString("ISBN"));

        QTemporaryDir into;
        LibraryData target(into.path());
        CsvImport import(target.connection(), ImportTarget::books());
        import.load(csv::write(shown));
        // The first written row is the headings, and the import must recognise it as a header
        // rather than as a book.
        QVERIFY(import.hasHeader());
        import.validate();
        QCOMPARE(errorTexts(import), QStringList {});
        QCOMPARE(import.run(), 3);
        // Compared through rows(), so a NULL ISBN in the source matches either NULL or empty in
        // the target.
        QCOMPARE(rows(target.connection()), rows(source.connection()));
    }
};

QTEST_MAIN(TestCsvIsbn)
#include "test_csvisbn.moc"
