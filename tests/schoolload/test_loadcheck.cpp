/*
 * Checks the load-test checker against a small library built in init: five books on the shelf, one
 * lent to member 7, one in the archive and one reading record. The start state is read once, and
 * then each data row applies its own table changes. checkInvariants compares the tables with that
 * start state and the journal of operations with their told outcomes, counting lost and doubled
 * books and naming what broke. Other tests cover journal writing and reading, including a line cut
 * short by a killed process, and the latency and throughput lines of the report.
 */
#include "connection.h"
#include "librarydata.h"
#include "loadcheck.h"
#include "loadjournal.h"
#include "loadreport.h"
#include "teststore.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace belvira;
using namespace belvira::bench;

namespace {
using Change = std::function<void(Connection &)>;
using Ops = QVector<JournalEntry>;

// Builds a journal entry whose client and ms are left at their defaults.
JournalEntry op(LoadOp kind, const QString &book, const QString &detail, Outcome outcome)
{
    JournalEntry e;
    e.op = kind;
    e.book = book;
    e.detail = detail;
    e.outcome = outcome;
    return e;
}

// The table name is formatted into the SQL, since a table name can't be a bound parameter. Only
// the book number and title are bound.
void shelve(Connection &c, const QString &book, const QString &table = QStringLiteral("Liste"))
{
    c.exec(QStringLiteral("INSERT INTO %1 (DemirbasNo, KitapAdi, Ebat) VALUES (:n, :t, '13x19')")
               .arg(table),
        { { QStringLiteral("n"), book }, { QStringLiteral("t"), QStringLiteral("Çalıkuşu") } });
}

void lendRow(Connection &c, const QString &book, int member)
{
    c.exec(QStringLiteral("INSERT INTO Odunc (OgrenciNo, DemirbasNo, KitapAdi, Ebat) VALUES "
                          "(:m, :n, 'Çalıkuşu', '13x19')"),
        { { QStringLiteral("m"), member }, { QStringLiteral("n"), book } });
}

void removeFrom(Connection &c, const QString &table, const QString &book)
{
    c.exec(QStringLiteral("DELETE FROM %1 WHERE DemirbasNo = :n").arg(table),
        { { QStringLiteral("n"), book } });
}

// Inserts the loan row before deleting the shelf row.
void moveToLoan(Connection &c, const QString &book, int member)
{
    lendRow(c, book, member);
    removeFrom(c, QStringLiteral("Liste"), book);
}

// With reading set, also adds the reading record a return is expected to leave for the member.
void moveToShelf(Connection &c, const QString &book, int member, bool reading)
{
    shelve(c, book);
    removeFrom(c, QStringLiteral("Odunc"), book);
    if (reading)
        c.exec(QStringLiteral("INSERT INTO OkumaSayisi (OgrenciNo, KitapAdi) VALUES (:m, 'x')"),
            { { QStringLiteral("m"), member } });
}
} // namespace

// Lets Change and Ops serve as Qt Test data columns.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Ops)

class TestLoadCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<test::TestStore>();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_data = std::make_unique<LibraryData>(m_folder->path());
        Connection &c = m_data->connection();
        // Five books on the shelf, one on loan to member 7, one in the archive.
        for (const char *book : { "0001", "0002", "0003", "0004", "0005" })
            shelve(c, QString::fromLatin1(book));
        lendRow(c, QStringLiteral("0006"), 7);
        shelve(c, QStringLiteral("0007"), QStringLiteral("Zayi"));
        c.exec(QStringLiteral("INSERT INTO OkumaSayisi (OgrenciNo, KitapAdi) VALUES (7, 'y')"));
        // Taken after setup, so every row is checked against shelf 5, loans 1, archive 1 and
        // readings 1.
        m_start = readLibraryState(c);
    }

    void cleanup()
    {
        m_data.reset();
        m_store.reset();
        m_folder.reset();
    }

    void startState()
    {
        QCOMPARE(m_start.shelf, 5);
        QCOMPARE(m_start.loans, 1);
        QCOMPARE(m_start.archive, 1);
        QCOMPARE(m_start.readings, 1);
        QCOMPARE(m_start.places.value(QStringLiteral("0006")), QStringList { "Odunc" });
        QCOMPARE(m_start.ebat.value(QStringLiteral("0001")), QStringLiteral("13x19"));
    }

    // change edits the tables, ops is the journal, lost and doubled are the expected counts, and
    // finding is a substring of the broken line.
    void checks_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Ops>("ops");
        QTest::addColumn<int>("lost");
        QTest::addColumn<int>("doubled");
        QTest::addColumn<QString>("finding"); // empty: the invariants hold

        const Change none = [](Connection &) { };
        // Lends book 0001 to member 3 with the given told outcome. lent makes that loan real in
        // the tables.
        const auto lend = [](Outcome o) { return op(LoadOp::Lend, "0001", "3", o); };
        const Change lent = [](Connection &c) { moveToLoan(c, "0001", 3); };
        QTest::newRow("nothing happened") << none << Ops {} << 0 << 0 << QString();
        QTest::newRow("searches change nothing")
            << none << Ops { op(LoadOp::Search, {}, {}, Outcome::Ok) } << 0 << 0 << QString();
        QTest::newRow("lend told done and made") << lent << Ops { lend(Outcome::Ok) } << 0 << 0
                                                 << QString();
        // A loan told as refused or failed (Busy, Disconnected) that still exists is flagged. One
        // told Changed and not made holds, and Unknown holds whether or not it was made.
        QTest::newRow("lend told busy, yet made")
            << lent << Ops { lend(Outcome::Busy) } << 0 << 0 << "lent more often than told";
        QTest::newRow("lend told server gone, yet made")
            << lent << Ops { lend(Outcome::Disconnected) } << 0 << 0
            << "lent more often than told";
        QTest::newRow("lend told done, missing")
            << none << Ops { lend(Outcome::Ok) } << 0 << 0 << "lent less often than told";
        QTest::newRow("lend refused as changed, not made")
            << none << Ops { lend(Outcome::Changed) } << 0 << 0 << QString();
        QTest::newRow("killed mid-lend, made") << lent << Ops { lend(Outcome::Unknown) } << 0 << 0
                                               << QString();
        QTest::newRow("killed mid-lend, not made")
            << none << Ops { lend(Outcome::Unknown) } << 0 << 0 << QString();
        // A loan row is added while the shelf row stays, so 0002 counts once as doubled.
        QTest::newRow("doubled loan")
            << Change([](Connection &c) { lendRow(c, "0002", 3); })
            << Ops { op(LoadOp::Lend, "0002", "3", Outcome::Ok) } << 0 << 1
            << "in two places or lent twice: 0002(Liste+Odunc)";
        // Two loan rows for 0002 count as one doubled book, although the second lend was told
        // Changed.
        QTest::newRow("lent twice")
            << Change([](Connection &c) {
                   moveToLoan(c, "0002", 3);
                   lendRow(c, "0002", 4);
               })
            << Ops { op(LoadOp::Lend, "0002", "3", Outcome::Ok),
                   op(LoadOp::Lend, "0002", "4", Outcome::Changed) }
            << 0 << 1 << "0002(Odunc+Odunc)";
        // Removed from the shelf with no operation for it, so it is lost.
        QTest::newRow("lost book")
            << Change([](Connection &c) { removeFrom(c, "Liste", "0003"); }) << Ops {} << 1 << 0
            << "1 book(s) in no table: 0003";
        // 9999 is absent from the start state.
        QTest::newRow("book from nowhere") << Change([](Connection &c) { shelve(c, "9999"); })
                                           << Ops {} << 0 << 0 << "not in the library at the start";
        QTest::newRow("return with its reading record")
            << Change([](Connection &c) { moveToShelf(c, "0006", 7, true); })
            << Ops { op(LoadOp::Return, "0006", "7", Outcome::Ok) } << 0 << 0 << QString();
        // Expected readings are the 1 at start plus 1 per return told Ok, which makes 2.
        QTest::newRow("return without its reading record")
            << Change([](Connection &c) { moveToShelf(c, "0006", 7, false); })
            << Ops { op(LoadOp::Return, "0006", "7", Outcome::Ok) } << 0 << 0
            << "reading records: 1 in the tables, 2 expected";
        QTest::newRow("edit told done and made")
            << Change([](Connection &c) {
                   c.exec("UPDATE Liste SET Ebat = 's1-1' WHERE DemirbasNo = '0004'");
               })
            << Ops { op(LoadOp::Edit, "0004", "s1-1", Outcome::Ok) } << 0 << 0 << QString();
        QTest::newRow("edit told done, missing")
            << none << Ops { op(LoadOp::Edit, "0004", "s1-1", Outcome::Ok) } << 0 << 0
            << "an edit told done is missing: 0004";
        QTest::newRow("edit told failed, yet made")
            << Change([](Connection &c) {
                   c.exec("UPDATE Liste SET Ebat = 's1-2' WHERE DemirbasNo = '0004'");
               })
            << Ops { op(LoadOp::Edit, "0004", "s1-2", Outcome::Busy) } << 0 << 0
            << "an edit told failed is in the tables: 0004";
        // The edit is made on the shelf row, then the book moves to a loan row carrying the new
        // Ebat. The edit still counts as made after the book leaves Liste.
        QTest::newRow("edit travels with the lent book")
            << Change([](Connection &c) {
                   c.exec("UPDATE Liste SET Ebat = 's1-1' WHERE DemirbasNo = '0001'");
                   c.exec("INSERT INTO Odunc (OgrenciNo, DemirbasNo, Ebat) VALUES (3, '0001', "
                          "'s1-1')");
                   removeFrom(c, "Liste", "0001");
               })
            << Ops { op(LoadOp::Edit, "0001", "s1-1", Outcome::Ok), lend(Outcome::Ok) } << 0 << 0
            << QString();
    }

    void checks()
    {
        QFETCH(Change, change);
        QFETCH(Ops, ops);
        QFETCH(int, lost);
        QFETCH(int, doubled);
        QFETCH(QString, finding);
        change(m_data->connection());
        const CheckResult result = checkInvariants(m_data->connection(), m_start, ops);
        QCOMPARE(result.lost, lost);
        QCOMPARE(result.doubled, doubled);
        if (finding.isEmpty()) {
            QVERIFY2(result.held(), qPrintable(result.line()));
            // When all invariants hold, the line is exact, with lost 0 and doubled 0.
            QCOMPARE(result.line(), QStringLiteral("invariants: held (lost 0, doubled 0)"));
        } else {
            QVERIFY(!result.held());
            QVERIFY2(result.line().startsWith(QStringLiteral("invariants: broken (")),
                qPrintable(result.line()));
            QVERIFY2(result.line().contains(finding), qPrintable(result.line()));
        }
    }

    void journalKeepsWhatWasTold()
    {
        const QString path = m_folder->filePath(QStringLiteral("client.log"));
        {
            // The writer is for client 2, and begin and end pair up by id. Operation 3 is begun
            // but never ended. The block closes the writer before the file is appended to.
            JournalWriter journal(path, 2);
            journal.begin(1, LoadOp::Lend, QStringLiteral("0001"), QStringLiteral("3"));
            journal.end(1, Outcome::Busy, 12.5);
            journal.begin(2, LoadOp::LoansPage, {}, {});
            journal.end(2, Outcome::Ok, 40);
            journal.begin(3, LoadOp::Edit, QStringLiteral("0002"), QStringLiteral("s3-3"));
        }
        // A process killed while writing leaves its last line cut short.
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::Append));
        // The cut line is not counted as an end for 3.
        cut.write("E 3 o");
        cut.close();
        const QVector<JournalEntry> read = readJournal(path, 2);
        // So entry 3 keeps its begin data with outcome Unknown.
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[0].client, 2);
        QCOMPARE(read[0].op, LoadOp::Lend);
        QCOMPARE(read[0].book, QStringLiteral("0001"));
        QCOMPARE(read[0].detail, QStringLiteral("3"));
        QCOMPARE(read[0].outcome, Outcome::Busy);
        QCOMPARE(read[0].ms, 12.5);
        QCOMPARE(read[1].op, LoadOp::LoansPage);
        QVERIFY(read[1].book.isEmpty());
        QCOMPARE(read[2].outcome, Outcome::Unknown);
        QCOMPARE(read[2].detail, QStringLiteral("s3-3"));
    }

    // 100 timed lends of 1 to 100 ms give p50 50, p95 95 and p99 99. The single 2500 ms edit fills
    // every edit percentile, and return, with no entries, reads 0.0. 101 operations over 10
    // seconds is 10.1 per second.
    void reportLines()
    {
        Ops ops;
        for (int i = 1; i <= 100; ++i) {
            JournalEntry e = op(LoadOp::Lend, "0001", "3", Outcome::Ok);
            e.ms = i;
            ops.append(e);
        }
        ops.append(op(LoadOp::Lend, "0002", "3", Outcome::NotFound)); // not timed
        JournalEntry busy = op(LoadOp::Edit, "0003", "s", Outcome::Busy);
        busy.ms = 2500;
        ops.append(busy);
        const QStringList lines = bench::reportLines(ops, 10);
        QCOMPARE(lines.value(0),
            QStringLiteral("operations: 101 in 10.0 s, 10.1 per second (0 counter look-ups "
                           "besides)"));
        QVERIFY(lines.contains(QStringLiteral("lend: p50 50.0 ms, p95 95.0 ms, p99 99.0 ms")));
        QVERIFY(lines.contains(QStringLiteral("edit: p50 2500.0 ms, p95 2500.0 ms, p99 2500.0 ms")));
        QVERIFY(lines.contains(QStringLiteral("return: p50 0.0 ms, p95 0.0 ms, p99 0.0 ms")));
        QVERIFY(lines.join(u'\n').contains(QStringLiteral(
            "refused as busy or changed (told): 1 (busy 1, changed 0); not found")));
    }

private:
    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<LibraryData> m_data;
    // Library state read at the end of init, the baseline for every check.
    LibraryState m_start;
};

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestLoadCheck)
#include "test_loadcheck.moc"
