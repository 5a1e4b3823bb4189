// Reopening a dataset: rows kept while nothing changed in the store, read again when
// anything did; calculated fields worked out again; repeated texts shared.
#include "clock.h"
#include "datasetfixture.h"

#include <QCoreApplication>
#include <QHash>

using namespace belvira;
using namespace belvira::test;

namespace {
// Each value names what happens between the first open and the reopen in
// reopenShowsTheStoreAsItIsNow. The switch there gives every value its own step, and Nothing is
// the only value whose row expects readAgain to be false.
enum class Change {
    Nothing,
    InsertHere,
    UpdateElsewhere,
    DeleteElsewhere,
    ReadInsideRolledBackTransaction,
    ParameterChanged,
    PostedThroughDataset,
};
} // namespace

// Registers Change with Qt's metatype system so that QTest::addColumn<Change> and QFETCH can carry
// it through the data table.
Q_DECLARE_METATYPE(Change)

class TestDatasetReopen : public QObject, private DatasetFixture
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh store is opened before every test function, so rows added by one function never
    // reach the next.
    void init() { openStore(); }
    void cleanup()
    {
        closeStore();
        // Drops the lambda that keptRowsWorkOutCalculatedFieldsAgain installs; that lambda
        // captures a date living on that test's stack, and it must not be called after the test
        // returns.
        setTodayProvider({});
    }

    // Expected titles are listed in DemirbasNo order, which is the order the SQL gives. readAgain
    // says whether the reopen must go back to the store.
    void reopenShowsTheStoreAsItIsNow_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("readAgain");
        const QStringList same { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
        QTest::newRow("nothing changed") << Change::Nothing << same << false;
        QTest::newRow("insert on this connection")
            << Change::InsertHere << (same + QStringList { QStringLiteral("D") }) << true;
        QTest::newRow("update by another connection")
            << Change::UpdateElsewhere
            << QStringList { QStringLiteral("A"), QStringLiteral("Yeni"), QStringLiteral("C") }
            << true;
        QTest::newRow("delete by another connection")
            << Change::DeleteElsewhere << QStringList { QStringLiteral("A"), QStringLiteral("C") }
            << true;
        // The titles end up as before, yet a read is still expected: the dataset last read four
        // rows, including the uncommitted one, so what it holds no longer matches the store.
        QTest::newRow("rows read inside a transaction rolled back")
            << Change::ReadInsideRolledBackTransaction << same << true;
        // With :son set to "A", only titles <= 'A' pass the WHERE clause, so A alone is left.
        QTest::newRow("parameter changed")
            << Change::ParameterChanged << QStringList { QStringLiteral("A") } << true;
        // The expected list has Z where A stood, so the post changes the first row in store order
        // once the sort is cleared.
        QTest::newRow("row posted through the dataset")
            << Change::PostedThroughDataset
            << QStringList { QStringLiteral("Z"), QStringLiteral("B"), QStringLiteral("C") }
            << true;
    }
    void reopenShowsTheStoreAsItIsNow()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        QFETCH(bool, readAgain);
        addBooks({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        m_books->setSql({ QStringLiteral("SELECT * FROM Liste WHERE KitapAdi <= :son"),
            QStringLiteral("ORDER BY DemirbasNo") });
        // "Zzz" sorts after every title these cases produce, including D, Yeni, Geri and Z, so at
        // first no row is filtered out.
        m_books->setParam(QStringLiteral("son"), QStringLiteral("Zzz"));
        m_books->open();
        m_books->setSort(QStringLiteral("KitapAdi DESC"));

        Connection other;
        // A second connection on the same file or database, so its writes count as another
        // connection's changes.
        other.openStore(m_db->path(), libraryTables());
        switch (change) {
        case Change::Nothing:
            break;
        case Change::InsertHere:
            m_db->exec(
                QStringLiteral("INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('9999', 'D')"));
            break;
        case Change::UpdateElsewhere:
            other.exec(QStringLiteral("UPDATE Liste SET KitapAdi = 'Yeni' WHERE KitapAdi = 'B'"));
            break;
        case Change::DeleteElsewhere:
            other.exec(QStringLiteral("DELETE FROM Liste WHERE KitapAdi = 'B'"));
            break;
        case Change::ReadInsideRolledBackTransaction:
            m_db->begin();
            m_db->exec(QStringLiteral("INSERT INTO Liste (KitapAdi) VALUES ('Geri')"));
            // This reopen inside the transaction sees the uncommitted 'Geri' row: 3 + 1 = 4 rows.
            m_books->reopen();
            QCOMPARE(m_books->recordCount(), 4);
            // After the rollback the store holds A, B, C again, while the dataset still holds the
            // four rows read inside the transaction.
            m_db->rollback();
            break;
        case Change::ParameterChanged:
            m_books->setParam(QStringLiteral("son"), QStringLiteral("A"));
            break;
        case Change::PostedThroughDataset:
            m_books->setSort({});
            m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Z"));
            m_books->post();
            break;
        }
        // The counter is taken after any reads the switch caused, so only the reopen below is
        // measured.
        const int readsBefore = m_books->storeReads();
        // A store that cannot tell whether anything changed (a server) is always read again.
        const bool storeTells = !m_db->storeStamp().isEmpty();
        m_books->reopen();
        // Example: for Nothing on a store that gives a stamp, the expected value is false ||
        // false, so the counter must not move.
        QCOMPARE(m_books->storeReads() > readsBefore, readAgain || !storeTells);
        QCOMPARE(titles(*m_books), expected); // the store's order: the sort is dropped
        // Whether the rows were kept or read again, the cursor returns to the first row.
        QCOMPARE(m_books->recNo(), 1);

        // Whatever was kept, a second dataset reading afresh agrees.
        Dataset fresh(other, QStringLiteral("Fresh"));
        // The copy reads on the other connection, with the same SQL and every parameter copied, so
        // for ParameterChanged it also filters with :son = "A".
        fresh.setSql(m_books->sql());
        for (auto it = m_books->params().cbegin(); it != m_books->params().cend(); ++it)
            fresh.setParam(it.key(), it.value());
        fresh.open();
        QCOMPARE(titles(fresh), expected);
    }

    // elsewhere is run on a second connection; an empty string means no statement is run.
    void changeStampMovesWithEveryChange_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("moves");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("a read") << QStringLiteral("SELECT COUNT(*) FROM Liste") << false;
        QTest::newRow("insert") << QStringLiteral("INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('9', 'D')") << true;
        QTest::newRow("update") << QStringLiteral("UPDATE Liste SET KitapAdi = 'Yeni' WHERE KitapAdi = 'B'") << true;
        QTest::newRow("delete") << QStringLiteral("DELETE FROM Liste WHERE KitapAdi = 'B'") << true;
    }
    void changeStampMovesWithEveryChange()
    {
        // A watcher asking a few times a second (the students' catalogue) on either store.
        QFETCH(QString, elsewhere);
        QFETCH(bool, moves);
        addBooks({ QStringLiteral("A"), QStringLiteral("B") });
        const QByteArray before = m_db->changeStamp();
        // Outside a transaction the stamp is never empty, on either store.
        QVERIFY(!before.isEmpty());
        if (!m_db->isServer())
            QCOMPARE(m_db->changeStamp(), before);
        Connection other;
        other.openStore(m_db->path(), libraryTables());
        // The read row runs a SELECT and expects no movement, so a read alone must leave the stamp
        // as it was.
        if (!elsewhere.isEmpty())
            other.exec(elsewhere);
        // Every change moves it. On a server it may also move for what other sessions do in
        // any database of that server (other tests run beside this one), so that it stays
        // still is only asked of the class's file.
        if (moves || !m_db->isServer())
            QCOMPARE(m_db->changeStamp() != before, moves);
        // Inside a transaction it cannot be told.
        m_db->begin();
        // An empty stamp is how the code signals that it cannot tell.
        QVERIFY(m_db->changeStamp().isEmpty());
        m_db->rollback();
    }

    void aConnectionKeptSmallReadsAndSeesOthersChanges()
    {
        // The students' catalogue keeps its connections small; what they read must not change.
        addBooks({ QStringLiteral("A"), QStringLiteral("B") });
        Connection small;
        small.openStore(m_db->path(), libraryTables());
        // Only this connection is made small; m_db stays as it was and does the writing below.
        small.keepMemorySmall();
        if (!small.isServer())
            QCOMPARE(small.scalar(QStringLiteral("PRAGMA mmap_size")).toInt(), 0);
        QCOMPARE(small.scalar(QStringLiteral("SELECT COUNT(*) FROM Liste")).toInt(), 2);
        const QByteArray before = small.changeStamp();
        m_db->exec(QStringLiteral("DELETE FROM Liste WHERE KitapAdi = 'B'"));
        // The delete goes through m_db, yet the small connection's stamp must still move and its
        // count must drop from 2 to 1.
        QVERIFY(small.changeStamp() != before);
        QCOMPARE(small.scalar(QStringLiteral("SELECT COUNT(*) FROM Liste")).toInt(), 1);
    }

    void keptRowsWorkOutCalculatedFieldsAgain()
    {
        QDate now(2026, 5, 10);
        // The lambda captures now by reference, so moving now forward below changes what today()
        // returns without setting a new provider.
        setTodayProvider([&now] { return now; });
        // One loan whose VTarih is the same day the clock gives, so Fark starts at 0.
        m_db->exec(QStringLiteral("INSERT INTO Odunc (OgrenciNo, VTarih) VALUES (1, :d)"),
            { { QStringLiteral("d"), QStringLiteral("2026-05-10") } });
        Dataset loans(*m_db, QStringLiteral("QOdunc"));
        loans.setSql({ QStringLiteral("Select * From Odunc") });
        loans.addCalculatedField({ QStringLiteral("Fark"), FieldType::Float, 0, true });
        loans.setCalcFieldsHandler([](const Dataset &d, QVector<QVariant> &values) {
            const QDate due = values[d.fieldIndex(QStringLiteral("VTarih"))].toDate();
            // Fark is the number of days from VTarih to today(). On 2026-05-10 it is 0, and after
            // three days (2026-05-13) it is 3.0.
            values[d.fieldIndex(QStringLiteral("Fark"))] = double(due.daysTo(today()));
        });
        loans.open();
        QCOMPARE(loans.asFloat(QStringLiteral("Fark")), 0.0);
        now = now.addDays(3); // the program stayed open over a weekend
        const bool storeTells = !m_db->storeStamp().isEmpty();
        loans.reopen();
        // One read means the rows were kept and only Fark was worked out again; two means the
        // store was read again.
        QCOMPARE(loans.storeReads(), storeTells ? 1 : 2);
        QCOMPARE(loans.asFloat(QStringLiteral("Fark")), 3.0);

        // A field declared while closed is in the rows the next open gives.
        loans.close();
        loans.addCalculatedField({ QStringLiteral("Iki"), FieldType::Integer, 0, true });
        loans.open();
        QCOMPARE(loans.fieldCount(), 18); // the loan, the book with its ISBN, Fark and Iki
        // Iki is null because the handler sets only Fark.
        QVERIFY(loans.value(QStringLiteral("Iki")).isNull());
    }

    void keptRowsAreReleasedOnceTheEventLoopRuns()
    {
        addBooks({ QStringLiteral("A") });
        m_books->open();
        // The close keeps the rows; the processEvents call that follows gives the event loop its
        // turn to release them.
        m_books->close();
        QCoreApplication::processEvents();
        m_books->open();
        // Two reads: the kept rows were gone by the second open, so the store was read again.
        QCOMPARE(m_books->storeReads(), 2);
        QCOMPARE(titles(*m_books), QStringList { QStringLiteral("A") });
    }

    void repeatedTextsAreReadOnceAndShared()
    {
        // Authors repeat (three of them), titles never do, translators are empty or absent;
        // more distinct titles than the reader keeps for sharing.
        const int books = 3000;
        if (m_db->isServer())
            QSKIP("sharing repeated texts is the SQLite reader's own; the server's driver reads "
                  "plain values");
        // The recursive CTE counts i from 1 to 3000. DemirbasNo is i padded to five digits, so
        // store order is i order; the author follows i % 3; Ceviren is '' for even i and NULL
        // otherwise.
        m_db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari, Ceviren) SELECT printf('%05d', i), "
            "'Kitap ' || i, CASE i % 3 WHEN 0 THEN 'Ayşe' WHEN 1 THEN 'Ömer' ELSE 'Ayşe Kaya' END, "
            "CASE WHEN i % 2 = 0 THEN '' END FROM n")
                       .arg(books));
        m_books->open();
        QCOMPARE(m_books->recordCount(), books);
        const QString authors[]
            = { QStringLiteral("Ayşe"), QStringLiteral("Ömer"), QStringLiteral("Ayşe Kaya") };
        QHash<QString, const QChar *> storage;
        for (int i = 1; i <= books; ++i) {
            QCOMPARE(m_books->recNo(), i);
            QCOMPARE(m_books->value(QStringLiteral("KitapAdi")).toString(),
                QStringLiteral("Kitap %1").arg(i));
            const QString author = m_books->value(QStringLiteral("Yazari")).toString();
            // authors[i % 3] follows the CASE: remainder 0, 1 and 2 pick the first, second and
            // third name. For example, i = 4 gives remainder 1, the second name.
            QCOMPARE(author, authors[i % 3]);
            const QVariant translator = m_books->value(QStringLiteral("Ceviren"));
            // Odd i got no Ceviren and must read as null; even i must read as an empty string that
            // is not null.
            QCOMPARE(translator.isNull(), i % 2 != 0);
            if (!translator.isNull())
                QCOMPARE(translator.toString(), QString());
            // Every row holding the same author holds the same string.
            const QChar *data = author.constData();
            // For an author not yet seen, value() returns data itself, so the first row always
            // passes. Every later row with that author must point at the same buffer.
            QCOMPARE(storage.value(author, data), data);
            storage.insert(author, data);
            m_books->next();
        }
    }
};

// Builds main() with a QCoreApplication, which processEvents in
// keptRowsAreReleasedOnceTheEventLoopRuns needs.
QTEST_GUILESS_MAIN(TestDatasetReopen)
#include "test_datasetreopen.moc"
