/*
 * Tests the circulation layer: the confirmation question texts, due-date arithmetic and the
 * overdue text. It also tests lend, takeBack, archive and restoreFromArchive, which move a book
 * between Liste, Odunc and Zayi, and takeBack also writes a reading row to OkumaSayisi. init pins
 * today() to a fixed day through setTodayProvider so that every date is predictable. cleanup
 * clears the provider so it does not carry over to other tests. The failure tests make one write
 * fail and check that the tables and the open datasets are exactly as before the call.
 */
#include "circulation.h"
#include "clock.h"
#include "dataset.h"
#include "error.h"
#include "librarydata.h"
#include "libraryschema.h"
#include "testdata.h"
#include "teststore.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

class TestCirculation : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LibraryData> m_data;

    int count(const QString &table)
    {
        // Counts committed rows straight through the connection, whatever the datasets hold.
        return m_data->connection().scalar("SELECT COUNT(*) FROM " + table).toInt();
    }

private Q_SLOTS:
    void init()
    {
        static int serial = 0;
        const QString folder = m_dir.filePath(QString::number(++serial));
        QDir().mkpath(folder);
        m_data = std::make_unique<LibraryData>(folder);
        // Every call to today() in these tests returns this fixed day until cleanup or a test
        // replaces the provider.
        setTodayProvider([] { return QDate(2026, 3, 1); });
    }
    void cleanup()
    {
        m_data.reset();
        // An empty provider removes the fixed day, so it does not leak into other test objects.
        setTodayProvider({});
    }

    void questions_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lend");
        QTest::addColumn<QString>("giveBack");
        // The title is in single quotes, the member name in double quotes, and two carriage
        // returns come before the question in the lend text.
        QTest::newRow("plain")
            << "Çalıkuşu"
            << "'Çalıkuşu' adlı kitap \"Ayşe Kaya\" adlı üyeye verilecek. \r\r Onaylıyor musunuz?"
            << "'Çalıkuşu' adlı kitap iade edilecek. Onaylıyor musunuz?";
        // A single quote inside the title is doubled in both question texts.
        QTest::newRow("apostrophe doubled")
            << "Ali'nin Kitabı"
            << "'Ali''nin Kitabı' adlı kitap \"Ayşe Kaya\" adlı üyeye verilecek. \r\r Onaylıyor "
               "musunuz?"
            << "'Ali''nin Kitabı' adlı kitap iade edilecek. Onaylıyor musunuz?";
    }
    void questions()
    {
        QFETCH(QString, title);
        QFETCH(QString, lend);
        QFETCH(QString, giveBack);
        QCOMPARE(circulation::lendQuestion(title, "Ayşe Kaya"), lend);
        QCOMPARE(circulation::returnQuestion(title), giveBack);
    }

    void aValueTheMoveCannotCarryStopsIt_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("move"); // 0 lend, 1 archive
        // 1000000000000 does not fit in 32 bits; the move must refuse it, not cut it short.
        QTest::newRow("count beyond 32 bits, lend")
            << "Adet" << QVariant(qlonglong(1000000000000)) << 0;
        QTest::newRow("count beyond 32 bits, archive")
            << "Adet" << QVariant(qlonglong(1000000000000)) << 1;
        // Letters stored in numeric columns must also stop the move.
        QTest::newRow("year as letters, lend") << "BasimYili" << QVariant("abc") << 0;
        QTest::newRow("pages as letters, archive") << "Sayfa" << QVariant("yüz") << 1;
    }
    void aValueTheMoveCannotCarryStopsIt()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(int, move);
        // Another tool wrote a value the book record cannot hold.
        QVariantMap book = test::fullBook(20);
        book.insert(column, stored);
        test::insertBook(m_data->connection(), "Liste", book);
        m_data->openShared();
        Dataset &books = m_data->query1();
        // The dataset shows the bad value as it is stored, so the problem only surfaces when a
        // move is tried.
        QCOMPARE(books.value(column).toString(), stored.toString()); // shown as stored
        try {
            if (move == 0)
                circulation::lend(*m_data, 5, "Ali", QDate(2026, 3, 1), QDate(2026, 3, 16));
            else
                circulation::archive(*m_data, books);
            QFAIL("the move went through");
        } catch (const DbError &e) {
            // The refusal is of kind Refused, and its message names the quoted title with the
            // number in parentheses, the quoted column and the stored value.
            QCOMPARE(e.kind(), DbError::Kind::Refused);
            QVERIFY2(e.message().contains("'Kitap 20' (0020)"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("'" + column + "'"), qPrintable(e.message()));
            QVERIFY2(e.message().contains(stored.toString()), qPrintable(e.message()));
        }
        QCOMPARE(count("Liste"), 1);
        QCOMPARE(count("Odunc"), 0);
        QCOMPARE(count("Zayi"), 0);
        // The stored value is left as it was, not rewritten in a converted form.
        QCOMPARE(m_data->connection().scalar("SELECT " + column + " FROM Liste").toString(),
            stored.toString());
        QCOMPARE(books.recordCount(), 1);
        QCOMPARE(m_data->qOdunc().recordCount(), 0);
    }

    void dueDates_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("due");
        // Day 1 plus 15 gives day 16, plus 30 gives day 31, and a period of 0 gives the same day.
        QTest::newRow("15 days") << 15 << QDate(2026, 3, 16);
        QTest::newRow("30 days") << 30 << QDate(2026, 3, 31);
        QTest::newRow("same day") << 0 << QDate(2026, 3, 1);
    }
    void dueDates()
    {
        QFETCH(int, period);
        QFETCH(QDate, due);
        QCOMPARE(circulation::dueDate(QDate(2026, 3, 1), period), due);
    }

    void overdueText_data()
    {
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("not due") << QVariant() << "";
        // Zero days gives the unit with nothing before its space; 5.0 is printed with no decimals.
        QTest::newRow("due today") << QVariant(0.0) << " Gün";
        QTest::newRow("five days") << QVariant(5.0) << "5 Gün";
    }
    void overdueText()
    {
        QFETCH(QVariant, days);
        QFETCH(QString, text);
        QCOMPARE(circulation::overdueText(days), text);
    }

    void lendAndTakeBackRoundTrip()
    {
        const QVariantMap book = test::fullBook(4);
        test::insertBook(m_data->connection(), "Liste", book);
        m_data->openShared();

        circulation::lend(*m_data, 12, "Ayşe Kaya", today(), circulation::dueDate(today(), 15));
        QCOMPARE(count("Liste"), 0);
        QCOMPARE(count("Odunc"), 1);
        QSqlQuery loan = m_data->connection().query("SELECT * FROM Odunc");
        QVERIFY(loan.next());
        QCOMPARE(loan.value("OgrenciNo").toInt(), 12);
        QCOMPARE(loan.value("OgrenciAdi").toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(loan.value("ATarih").toString(), QStringLiteral("2026-03-01"));
        QCOMPARE(loan.value("VTarih").toString(), QStringLiteral("2026-03-16"));
        for (const QString &c : bookColumns())
            QCOMPARE(loan.value(c).toString(), book.value(c).toString());
        QCOMPARE(m_data->qOdunc().recordCount(), 1);

        // Today moves forward before the return, so the reading row carries the return day, not
        // the lend day.
        setTodayProvider([] { return QDate(2026, 3, 20); });
        circulation::takeBack(*m_data, today());
        QCOMPARE(count("Odunc"), 0);
        QCOMPARE(count("Liste"), 1);
        QSqlQuery back = m_data->connection().query("SELECT * FROM Liste");
        QVERIFY(back.next());
        for (const QString &c : bookColumns())
            QCOMPARE(back.value(c).toString(), book.value(c).toString());
        // The return writes exactly one reading row, holding the member, the title, and BasimYeri
        // and Sayfa as fullBook(4) set them.
        QSqlQuery reading = m_data->connection().query("SELECT * FROM OkumaSayisi");
        QVERIFY(reading.next());
        QCOMPARE(reading.value("OgrenciNo").toInt(), 12);
        QCOMPARE(reading.value("OgrenciAdi").toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(reading.value("KitapAdi").toString(), book.value("KitapAdi").toString());
        QCOMPARE(reading.value("BasimYeri").toString(), QStringLiteral("Roman"));
        QCOMPARE(reading.value("Sayfa").toInt(), 104);
        QCOMPARE(reading.value("Tarih").toString(), QStringLiteral("2026-03-20"));
        QVERIFY(!reading.next());
        QCOMPARE(m_data->qOkuma().recordCount(), 1);
        QCOMPARE(m_data->query1().recordCount(), 1); // at the end of the list until reopened
    }

    void failureInTheMiddleOfALendLeavesTheBookOnTheShelf()
    {
        test::insertBook(m_data->connection(), "Liste", test::fullBook(1));
        m_data->openShared();
        // DELETE on Liste fails, so the lend is broken after it has started.
        test::refuseWrites(m_data->connection(), "keep", "DELETE", "Liste", "kilitli");
        QVERIFY_THROWS_EXCEPTION(DbError, circulation::lend(*m_data, 1, "A", today(), today()));
        QCOMPARE(count("Liste"), 1);
        // No loan row stays behind even though the insert into Odunc may have run.
        QCOMPARE(count("Odunc"), 0);
        QCOMPARE(m_data->qOdunc().recordCount(), 0);
        QCOMPARE(m_data->query1().recordCount(), 1);
    }

    void failedReadingRecordUndoesTheReturn()
    {
        test::insertBook(m_data->connection(), "Odunc", test::fullBook(1));
        m_data->openShared();
        // The insert of the reading row fails, so the return breaks at its last step.
        test::refuseWrites(m_data->connection(), "disk_full", "INSERT", "OkumaSayisi", "dolu");
        QVERIFY_THROWS_EXCEPTION(DbError, circulation::takeBack(*m_data, today()));
        // The loan row is back in Odunc and Liste is empty, so the whole return was rolled back.
        QCOMPARE(count("Odunc"), 1);
        QCOMPARE(count("Liste"), 0);
        QCOMPARE(count("OkumaSayisi"), 0);
        QCOMPARE(m_data->qOdunc().recordCount(), 1);
        QCOMPARE(m_data->query1().recordCount(), 0);
        QCOMPARE(m_data->qOkuma().recordCount(), 0);
    }

    void archivingALoanKeepsNoReadingRecord()
    {
        test::insertBook(m_data->connection(), "Odunc", test::fullBook(1));
        m_data->openShared();
        // Archiving from the loan list goes straight to Zayi, and only a return makes a reading
        // row.
        circulation::archive(*m_data, m_data->qOdunc());
        QCOMPARE(count("Odunc"), 0);
        QCOMPARE(count("Zayi"), 1);
        QCOMPARE(count("OkumaSayisi"), 0);
        QCOMPARE(m_data->qZayi().recordCount(), 1);
    }

    void restoreKeepsAnActiveBookSearch()
    {
        test::insertBook(
            m_data->connection(), "Liste", { { "DemirbasNo", "0001" }, { "KitapAdi", "Sabah" } });
        test::insertBook(
            m_data->connection(), "Zayi", { { "DemirbasNo", "0002" }, { "KitapAdi", "Akşam" } });
        test::insertBook(
            m_data->connection(), "Zayi", { { "DemirbasNo", "0003" }, { "KitapAdi", "Sahil" } });
        m_data->openShared();
        m_data->query1().close();
        // query1 is given a search of its own, which restoreFromArchive must keep.
        m_data->query1().setSql({ "SELECT * FROM Liste WHERE KitapAdi >= 'Sa'" });
        m_data->query1().open();
        m_data->qZayi().setRecNo(2); // Sahil
        // The current Zayi row, Sahil, goes back to Liste. The kept search then shows Sabah and
        // Sahil, so the count is 2.
        circulation::restoreFromArchive(*m_data);
        QCOMPARE(m_data->query1().sqlText(),
            QStringLiteral("SELECT * FROM Liste WHERE KitapAdi >= 'Sa'"));
        QCOMPARE(m_data->query1().recordCount(), 2);
        QCOMPARE(count("Zayi"), 1);
    }

    void dueDateFilter()
    {
        // Three loans are due yesterday, today and tomorrow, relative to the fixed day.
        for (int offset : { -1, 0, 1 }) {
            m_data->connection().exec("INSERT INTO Odunc (OgrenciNo, VTarih) VALUES (1, :d)",
                { { "d", today().addDays(offset).toString(Qt::ISODate) } });
        }
        m_data->openShared();
        // Only loans due on or before today are shown, which is 2 of the 3.
        circulation::showLoansDueBy(m_data->qOdunc(), today());
        QCOMPARE(m_data->qOdunc().recordCount(), 2);
        QVERIFY(circulation::showsLoansDueBy(m_data->qOdunc()));
        // The filter survives a reopen of the dataset.
        LibraryData::reopen(m_data->qOdunc()); // leaving and showing the page again
        QCOMPARE(m_data->qOdunc().recordCount(), 2);
        // The first row is the loan due yesterday, so Fark is 1 day.
        QCOMPARE(circulation::overdueText(m_data->qOdunc().value("Fark")), QStringLiteral("1 Gün"));
        circulation::showAllLoans(m_data->qOdunc());
        QCOMPARE(m_data->qOdunc().recordCount(), 3);
        QVERIFY(!circulation::showsLoansDueBy(m_data->qOdunc()));
        // The last row after showing all loans has a null Fark, and that gives empty text.
        m_data->qOdunc().last();
        QCOMPARE(circulation::overdueText(m_data->qOdunc().value("Fark")), QString());
    }
};

QTEST_GUILESS_MAIN(TestCirculation)
#include "test_circulation.moc"
