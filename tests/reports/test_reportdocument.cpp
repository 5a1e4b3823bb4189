// The printed lists written as PDF and read back with pdftotext: what each prints, in which
// order, on how many pages, and where on the paper.
#include "circulation.h"
#include "clock.h"
#include "librarydata.h"
#include "pdftext.h"
#include "readingcounts.h"
#include "reportdocument.h"
#include "reportoutput.h"
#include "testdata.h"

#include <QFontDatabase>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using test::PdfText;
using test::PdfWord;

namespace {
const QString School = QStringLiteral("Yeşilvadi İlköğretim Okulu");
const QDate PrintDay(2026, 3, 14);

ReportDefinition definitionNamed(const QString &name)
{
    for (const ReportDefinition &d : reportdefs::all()) {
        if (d.name == name)
            return d;
    }
    qFatal("no report %s", qPrintable(name));
}
} // namespace

class TestReportDocument : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LibraryData> m_data;

    Connection &db() { return m_data->connection(); }
    QString pdfPath(const QString &name) const { return m_dir->filePath(name + ".pdf"); }

    void addBook(const QString &number, const QString &title, const QString &author = "Yazar")
    {
        QVariantMap book = test::fullBook(1);
        book["DemirbasNo"] = number;
        book["KitapAdi"] = title;
        book["Yazari"] = author;
        test::insertBook(db(), "Liste", book);
    }
    void addReading(const QString &member, const QString &title)
    {
        db().exec("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, Tarih) "
                  "VALUES (1, :m, :t, '2026-01-05')",
            { { "m", member }, { "t", title } });
    }
    void addLoan(int member, const QString &name, const QString &number, const QString &title,
        const QString &lent, const QString &due)
    {
        QVariantMap loan = test::fullBook(1);
        loan["DemirbasNo"] = number;
        loan["KitapAdi"] = title;
        loan["OgrenciNo"] = member;
        loan["OgrenciAdi"] = name;
        loan["ATarih"] = lent;
        loan["VTarih"] = due;
        test::insertBook(db(), "Odunc", loan);
    }

    ReportDocument document(const QString &report, Dataset &data, const QString &school = School,
        const QString &listLine = "8 / B Belvira Kitap Listesi")
    {
        if (!data.isActive())
            data.open();
        ReportDocument doc(definitionNamed(report), data);
        doc.setText("MemoOkul", school);
        doc.setText("MemoListe", listLine);
        doc.setPrintDate(PrintDay);
        return doc;
    }

private Q_SLOTS:
    void init()
    {
        setTodayProvider([] { return QDate(2026, 3, 14); });
        m_dir = std::make_unique<QTemporaryDir>();
        m_data = std::make_unique<LibraryData>(m_dir->path());
    }
    void cleanup()
    {
        m_data.reset();
        m_dir.reset();
        setTodayProvider({});
    }

    void bookListPrintsTitleCaptionsAndRowsInOrder()
    {
        addBook("0002", "Çalıkuşu", "Reşat Nuri Güntekin");
        addBook("0001", "Şeker Portakalı", "José Mauro");
        addBook("0003", "İnce Memed", "Yaşar Kemal");
        m_data->query1().open();
        m_data->query1().setSort("KitapAdi ASC");
        const PdfText pdf = PdfText::render(document("RKitap", m_data->query1()), pdfPath("k"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        const QStringList lines = pdf.lines(0);
        QCOMPARE(lines.value(0), School);
        QCOMPARE(lines.value(1), "8 / B Belvira Kitap Listesi");
        QCOMPARE(lines.value(2), "14.03.2026");
        QCOMPARE(lines.value(3), "D.baş No Kitap Adı Yazarı Türü");
        // The Turkish alphabet's order, as the window holds it: Ç after C, İ after I, Ş after S.
        QCOMPARE(lines.mid(4, 3),
            QStringList({ "0002 Çalıkuşu Reşat Nuri Güntekin Roman",
                "0003 İnce Memed Yaşar Kemal Roman", "0001 Şeker Portakalı José Mauro Roman" }));
        QCOMPARE(lines.value(7), "Sayfa: 1");
        QCOMPARE(lines.size(), 8);
    }

    void repeatedInventoryNumberIsLeftBlank()
    {
        addBook("0001", "Birinci Cilt");
        addBook("0001", "İkinci Cilt");
        addBook("0002", "Dede Korkut");
        addBook("0003", "Üçüncü");
        m_data->query1().open();
        // Sorted by title the two volumes are no longer neighbours: both print their number.
        m_data->query1().setSort("KitapAdi ASC");
        const ReportDocument byTitle = document("RKitap", m_data->query1());
        QCOMPARE(byTitle.cell(1, 1), "Dede Korkut");
        QCOMPARE(byTitle.cell(0, 0), "0001");
        QCOMPARE(byTitle.cell(2, 0), "0001");
        m_data->query1().setSort("DemirbasNo ASC");
        const ReportDocument doc = document("RKitap", m_data->query1());
        const PdfText pdf = PdfText::render(doc, pdfPath("tekrar"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.lines(0).mid(4, 4),
            QStringList({ "0001 Birinci Cilt Yazar Roman", "İkinci Cilt Yazar Roman",
                "0002 Dede Korkut Yazar Roman", "0003 Üçüncü Yazar Roman" }));
        QCOMPARE(pdf.count(0, "0001"), 1);
    }

    void longListBreaksIntoPagesFromTheBandHeights()
    {
        for (int n = 1; n <= 90; ++n)
            addBook(QString("%1").arg(n, 4, 10, QChar('0')), QString("Kitap %1").arg(n));
        const ReportDocument doc = document("RKitap", m_data->query1());
        // 279.4 - 15 - 10 printable, less the 27 mm title band and the 6 mm footer: 44 rows.
        QCOMPARE(doc.rowsPerPage(), 44);
        QCOMPARE(doc.pageCount(), 3);
        const PdfText pdf = PdfText::render(doc, pdfPath("uzun"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            const QStringList lines = pdf.lines(page);
            QCOMPARE(lines.value(1), "8 / B Belvira Kitap Listesi");
            QCOMPARE(lines.last(), QString("Sayfa: %1").arg(page + 1));
        }
        QCOMPARE(pdf.lines(0).value(4), "0001 Kitap 1 Yazar Roman");
        QCOMPARE(pdf.lines(0).value(47), "0044 Kitap 44 Yazar Roman");
        QCOMPARE(pdf.lines(1).value(4), "0045 Kitap 45 Yazar Roman");
        QCOMPARE(pdf.lines(2).value(4), "0089 Kitap 89 Yazar Roman");
        QCOMPARE(pdf.lines(2).size(), 4 + 2 + 1);
        // The last row of a full page sits right above the footer.
        const double lastTop = pdf.find(0, "0044").box.top();
        QVERIFY2(std::abs(lastTop - (15 + 27 + 43 * 5 + 0.8)) < 1.0,
            qPrintable(QString::number(lastTop)));
    }

    void pagesPrintByThemselves()
    {
        for (int n = 1; n <= 50; ++n)
            addBook(QString("%1").arg(n, 4, 10, QChar('0')), QString("Kitap %1").arg(n));
        const ReportDocument doc = document("RKitap", m_data->query1());
        QVERIFY(reportoutput::writePdf(doc, pdfPath("x")));
        QPdfWriter writer(pdfPath("ikinci"));
        QVERIFY(doc.print(writer, 2, 2));
        const PdfText pdf = PdfText::read(pdfPath("ikinci"));
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.lines(0).value(4), "0045 Kitap 45 Yazar Roman");
        QCOMPARE(pdf.lines(0).last(), "Sayfa: 2");
    }

    void emptyListStillPrintsItsTitlePage()
    {
        const PdfText pdf = PdfText::render(
            document("RArsiv", m_data->qZayi(), School, "8 / B Arşiv Listesi"), pdfPath("bos"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.lines(0),
            QStringList({ School, "8 / B Arşiv Listesi", "14.03.2026",
                "D.baş No Kitap Adı Yazarı Türü", "Sayfa: 1" }));
    }

    void emptySchoolNameLeavesTheFirstLineEmpty()
    {
        addBook("0001", "Kitap");
        const PdfText pdf = PdfText::render(
            document("RKitap", m_data->query1(), "", " Belvira Kitap Listesi"), pdfPath("okulsuz"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.lines(0).value(0), "Belvira Kitap Listesi");
        // The list line stays where it was: the empty school name takes its room.
        const PdfWord title = pdf.find(0, "Belvira");
        QVERIFY(std::abs(title.box.top() - (15 + 11)) < 0.5);
    }

    void filteredLoanListPrintsOnlyTheLoansDue()
    {
        addLoan(12, "Ayşe Işık", "0005", "Küçük Prens", "2026-02-01", "2026-02-16");
        addLoan(7, "Ömer Çelik", "0009", "Nutuk", "2026-03-10", "2026-03-25");
        addLoan(3, "Şule Güneş", "0011", "Simyacı", "2026-02-20", "2026-03-14");
        circulation::showLoansDueBy(m_data->qOdunc(), QDate(2026, 3, 14));
        const PdfText pdf = PdfText::render(
            document("ROdunc", m_data->qOdunc(), School, "8 / B Üyelerdeki Kitap Litesi"),
            pdfPath("odunc"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        const QStringList lines = pdf.lines(0);
        QCOMPARE(lines.value(3),
            "Üye No Adı Soyadı Aldığı Tarih İade Tarihi Gecikme D.Baş No Kitap Adı Türü");
        QCOMPARE(lines.mid(4, 2),
            QStringList({ "12 Ayşe Işık 01.02.2026 16.02.2026 26 0005 Küçük Prens Roman",
                "3 Şule Güneş 20.02.2026 14.03.2026 0 0011 Simyacı Roman" }));
        QVERIFY(!pdf.allLines().join('\n').contains("Nutuk"));
    }

    void statisticsListsPrintOnlyTheRowsAboveTheLimit_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("readers") << "RSayi1" << QStringList({ "Ali Şahin 3", "Gül Ünal 2" });
        QTest::newRow("most read") << "RSayi3" << QStringList({ "Çalıkuşu 3", "Nutuk 2" });
    }
    void statisticsListsPrintOnlyTheRowsAboveTheLimit()
    {
        QFETCH(QString, report);
        QFETCH(QStringList, rows);
        addReading("Ali Şahin", "Çalıkuşu");
        addReading("Ali Şahin", "Nutuk");
        addReading("Ali Şahin", "Simyacı");
        addReading("Gül Ünal", "Çalıkuşu");
        addReading("Gül Ünal", "Nutuk");
        addReading("Can Er", "Çalıkuşu");
        const bool readers = report == "RSayi1";
        Dataset &counts = readers ? m_data->qSayi1() : m_data->qSayi3();
        applyReadingCountLimit(
            counts, readers ? ReadingCount::PerMember : ReadingCount::PerBook, 2);
        counts.setSort("Expr1001 DESC");
        const PdfText pdf = PdfText::render(document(report, counts), pdfPath(report));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        const QStringList lines = pdf.lines(0);
        QCOMPARE(lines.mid(4, rows.size()), rows);
        QCOMPARE(lines.value(4 + rows.size()), "Sayfa: 1");
    }

    void everyListPrintsItsCaptionsInTurkish_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("captions");
        QTest::newRow("RKitap") << "RKitap"
                                << "D.baş No Kitap Adı Yazarı Türü";
        QTest::newRow("RUye") << "RUye"
                              << "Üye No Üye Adı Adresi";
        QTest::newRow("RArsiv") << "RArsiv"
                                << "D.baş No Kitap Adı Yazarı Türü";
        QTest::newRow("ROdunc")
            << "ROdunc"
            << "Üye No Adı Soyadı Aldığı Tarih İade Tarihi Gecikme D.Baş No Kitap Adı Türü";
        QTest::newRow("RSayi1") << "RSayi1"
                                << "Üyenin; Adı Soyadı Okuduğu Kitap Sayısı";
        QTest::newRow("RSayi3") << "RSayi3"
                                << "Kitap Adı Okunma Sayısı";
        QTest::newRow("RDetay")
            << "RDetay"
            << "D.baş No Kitap Adı Yazarı Çeviren Türü Adet Cilt S. Basım Yılı Fiyatı Ebat Sayfa";
    }
    void everyListPrintsItsCaptionsInTurkish()
    {
        QFETCH(QString, report);
        QFETCH(QString, captions);
        const ReportDefinition definition = definitionNamed(report);
        Dataset *data = m_data->dataset(definition.datasetName);
        QVERIFY(data);
        const PdfText pdf = PdfText::render(document(report, *data), pdfPath(report));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QVERIFY2(pdf.lines(0).contains(captions), qPrintable(pdf.lines(0).join(" | ")));
        if (report == "RDetay") {
            QCOMPARE(pdf.lines(0).value(0), "Demirbaş Kitap Detayları");
            QVERIFY(!pdf.allLines().contains(School));
        } else {
            QCOMPARE(pdf.lines(0).value(0), School);
        }
    }

    void textsStandAtTheirMillimetres_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<double>("expected");
        // Left and top margins are added: 20/15 on the lists, 30/20 on the statistics, 10/10
        // on RDetay.
        QTest::newRow("book caption left") << "RKitap"
                                           << "Yazarı"
                                           << "left" << 20 + 84.0;
        QTest::newRow("book caption top") << "RKitap"
                                          << "Yazarı"
                                          << "top" << 15 + 20.0;
        QTest::newRow("book value left") << "RKitap"
                                         << "0001"
                                         << "left" << 20 + 6.0;
        QTest::newRow("book kind left") << "RKitap"
                                        << "Roman"
                                        << "left" << 20 + 147.0;
        QTest::newRow("print date right") << "RKitap"
                                          << "14.03.2026"
                                          << "right" << 20 + 175.9;
        QTest::newRow("list title top") << "RKitap"
                                        << "Belvira"
                                        << "top" << 15 + 11.0;
        QTest::newRow("school top") << "RKitap"
                                    << "Yeşilvadi"
                                    << "top" << 15 + 2.0;
        QTest::newRow("member address left") << "RUye"
                                             << "Adresi"
                                             << "left" << 20 + 89.0;
        QTest::newRow("loan member no right") << "ROdunc"
                                              << "12"
                                              << "right" << 20 + 10.0;
        QTest::newRow("loan overdue left") << "ROdunc"
                                           << "Gecikme"
                                           << "left" << 20 + 102.0;
        QTest::newRow("loan inventory centre") << "ROdunc"
                                               << "0005"
                                               << "centre" << 20 + 128.5;
        QTest::newRow("loan school top") << "ROdunc"
                                         << "Yeşilvadi"
                                         << "top" << 15 + 1.0;
        QTest::newRow("readers count centre") << "RSayi1"
                                              << "1"
                                              << "centre" << 30 + 78.5;
        QTest::newRow("readers name left") << "RSayi1"
                                           << "Ali"
                                           << "left" << 30 + 7.0;
        QTest::newRow("detail pages right") << "RDetay"
                                            << "101"
                                            << "right" << 10 + 257.0;
        QTest::newRow("detail count centre") << "RDetay"
                                             << "2"
                                             << "centre" << 10 + 185.0;
        QTest::newRow("detail heading top") << "RDetay"
                                            << "Demirbaş"
                                            << "top" << 10 + 2.0;
    }
    void textsStandAtTheirMillimetres()
    {
        QFETCH(QString, report);
        QFETCH(QString, word);
        QFETCH(QString, edge);
        QFETCH(double, expected);
        addBook("0001", "Kitap");
        db().exec("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAdres) VALUES (4, 'Ali', 'Ankara')");
        addLoan(12, "Ayşe", "0005", "Nutuk", "2026-02-01", "2026-02-16");
        addReading("Ali", "Nutuk");
        const ReportDefinition definition = definitionNamed(report);
        Dataset *data = m_data->dataset(definition.datasetName);
        if (report == "RSayi1")
            applyReadingCountLimit(*data, ReadingCount::PerMember, std::nullopt);
        const PdfText pdf = PdfText::render(document(report, *data), pdfPath(report));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        const PdfWord found = pdf.find(0, word);
        QVERIFY2(!found.text.isEmpty(), qPrintable(word));
        const QRectF box = found.box;
        const double actual = edge == "left" ? box.left()
            : edge == "right"                ? box.right()
            : edge == "top"                  ? box.top()
                                             : box.center().x();
        QVERIFY2(std::abs(actual - expected) <= 0.5,
            qPrintable(
                QString("%1 %2 at %3 mm, not %4").arg(word, edge).arg(actual).arg(expected)));
    }

    void footerStandsAtTheRightEdgeAboveTheBottomMargin()
    {
        const PdfText pdf = PdfText::render(document("RKitap", m_data->query1()), pdfPath("f"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        const PdfWord number = pdf.find(0, "1");
        QVERIFY(std::abs(number.box.right() - (20 + 175.9)) <= 0.5);
        QVERIFY(number.box.bottom() <= 279.4 - 10 + 0.1);
        QVERIFY(number.box.top() >= 279.4 - 10 - 6 - 0.1);
    }

    void fontIsArialOrItsMetricTwin()
    {
        const QString family = ReportDocument::fontFamily();
        QVERIFY(family == "Arial" || family == "Liberation Sans");
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
    }
};

QTEST_MAIN(TestReportDocument)
#include "test_reportdocument.moc"
