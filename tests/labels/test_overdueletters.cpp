// Overdue letters: which loans make a letter (due today or earlier, as the loans list shows in
// red), one letter per member, and what the printed letters say, read back from the PDF.
#include "../reports/pdftext.h"
#include "lendingfixture.h"
#include "overdueletters.h"

#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using belvira::test::LendingFixture;
using belvira::test::PdfText;

namespace {
QDate daysFromToday(int days)
{
    return LendingFixture::fixedToday().addDays(days);
}

QString pageText(const PdfText &pdf, int page)
{
    return pdf.lines(page).join('\n');
}
} // namespace

class TestOverdueLetters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    /** One letter per member with a loan due today or earlier, in member-number order. */
    void lettersFromLoans()
    {
        LendingFixture f;
        f.addLoan(1, 12, "Ayşe Yılmaz", daysFromToday(-24), daysFromToday(-9));
        f.addLoan(2, 12, "Ayşe Yılmaz", daysFromToday(-15), daysFromToday(0));
        f.addLoan(3, 12, "Ayşe Yılmaz", daysFromToday(-10), daysFromToday(4));
        f.addLoan(4, 3, "Çağrı Öz", daysFromToday(-17), daysFromToday(-2));
        f.addLoan(5, 40, "Zeynep Kaya", daysFromToday(-1), daysFromToday(14));
        f.openShared();

        const QVector<OverdueLetter> letters
            = overdueLetters(f.data().qOdunc(), LendingFixture::fixedToday());
        QCOMPARE(letters.size(), 2);
        QCOMPARE(letters.at(0).memberNumber, "3");
        QCOMPARE(letters.at(0).memberName, "Çağrı Öz");
        QCOMPARE(letters.at(0).books.size(), 1);
        QCOMPARE(letters.at(0).books.at(0).inventoryNumber, "0004");
        QCOMPARE(letters.at(0).books.at(0).daysLate, 2);
        QCOMPARE(letters.at(1).memberNumber, "12");
        QCOMPARE(letters.at(1).books.size(), 2); // the book due in four days is not late
        QCOMPARE(letters.at(1).books.at(0).inventoryNumber, "0001");
        QCOMPARE(letters.at(1).books.at(0).daysLate, 9);
        QCOMPARE(letters.at(1).books.at(1).inventoryNumber, "0002");
        QCOMPARE(letters.at(1).books.at(1).daysLate, 0); // due today: already in red
    }

    /** The printed letters: school, class, name, number, each late book, a polite text. */
    void printedLetters()
    {
        LendingFixture f;
        f.addLoan(1, 12, "Ayşe Yılmaz", daysFromToday(-24), daysFromToday(-9));
        f.addLoan(2, 12, "Ayşe Yılmaz", daysFromToday(-15), daysFromToday(0));
        f.addLoan(3, 12, "Ayşe Yılmaz", daysFromToday(-10), daysFromToday(4));
        f.addLoan(4, 3, "Çağrı Öz", daysFromToday(-17), daysFromToday(-2));
        f.addLoan(5, 40, "Zeynep Kaya", daysFromToday(-1), daysFromToday(14));
        f.openShared();

        const OverdueLetterDocument document(
            overdueLetters(f.data().qOdunc(), LendingFixture::fixedToday()),
            { "Yeşilvadi İlköğretim Okulu", "8 / B", "Selin Ormancı" },
            LendingFixture::fixedToday());
        QTemporaryDir dir;
        const PdfText pdf = PdfText::render(document, dir.filePath("mektuplar.pdf"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 2);

        const QString first = pageText(pdf, 0);
        QVERIFY2(first.contains("Yeşilvadi İlköğretim Okulu"), qPrintable(first));
        QVERIFY(first.contains("8 / B"));
        QVERIFY(first.contains("01.03.2026"));
        QVERIFY(first.contains("Sevgili Çağrı Öz,"));
        QVERIFY(first.contains("Üye No: 3"));
        QVERIFY(first.contains("rica ederiz"));
        QVERIFY(first.contains("Selin Ormancı"));
        QVERIFY(first.contains("0004"));
        QVERIFY(first.contains("Kitap 4"));
        QVERIFY(first.contains("27.02.2026"));
        QVERIFY(first.contains("2 gün"));
        QVERIFY(!first.contains("Ayşe"));

        const QString second = pageText(pdf, 1);
        QVERIFY2(second.contains("Sevgili Ayşe Yılmaz,"), qPrintable(second));
        QVERIFY(second.contains("Üye No: 12"));
        QVERIFY(second.contains("Kitap 1"));
        QVERIFY(second.contains("9 gün"));
        QVERIFY(second.contains("Kitap 2"));
        QVERIFY(second.contains("bugün"));
        QVERIFY(!second.contains("Kitap 3")); // not due yet
        QVERIFY(!second.contains("Zeynep"));
        QVERIFY(!second.contains("Çağrı"));
    }

    /** A member with more late books than a page holds gets the rest on the next page. */
    void longLetterGoesOn()
    {
        LendingFixture f;
        const int books = OverdueLetterDocument::BooksPerPage + 3;
        for (int n = 1; n <= books; ++n)
            f.addLoan(n, 5, "Ali Veli", daysFromToday(-30), daysFromToday(-n));
        f.openShared();
        const OverdueLetterDocument document(
            overdueLetters(f.data().qOdunc(), LendingFixture::fixedToday()),
            { "Okul", "5 / A", QString() }, LendingFixture::fixedToday());
        QCOMPARE(document.letters().size(), 1);
        QTemporaryDir dir;
        const PdfText pdf = PdfText::render(document, dir.filePath("uzun.pdf"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 2);
        QVERIFY(pageText(pdf, 1).contains("(devamı)"));
        const QString all = pdf.allLines().join('\n');
        for (int n = 1; n <= books; ++n)
            QCOMPARE(
                all.count(QString("Kitap %1\n").arg(n)) + all.count(QString("Kitap %1 ").arg(n)),
                1);
    }

    /** No loan is late: no letters at all. */
    void nothingLate()
    {
        LendingFixture f;
        f.addLoan(1, 1, "Ali", daysFromToday(-1), daysFromToday(1));
        f.openShared();
        QVERIFY(overdueLetters(f.data().qOdunc(), LendingFixture::fixedToday()).isEmpty());
    }
};

QTEST_MAIN(TestOverdueLetters)
#include "test_overdueletters.moc"
