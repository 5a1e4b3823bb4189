/*
 * Tests moveBook, which carries one book row between the Liste, Zayi and Odunc tables, and also
 * the shared datasets that LibraryData opens over those tables. Each test gets a fresh LibraryData
 * in its own numbered folder and seeds rows through the raw connection. It then calls openShared
 * so the datasets load those rows. Results are checked twice: committed rows are counted with SQL,
 * and the open datasets' record counts are read too. The failure tests force a write to fail, then
 * check that both sides are unchanged and that no transaction is left open.
 */
#include "bookmove.h"
#include "connection.h"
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

class TestBookMove : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, and every test works in its own subfolder of it, so stores
    // never share files.
    QTemporaryDir m_dir;
    std::unique_ptr<LibraryData> m_data;

    // Counts through the connection, not through a dataset, so it shows what was committed
    // whatever the datasets hold. The table name is pasted into the SQL, so only the fixed table
    // names used here should be passed.
    int count(const QString &table)
    {
        return m_data->connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
            .toInt();
    }
    // Gives back only the first row, keyed by bookColumns(), or an empty map when the table has no
    // rows; it is called only where exactly one row is expected.
    QVariantMap storedBook(const QString &table)
    {
        QSqlQuery q = m_data->connection().query(QStringLiteral("SELECT * FROM %1").arg(table));
        QVariantMap row;
        if (q.next()) {
            for (const QString &c : bookColumns())
                row.insert(c, q.value(c));
        }
        return row;
    }

private Q_SLOTS:
    void init()
    {
        // Static, so every init across all test functions and data rows gets a new folder (1, 2,
        // 3, ...); reusing a folder would bring in rows from an earlier test.
        static int serial = 0;
        const QString folder = m_dir.filePath(QString::number(++serial));
        QDir().mkpath(folder);
        // Created before any rows are seeded; each test calls openShared itself after seeding, so
        // the datasets see the seeded rows.
        m_data = std::make_unique<LibraryData>(folder);
    }
    // Closes the store before the next init opens another one.
    void cleanup() { m_data.reset(); }

    void everyColumnSurvivesArchiveAndRestore_data()
    {
        QTest::addColumn<QVariantMap>("book");
        QTest::addColumn<QVariantMap>("expected");
        const QVariantMap full = test::fullBook(7);
        QTest::newRow("full record") << full << full;
        const QVariantMap sparse { { "DemirbasNo", "0042" }, { "KitapAdi", "Seyahatname" } };
        QVariantMap sparseBack = sparse;
        // Only two columns are given, so the expected row says the three count columns come back
        // as 0 and the text columns come back null or empty.
        sparseBack.insert({ { "CiltSayisi", 0 }, { "Adet", 0 }, { "BasimYili", 0 },
            { "Sayfa", QVariant() }, { "Yazari", QVariant() }, { "Ceviren", QVariant() },
            { "BasimYeri", QVariant() }, { "Fiyat", QVariant() }, { "Ebat", QVariant() } });
        QTest::newRow("sparse record") << sparse << sparseBack;
    }
    void everyColumnSurvivesArchiveAndRestore()
    {
        QFETCH(QVariantMap, book);
        QFETCH(QVariantMap, expected);
        test::insertBook(m_data->connection(), QStringLiteral("Liste"), book);
        // Opened after the insert so that query1 holds the seeded row.
        m_data->openShared();

        moveBook(m_data->query1(), m_data->qZayi(), Placement::Append);
        QCOMPARE(count(QStringLiteral("Liste")), 0);
        QCOMPARE(count(QStringLiteral("Zayi")), 1);
        // The dataset counts are checked as well as the tables: moveBook must update the open
        // datasets, not only the stored rows.
        QCOMPARE(m_data->query1().recordCount(), 0);
        QCOMPARE(m_data->qZayi().recordCount(), 1);

        moveBook(m_data->qZayi(), m_data->query1(), Placement::Append);
        QCOMPARE(count(QStringLiteral("Zayi")), 0);
        const QVariantMap back = storedBook(QStringLiteral("Liste"));
        for (const QString &column : bookColumns()) {
            const QVariant want = expected.value(column);
            const QVariant got = back.value(column);
            // Values are compared as text so that numeric and string storage compare equal; an
            // expected null also accepts an empty string.
            QVERIFY2(want.isNull() ? (got.isNull() || got.toString().isEmpty())
                                   : got.toString() == want.toString(),
                qPrintable(column + QStringLiteral(": ") + got.toString()));
        }
        // Empty page counts stay empty (not 0) all the way through.
        if (expected.value(QStringLiteral("Sayfa")).isNull())
            QVERIFY(m_data->query1().isNull(QStringLiteral("Sayfa")));
    }

    void lendWritesMemberAndDatesAroundTheBook()
    {
        test::insertBook(m_data->connection(), QStringLiteral("Liste"), test::fullBook(3));
        m_data->openShared();
        const QDate lent(2026, 3, 2);
        // The first map fills member columns and the second fills date columns of the Odunc row,
        // around the copied book columns. Dates are stored as ISO text, so lent plus 15 days is
        // read back as the 17th.
        moveBook(m_data->query1(), m_data->qOdunc(), Placement::Insert,
            { { QStringLiteral("OgrenciNo"), 12 },
                { QStringLiteral("OgrenciAdi"), QStringLiteral("Ayşe Kaya") } },
            { { QStringLiteral("ATarih"), lent }, { QStringLiteral("VTarih"), lent.addDays(15) } });
        QSqlQuery q = m_data->connection().query(
            QStringLiteral("SELECT OgrenciNo, OgrenciAdi, ATarih, VTarih, KitapAdi FROM Odunc"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 12);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("2026-03-02"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("2026-03-17"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("Kitap 3"));
        // The open dataset holds the same due date as the stored row.
        QCOMPARE(m_data->qOdunc().asDate(QStringLiteral("VTarih")), lent.addDays(15));
        QCOMPARE(count(QStringLiteral("Liste")), 0);
    }

    void failedDeleteLeavesTheBookInExactlyOneTable()
    {
        test::insertBook(m_data->connection(), QStringLiteral("Liste"), test::fullBook(1));
        test::insertBook(m_data->connection(), QStringLiteral("Liste"), test::fullBook(2));
        m_data->openShared();
        // The second row is made current so the test can show that the cursor stays there after
        // the failed move.
        m_data->query1().setRecNo(2);
        // Makes DELETE on Liste fail with the given message, so the move breaks after it has
        // started.
        test::refuseWrites(m_data->connection(), QStringLiteral("keep"), QStringLiteral("DELETE"),
            QStringLiteral("Liste"), QStringLiteral("kilitli"));

        QVERIFY_THROWS_EXCEPTION(
            DbError, moveBook(m_data->query1(), m_data->qZayi(), Placement::Append));
        // Zayi stays empty, so the book does not end up in both tables.
        QCOMPARE(count(QStringLiteral("Liste")), 2);
        QCOMPARE(count(QStringLiteral("Zayi")), 0);
        QCOMPARE(m_data->query1().recordCount(), 2);
        QCOMPARE(m_data->query1().recNo(), 2);
        QCOMPARE(m_data->qZayi().recordCount(), 0);
        // The failed move leaves no transaction open on the shared connection.
        QVERIFY(!m_data->connection().inTransaction());
    }

    void failureOfAFurtherWriteUndoesTheWholeMove()
    {
        test::insertBook(m_data->connection(), QStringLiteral("Odunc"), test::fullBook(1));
        m_data->openShared();
        // The last argument is a further write run inside the move; when it throws, the insert
        // into Liste and the delete from Odunc are both undone.
        QVERIFY_THROWS_EXCEPTION(DbError,
            moveBook(m_data->qOdunc(), m_data->query1(), Placement::Append, {}, {},
                [] { throw DbError(QStringLiteral("okuma kaydı")); }));
        QCOMPARE(count(QStringLiteral("Odunc")), 1);
        QCOMPARE(count(QStringLiteral("Liste")), 0);
        QCOMPARE(m_data->query1().recordCount(), 0);
        QCOMPARE(m_data->qOdunc().recordCount(), 1);
    }

    void emptySourceWritesNothing()
    {
        m_data->openShared();
        // Moving from an empty dataset throws instead of writing an empty row.
        QVERIFY_THROWS_EXCEPTION(
            DbError, moveBook(m_data->qZayi(), m_data->query1(), Placement::Append));
        QCOMPARE(count(QStringLiteral("Liste")), 0);
        QCOMPARE(m_data->query1().recordCount(), 0);
    }

    void sharedQueriesOpenWithTheirTexts()
    {
        m_data->openShared();
        QCOMPARE(
            m_data->query1().sqlText(), QStringLiteral("Select * From Liste\nOrder By DemirbasNo"));
        QVERIFY(m_data->qSayi1().isActive());
        QCOMPARE(m_data->qSayi1().recordCount(), 0);
        // Expr1001 is the name the unnamed count column gets in qSayi3.
        QCOMPARE(m_data->qSayi3().field(1).name, QStringLiteral("Expr1001"));
        for (const char *name : { "Query1", "QZayi", "QOdunc", "QOkuma", "QUye" })
            QVERIFY2(m_data->dataset(QString::fromLatin1(name))->isActive(), name);
        // Fark is a field the Odunc query adds on top of the stored columns.
        QVERIFY(m_data->qOdunc().hasField(QStringLiteral("Fark")));
    }
};

QTEST_GUILESS_MAIN(TestBookMove)
#include "test_bookmove.moc"
