// The rows of Ayirtma come from the network: SQLite and a PostgreSQL server take and refuse
// the same ones (the cases run once on each store), whatever kind of value a writer binds.
#include "connection.h"
#include "error.h"
#include "libraryschema.h"
#include "teststore.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace belvira;

namespace {
// The order matches both the INSERT column list and programRow's values; insert pairs them by
// index, so a value list needs at least five entries.
const QStringList kColumns = { "AyirtmaNo", "DemirbasNo", "UyeNo", "Tarih", "Durum" };
} // namespace

// One store and one connection serve the whole run; each test function leaves Ayirtma empty for
// the next.
class TestHoldRows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Created before the connection and, in cleanupTestCase, destroyed after it.
    std::unique_ptr<test::TestStore> m_store;
    // Opened on a file inside m_dir, which outlives both pointers because it is declared first.
    std::unique_ptr<Connection> m_db;

    /** Inserts one row; false when the store refused it. */
    bool insert(const QVariantList &values)
    {
        // Each key is a column name, and it matches the :name placeholder of the same name in the
        // statement.
        QVariantMap params;
        for (int i = 0; i < kColumns.size(); ++i)
            params.insert(kColumns.at(i), values.at(i));
        try {
            m_db->exec("INSERT INTO Ayirtma (AyirtmaNo, DemirbasNo, UyeNo, Tarih, Durum) VALUES "
                       "(:AyirtmaNo, :DemirbasNo, :UyeNo, :Tarih, :Durum)",
                params);
            return true;
        } catch (const DbError &e) {
            qInfo("refused: %s", qPrintable(e.message()));
            return false;
        }
    }
    QVariantList programRow(int number) const
    {
        // The date is written through the dialect's dateToStore, so each store gets a day in its
        // own form.
        return { number, "0001", 7, m_db->dialect().dateToStore(QDate(2026, 12, 1)), "istendi" };
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = std::make_unique<test::TestStore>();
        m_db = std::make_unique<Connection>();
        m_db->openStore(m_dir.filePath("Data.mdb"), libraryTables());
        qInfo("on %s", m_db->isServer() ? "the server" : "SQLite");
    }
    void cleanupTestCase()
    {
        m_db.reset();
        m_store.reset();
    }
    // Emptying the table after each case keeps the COUNT check and the clash on AyirtmaNo 2 true
    // for every case.
    void cleanup() { m_db->exec("DELETE FROM Ayirtma"); }

    // One column changed at a time from a row as the program writes it.
    void bothStoresTakeAndRefuseTheSameRows_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("taken");
        // A default QVariant binds SQL NULL.
        const QVariant null;
        // Taken
        for (const QString &state : holdStateTexts())
            QTest::addRow("state %s", qPrintable(state)) << "Durum" << QVariant(state) << true;
        QTest::newRow("a day as ISO text") << "Tarih" << QVariant("2026-12-01") << true;
        QTest::newRow("29 February of a leap year") << "Tarih" << QVariant("2028-02-29") << true;
        QTest::newRow("a member's number as text") << "UyeNo" << QVariant("7") << true;
        QTest::newRow("seven Turkish letters") << "DemirbasNo" << QVariant("ÇĞİÖŞÜı") << true;
        // The store does not look the book or the member up: a hold outlives a book sent to
        // the archive, and the requests are checked before they are written.
        QTest::newRow("a book the library lacks") << "DemirbasNo" << QVariant("9999") << true;
        QTest::newRow("a member the class lacks") << "UyeNo" << QVariant(999) << true;
        // Refused
        QTest::newRow("no number") << "AyirtmaNo" << null << false;
        QTest::newRow("a number in words") << "AyirtmaNo" << QVariant("bir") << false;
        QTest::newRow("no book") << "DemirbasNo" << null << false;
        // Eight characters are refused, while programRow's four-character "0001" and the seven
        // Turkish letters above are taken.
        QTest::newRow("a book number of eight") << "DemirbasNo" << QVariant("00000001") << false;
        QTest::newRow("no member") << "UyeNo" << null << false;
        QTest::newRow("a member in words") << "UyeNo" << QVariant("yedi") << false;
        QTest::newRow("no day") << "Tarih" << null << false;
        QTest::newRow("a day in words") << "Tarih" << QVariant("yarın") << false;
        QTest::newRow("30 February") << "Tarih" << QVariant("2026-02-30") << false;
        QTest::newRow("29 February of a common year") << "Tarih" << QVariant("2026-02-29") << false;
        QTest::newRow("month 13") << "Tarih" << QVariant("2026-13-01") << false;
        QTest::newRow("year 0") << "Tarih" << QVariant("0000-06-01") << false;
        QTest::newRow("a day as a number") << "Tarih" << QVariant(20261201) << false;
        QTest::newRow("no state") << "Durum" << null << false;
        QTest::newRow("an unknown state") << "Durum" << QVariant("iptal") << false;
        QTest::newRow("a state in capitals") << "Durum" << QVariant("ISTENDI") << false;
        // Only a trailing space differs from a taken state, so the texts are compared exactly.
        QTest::newRow("a state with a space") << "Durum" << QVariant("hazir ") << false;
    }
    void bothStoresTakeAndRefuseTheSameRows()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, taken);
        QVariantList row = programRow(1);
        // Only the column named by the row changes; the other four keep programRow's values.
        row[kColumns.indexOf(column)] = value;
        QCOMPARE(insert(row), taken);
        // A count of 0 shows that a refused insert left no row behind.
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), taken ? 1 : 0);
        if (!taken)
            return;
        // What is taken reads back as its kind: a number as a number, a day as that day.
        const QVariant stored = m_db->scalar("SELECT " + column + " FROM Ayirtma");
        // The member number is compared as an integer, so text "7" must read back as the number 7.
        if (column == "UyeNo")
            QCOMPARE(stored.toLongLong(), value.toLongLong());
        else if (column == "Tarih")
            QCOMPARE(m_db->dialect().dateFromStore(stored),
                QDate::fromString(value.toString(), Qt::ISODate));
        else
            QCOMPARE(stored.toString(), value.toString());
    }

    // A change is held to the same rules as a new row.
    void changesAreHeldToTheSameRules_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("taken");
        QTest::newRow("to ready") << "Durum" << QVariant("hazir") << true;
        QTest::newRow("to an unknown state") << "Durum" << QVariant("iptal") << false;
        QTest::newRow("to no state") << "Durum" << QVariant() << false;
        QTest::newRow("to a day in words") << "Tarih" << QVariant("yarın") << false;
        QTest::newRow("to no number") << "AyirtmaNo" << QVariant() << false;
        QTest::newRow("to a number taken") << "AyirtmaNo" << QVariant(2) << false;
    }
    void changesAreHeldToTheSameRules()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, taken);
        QVERIFY(insert(programRow(1)));
        // A second row makes AyirtmaNo 2 taken, so moving row 1 to that number must clash.
        QVERIFY(insert(programRow(2)));
        bool changed = true;
        try {
            m_db->exec(
                "UPDATE Ayirtma SET " + column + " = :v WHERE AyirtmaNo = 1", { { "v", value } });
        } catch (const DbError &e) {
            qInfo("refused: %s", qPrintable(e.message()));
            changed = false;
        }
        QCOMPARE(changed, taken);
        // Row 1 is still found by number 1, because a refused change leaves it alone. Its Durum is
        // then still "istendi", while a taken change to "hazir" shows the new text.
        QCOMPARE(m_db->scalar("SELECT Durum FROM Ayirtma WHERE AyirtmaNo = 1").toString(),
            taken ? value.toString() : QString("istendi"));
    }
};

QTEST_GUILESS_MAIN(TestHoldRows)
#include "test_holdrows.moc"
