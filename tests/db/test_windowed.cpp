// A dataset read a window at a time gives what the same dataset read whole gives: the same
// rows in the same order, the same places after edits, and rows written by other programs.
#include "bulkinserter.h"
#include "connection.h"
#include "datasetfixture.h"
#include "dialect.h"

#include <QRandomGenerator>
#include <QTest>
#include <sqlite3.h>

using namespace belvira;
using namespace belvira::test;

namespace {
const QString kLetters
    = QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyzABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ");

QString word(QRandomGenerator &random)
{
    QString w;
    const int length = 1 + int(random.bounded(6));
    for (int i = 0; i < length; ++i)
        w += kLetters.at(int(random.bounded(kLetters.size())));
    return w;
}

/** Values of a field down the whole dataset, folded the Turkish way (letter case aside). */
QStringList column(const Dataset &d, const QString &field)
{
    QStringList values;
    const int f = d.fieldIndex(field);
    for (int row = 0; row < d.recordCount(); ++row) {
        const QVariant v = d.valueAt(row, f);
        values.append(v.isNull() ? QStringLiteral("<null>") : turkishFold(v.toString()));
    }
    return values;
}
} // namespace

class TestWindowed : public QObject, private DatasetFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        openStore();
        m_books->setWindowed(true);
    }
    void cleanup() { closeStore(); }

    // Random Turkish titles and authors (empty and repeated ones among them) over several
    // blocks: every order the user can click reads the same as the dataset read whole.
    void sameOrderAsReadWhole_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("filter");
        QTest::newRow("statement's own order") << QString() << QString();
        QTest::newRow("title ascending") << QStringLiteral("KitapAdi ASC") << QString();
        QTest::newRow("title descending") << QStringLiteral("KitapAdi DESC") << QString();
        QTest::newRow("author, empty ones first") << QStringLiteral("Yazari ASC") << QString();
        QTest::newRow("pages descending") << QStringLiteral("Sayfa DESC") << QString();
        QTest::newRow("pages, filtered by author")
            << QStringLiteral("Sayfa ASC") << QStringLiteral("Yazari = 'Ayşe'");
        QTest::newRow("filter letter case aside") << QString() << QStringLiteral("Yazari = 'AYŞE'");
    }
    void sameOrderAsReadWhole()
    {
        QFETCH(QString, sort);
        QFETCH(QString, filter);
        QRandomGenerator random(7);
        {
            Transaction tx(*m_db);
            BulkInserter books(*m_db, QStringLiteral("Liste"),
                { QStringLiteral("DemirbasNo"), QStringLiteral("KitapAdi"),
                    QStringLiteral("Yazari"), QStringLiteral("Sayfa") });
            for (int n = 0; n < 1300; ++n) {
                const int pick = int(random.bounded(10));
                books.insert({ QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')),
                    pick == 0 ? QVariant() : QVariant(word(random) + u' ' + word(random)),
                    pick == 1 ? QVariant()
                              : QVariant(pick < 5 ? QStringLiteral("Ayşe") : word(random)),
                    pick == 2 ? QVariant() : QVariant(int(random.bounded(40))) });
            }
            tx.commit();
        }
        Dataset whole(*m_db, QStringLiteral("whole"));
        whole.setSql(m_books->sql());
        for (Dataset *d : { m_books.get(), &whole }) {
            d->open();
            d->setFilter(filter);
            d->setFiltered(!filter.isEmpty());
            d->setSort(sort);
        }
        QVERIFY(m_books->isWindowed());
        QVERIFY(!whole.isWindowed());
        QCOMPARE(m_books->recordCount(), whole.recordCount());
        const QString key
            = sort.isEmpty() ? QStringLiteral("DemirbasNo") : sort.section(u' ', 0, 0);
        QCOMPARE(column(*m_books, key), column(whole, key));
        // Read backwards from the end too (the tail is read counting from the end).
        const int f = m_books->fieldIndex(key);
        for (int row = m_books->recordCount() - 1; row >= 0; row -= 97)
            QCOMPARE(m_books->valueAt(row, f).isNull(), whole.valueAt(row, f).isNull());
    }

    void walkingHoldsFewRowsAndPositionsAgree()
    {
        {
            Transaction tx(*m_db);
            BulkInserter books(*m_db, QStringLiteral("Liste"),
                { QStringLiteral("DemirbasNo"), QStringLiteral("KitapAdi") });
            for (int n = 0; n < 30000; ++n)
                books.insert({ QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')),
                    QStringLiteral("Kitap %1").arg(29999 - n) });
            tx.commit();
        }
        m_books->open();
        QCOMPARE(m_books->recordCount(), 30000);
        QVERIFY(m_books->heldRows() <= 256);
        const int title = m_books->fieldIndex(QStringLiteral("KitapAdi"));
        for (int row = 0; row < 30000; ++row) {
            if (m_books->valueAt(row, title).toString()
                != QStringLiteral("Kitap %1").arg(29999 - row))
                QFAIL(qPrintable(QStringLiteral("row %1 reads wrong").arg(row)));
        }
        QVERIFY2(m_books->heldRows() < 15000, qPrintable(QString::number(m_books->heldRows())));
        m_books->last();
        QCOMPARE(m_books->asString(QStringLiteral("DemirbasNo")), QStringLiteral("029999"));
        QVERIFY(m_books->locate(QStringLiteral("DemirbasNo"), QStringLiteral("012345")));
        QCOMPARE(m_books->recNo(), 12346);
        m_books->setSort(QStringLiteral("KitapAdi ASC")); // the current book keeps being current
        QCOMPARE(m_books->asString(QStringLiteral("DemirbasNo")), QStringLiteral("012345"));
        QCOMPARE(titleAt(*m_books, m_books->recNo() - 1), QStringLiteral("Kitap 17654"));
        QVERIFY(m_books->locate(QStringLiteral("KitapAdi"), QStringLiteral("kitap 2999"), true));
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("Kitap 2999"));
    }

    // A book posted or appended stays where the user saw it until the list is ordered anew;
    // a deleted one leaves the next in its place. The store has every change.
    void postedRowsKeepTheirPlace()
    {
        addBooks({ QStringLiteral("Armut"), QStringLiteral("Elma"), QStringLiteral("Kiraz"),
            QStringLiteral("Üzüm") });
        m_books->open();
        m_books->setSort(QStringLiteral("KitapAdi ASC"));
        m_books->first();
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Zerdali"));
        m_books->next(); // posts
        QCOMPARE(titles(*m_books),
            (QStringList { QStringLiteral("Zerdali"), QStringLiteral("Elma"),
                QStringLiteral("Kiraz"), QStringLiteral("Üzüm") }));
        QCOMPARE(m_books->recNo(), 2);
        m_books->append();
        m_books->setValue(QStringLiteral("DemirbasNo"), QStringLiteral("0099"));
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Ayva"));
        m_books->post();
        QCOMPARE(m_books->recNo(), 5);
        QCOMPARE(m_books->recordCount(), 5);
        QCOMPARE(titleAt(*m_books, 4), QStringLiteral("Ayva"));
        m_books->setRecNo(3); // Kiraz
        m_books->remove();
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("Üzüm"));
        QCOMPARE(m_books->recordCount(), 4);
        QCOMPARE(storedCount(QStringLiteral("Liste")), 4);
        m_books->setSort(QStringLiteral("KitapAdi ASC"));
        QCOMPARE(titles(*m_books),
            (QStringList { QStringLiteral("Ayva"), QStringLiteral("Elma"), QStringLiteral("Üzüm"),
                QStringLiteral("Zerdali") }));
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("Üzüm"));
        // Cancelling a new row puts the list back as it was.
        m_books->setRecNo(2);
        m_books->insert();
        QCOMPARE(m_books->recordCount(), 5);
        m_books->cancel();
        QCOMPARE(m_books->recordCount(), 4);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("Elma"));
    }

    // Deleting a book (a lend takes it off the shelf) moves the rows after it up in the
    // blocks held, without reading them again: the list still reads as the store has it,
    // across block edges and after a rollback.
    void deletedRowsLeaveTheListAsStored_data()
    {
        QTest::addColumn<QList<int>>("deleted"); // places (0-based) deleted one after another
        QTest::addColumn<bool>("walkedFirst");
        QTest::addColumn<bool>("rolledBack");
        QTest::newRow("first") << QList<int> { 0 } << false << false;
        QTest::newRow("last of a block") << QList<int> { 63 } << false << false;
        QTest::newRow("first of a block") << QList<int> { 64 } << true << false;
        QTest::newRow("middle, every block held") << QList<int> { 100 } << true << false;
        QTest::newRow("last row") << QList<int> { 199 } << true << false;
        QTest::newRow("one after another at one place") << QList<int> { 62, 62, 62, 62 } << true << false;
        QTest::newRow("spread") << QList<int> { 150, 10, 127, 0 } << true << false;
        QTest::newRow("rolled back") << QList<int> { 70 } << true << true;
    }
    void deletedRowsLeaveTheListAsStored()
    {
        QFETCH(QList<int>, deleted);
        QFETCH(bool, walkedFirst);
        QFETCH(bool, rolledBack);
        QStringList expected;
        {
            Transaction tx(*m_db);
            BulkInserter books(*m_db, QStringLiteral("Liste"),
                { QStringLiteral("DemirbasNo"), QStringLiteral("KitapAdi") });
            for (int n = 0; n < 200; ++n) {
                expected.append(QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
                books.insert({ expected.last(), QStringLiteral("Kitap %1").arg(n) });
            }
            tx.commit();
        }
        m_books->open();
        QVERIFY(m_books->isWindowed());
        if (walkedFirst)
            QCOMPARE(column(*m_books, QStringLiteral("DemirbasNo")).size(), 200);
        const QStringList stored = expected;
        if (rolledBack)
            m_db->begin();
        for (int at : deleted) {
            m_books->setRecNo(at + 1);
            QCOMPARE(m_books->asString(QStringLiteral("DemirbasNo")), expected.at(at));
            m_books->remove();
            expected.removeAt(at);
            // The next book stands in its place (the one before, at the end of the list).
            QCOMPARE(m_books->asString(QStringLiteral("DemirbasNo")),
                expected.at(std::min(at, int(expected.size()) - 1)));
        }
        if (rolledBack) {
            m_db->rollback();
            expected = stored;
        }
        QCOMPARE(m_books->recordCount(), int(expected.size()));
        QCOMPARE(column(*m_books, QStringLiteral("DemirbasNo")), expected);
        // A fresh read agrees.
        m_books->refresh();
        QCOMPARE(column(*m_books, QStringLiteral("DemirbasNo")), expected);
    }

    // Another program (here the plain SQLite library, without anything of this program) adds
    // and changes books: the next open shows them in their Turkish places.
    void rowsOfOtherProgramsTakeTheirPlace()
    {
        addBooks({ QStringLiteral("Armut"), QStringLiteral("Dut") });
        m_books->open();
        m_books->close();
        const char *changes = "INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('0100', 'Çilek');"
                              "UPDATE Liste SET KitapAdi = 'ıhlamur' WHERE KitapAdi = 'Dut';";
        if (m_db->isServer()) {
            // On a server the other program is any other session.
            Connection other;
            other.openServer(m_db->address(), {});
            for (const QString &statement :
                QString::fromUtf8(changes).split(u';', Qt::SkipEmptyParts))
                other.exec(statement);
        } else {
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open(m_db->path().toUtf8().constData(), &other), SQLITE_OK);
            char *error = nullptr;
            const int rc = sqlite3_exec(other, changes, nullptr, nullptr, &error);
            const QString message = QString::fromUtf8(error ? error : "");
            sqlite3_free(error);
            sqlite3_close(other);
            QVERIFY2(rc == SQLITE_OK, qPrintable(message));
        }
        m_books->open();
        m_books->setSort(QStringLiteral("KitapAdi ASC"));
        QCOMPARE(titles(*m_books),
            (QStringList {
                QStringLiteral("Armut"), QStringLiteral("Çilek"), QStringLiteral("ıhlamur") }));
        QVERIFY(m_books->locate(QStringLiteral("KitapAdi"), QStringLiteral("IHLAMUR")));
        QCOMPARE(m_books->recNo(), 3);
    }

    // Other classrooms lend books (their rows leave the list) or take some back after this
    // list counted and read its rows: a look-up by number still lands on the book looked up,
    // not on the one that now stands at its old place.
    void lookupAfterOthersChangedTheList_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("wanted");
        QTest::newRow("rows before it gone, near the end")
            << "DELETE FROM Liste WHERE DemirbasNo < '0021'" << "0590";
        QTest::newRow("rows before it gone, near the start")
            << "DELETE FROM Liste WHERE DemirbasNo < '0021'" << "0030";
        QTest::newRow("rows after it gone, near the end")
            << "DELETE FROM Liste WHERE DemirbasNo > '0580'" << "0450";
        QTest::newRow("rows added before it")
            << "INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('0000a', 'x'), ('0000b', 'y')"
            << "0500";
    }
    void lookupAfterOthersChangedTheList()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, wanted);
        QStringList names;
        for (int i = 1; i <= 600; ++i)
            names.append(QStringLiteral("Kitap %1").arg(i));
        addBooks(names);
        m_books->open();
        QCOMPARE(m_books->recordCount(), 600);
        m_books->last(); // the last block is read and kept
        m_books->first();
        if (m_db->isServer()) {
            Connection other;
            other.openServer(m_db->address(), {});
            other.exec(elsewhere);
        } else {
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open(m_db->path().toUtf8().constData(), &other), SQLITE_OK);
            const int rc = sqlite3_exec(other, elsewhere.toUtf8().constData(), nullptr, nullptr,
                nullptr);
            sqlite3_close(other);
            QCOMPARE(rc, SQLITE_OK);
        }
        QVERIFY(m_books->locate(QStringLiteral("DemirbasNo"), wanted));
        QCOMPARE(m_books->asString(QStringLiteral("DemirbasNo")), wanted);
    }

    void otherShapesAreReadWhole_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("two order terms")
            << QStringLiteral("SELECT * FROM Liste ORDER BY KitapAdi, Yazari");
        QTest::newRow("group") << QStringLiteral(
            "SELECT KitapAdi, COUNT(*) FROM Liste GROUP BY KitapAdi");
        QTest::newRow("join") << QStringLiteral("SELECT * FROM Liste JOIN Zayi ON 1 = 0");
        QTest::newRow("not a table of the schema") << QStringLiteral("SELECT * FROM Yabanci");
    }
    void otherShapesAreReadWhole()
    {
        QFETCH(QString, sql);
        addBooks({ QStringLiteral("Armut") });
        if (sql.contains(QStringLiteral("Yabanci"))) {
            if (m_db->isServer())
                QSKIP("a table without the server's row identity is not the program's");
            m_db->exec(QStringLiteral("CREATE TABLE Yabanci (Ad VARCHAR(10))"));
        }
        m_books->setSql({ sql });
        m_books->open();
        QVERIFY(!m_books->isWindowed());
    }
};

QTEST_GUILESS_MAIN(TestWindowed)
#include "test_windowed.moc"
