// The Turkish order of titles in both stores: the same list runs through the SQLite store and,
// with a test server (BELVIRA_TEST_SERVER), the server's, and both give the order a Turkish
// reader expects (â with a, î with i, û with u, the plain letter first), read by the store,
// sorted in memory and windowed; the searches fold every letter's case; a library file made
// with the earlier order gets the current order's indexes at its next start.
#include "connection.h"
#include "dataset.h"
#include "librarydata.h"
#include "libraryschema.h"
#include "searches.h"
#include "testdata.h"
#include "teststore.h"
#include "turkishorder.h"

#include <QProcess>
#include <algorithm>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace belvira;

namespace {

// a b c ç d e f g ğ h ı i j k l m n o ö p r s ş t u ü v y z; â, î, û differ from a, i, u only
// where the letters are otherwise the same, and then come after them. No two titles differ
// in letter case alone, so the order is the same whatever a store does with letter case.
const QStringList kTurkishOrder { "Aba", "Âdet", "Adım", "Ağaç", "bal", "Cam", "Çam", "dağ", "Dinî",
    "Ev", "Fil", "Gül", "Hala", "Hâlâ", "Halk", "ılık", "Irmak", "İmam", "İnce", "jale", "Kâğıt",
    "Kaşif", "Kâşif", "KÂTİP", "Kaz", "Lale", "Mısır", "MİLLET", "Milli", "MİLLÎ", "Nar", "od",
    "Ödev", "Pul", "Ruh", "RÛH", "Su", "Şu", "Tuz", "Uçak", "Ûfuk", "Ümit", "Vazo", "Yol", "Zil" };

/** The titles, stored in an order of their own (every seventh, round and round). */
void fill(LibraryData &data)
{
    const int n = int(kTurkishOrder.size());
    for (int i = 0; i < n; ++i) {
        const int at = (i * 7) % n;
        test::insertBook(data.connection(), "Liste",
            { { "DemirbasNo", QString::number(i + 1) }, { "KitapAdi", kTurkishOrder.at(at) } });
    }
}

QStringList titles(Dataset &books)
{
    QStringList values;
    for (books.first(); !books.eof(); books.next())
        values.append(books.asString("KitapAdi"));
    return values;
}

/** The titles in the store's Turkish order, by SQL and by a dataset read whole and windowed. */
void checkOrders(LibraryData &data, const QString &store)
{
    Connection &db = data.connection();
    QStringList byStore;
    QSqlQuery q = db.query("SELECT KitapAdi FROM Liste ORDER BY "
        + db.dialect().orderTerm(db.dialect().turkishOrder("KitapAdi"), false));
    while (q.next())
        byStore.append(q.value(0).toString());
    QVERIFY2(byStore == kTurkishOrder, qPrintable(store + ": " + byStore.join(' ')));
    QStringList descending;
    QSqlQuery d = db.query("SELECT KitapAdi FROM Liste ORDER BY "
        + db.dialect().orderTerm(db.dialect().turkishOrder("KitapAdi"), true));
    while (d.next())
        descending.prepend(d.value(0).toString());
    QVERIFY2(descending == kTurkishOrder, qPrintable(store + " DESC: " + descending.join(' ')));

    for (const bool windowed : { false, true }) {
        Dataset books(db, "Kitaplar");
        books.setSql({ "SELECT * FROM Liste" });
        books.setWindowed(windowed);
        books.open();
        books.setSort("KitapAdi ASC");
        const QStringList sorted = titles(books);
        QVERIFY2(sorted == kTurkishOrder,
            qPrintable(store + (windowed ? " windowed: " : " in memory: ") + sorted.join(' ')));
    }
}

} // namespace

class TestTurkishOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothStoresGiveTheTurkishOrder()
    {
        {
            QTemporaryDir dir;
            LibraryData files(dir.path());
            QVERIFY(!files.connection().isServer());
            fill(files);
            checkOrders(files, "SQLite");
        }
        if (!test::onTestServer())
            return; // the server's half runs with a test server
        test::TestStore store;
        {
            // A library set up by the earlier order, whose indexes go at the next start.
            Connection old;
            old.openServer(store.address(), libraryTables());
            old.exec("CREATE INDEX ix_Liste_KitapAdi_order ON Liste (KitapAdi COLLATE "
                     "\"tr-TR-x-icu\" NULLS FIRST, belvira_id)");
            old.exec("CREATE INDEX ix_Liste_KitapAdi_fold ON Liste ((lower(translate(KitapAdi, "
                     "'IİÇĞÖŞÜ', 'ıiçğöşü') COLLATE \"C\")))");
        }
        QTemporaryDir dir;
        LibraryData server(dir.path());
        QVERIFY(server.connection().isServer());
        QCOMPARE(server.connection()
                     .scalar("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes "
                             "WHERE tablename = 'liste' AND indexname LIKE 'ix_liste_kitapadi%'")
                     .toString(),
            QString("ix_liste_kitapadi_casefold,ix_liste_kitapadi_tr"));
        fill(server);
        checkOrders(server, "PostgreSQL");
    }

    void listsSortedInMemoryGiveTheStoresOrder()
    {
        // The users' and profiles' lists, the permission editor and the reading chart sort
        // in memory; a shuffled list must come out in the stores' order.
        QStringList shuffled = kTurkishOrder;
        std::reverse(shuffled.begin(), shuffled.end());
        std::rotate(shuffled.begin(), shuffled.begin() + shuffled.size() / 3, shuffled.end());
        std::stable_sort(shuffled.begin(), shuffled.end(), TurkishOrder());
        QCOMPARE(shuffled, kTurkishOrder);
        const TurkishOrder order;
        QVERIFY(order.compare("Hala", "Hâlâ") < 0);
        QVERIFY(order.compare("MİLLÎ", "Milli") > 0);
        QCOMPARE(order.compare("ILIK", "ılık"), 0);
    }

    void searchesFoldEveryLettersCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("â, small") << "kâ" << QStringList { "Kâğıt", "Kâşif", "KÂTİP" };
        QTest::newRow("Â, capital") << "KÂ" << QStringList { "Kâğıt", "Kâşif", "KÂTİP" };
        QTest::newRow("a is not â") << "ka" << QStringList { "Kaşif", "Kaz" };
        QTest::newRow("î, small") << "millî" << QStringList { "MİLLÎ" };
        QTest::newRow("Î, capital") << "DİNÎ" << QStringList { "Dinî" };
        QTest::newRow("i is not î") << "milli" << QStringList { "Milli" };
        QTest::newRow("û, small") << "rû" << QStringList { "RÛH" };
        QTest::newRow("Û, capital") << "Ûf" << QStringList { "Ûfuk" };
        QTest::newRow("dotted İ") << "mİ" << QStringList { "MİLLET", "Milli", "MİLLÎ" };
        QTest::newRow("dotless I") << "I" << QStringList { "ılık", "Irmak" };
        QTest::newRow("whole title") << "hâlâ" << QStringList { "Hâlâ" };
    }
    void searchesFoldEveryLettersCase()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        test::TestStore store; // the server's, with a test server
        QTemporaryDir dir;
        LibraryData data(dir.path());
        fill(data);
        data.openShared();
        searchBooks(data.query1(), BookCriterion::Title, typed);
        QCOMPARE(titles(data.query1()), found);
        // A record found by its folded title, as the lists' locate finds it.
        Dataset &books = data.query1();
        searchBooks(books, BookCriterion::Title, {});
        QVERIFY(books.locate("KitapAdi", typed, true));
        QVERIFY2(
            found.contains(books.asString("KitapAdi")), qPrintable(books.asString("KitapAdi")));
    }

    // A Data.mdb of the earlier order: its order indexes put â, î and û after z.
    void aFileOfTheEarlierOrderGetsTheNewIndexesAtItsNextStart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.mdb");
        {
            Connection old;
            old.openSqlite(path, libraryTables());
            // The earlier order's expression: Turkish capitals folded, then each Turkish
            // letter after the one it follows.
            const auto previous = [](const QString &column) -> QString {
                QString expr = column;
                for (const auto &[capital, small] : { std::pair { "I", "ı" }, { "İ", "i" },
                         { "Ç", "ç" }, { "Ğ", "ğ" }, { "Ö", "ö" }, { "Ş", "ş" }, { "Ü", "ü" } }) {
                    expr = QString("replace(%1,'%2','%3')").arg(expr, capital, small);
                }
                expr = "lower(" + expr + ")";
                for (const auto &[letter, follows] : { std::pair { "ç", "c" }, { "ğ", "g" },
                         { "ı", "h" }, { "ö", "o" }, { "ş", "s" }, { "ü", "u" } }) {
                    expr = QString("replace(%1,'%2','%3%4')")
                               .arg(expr, letter, follows, QChar(0x7f));
                }
                return expr;
            };
            for (const auto &[table, column] : { std::pair { "Liste", "KitapAdi" },
                     { "Liste", "Yazari" }, { "Uyeler", "UyeAdi" }, { "OkumaSayisi", "KitapAdi" } })
                old.exec(QString("CREATE INDEX ix_%1_%2_order ON %1 (%3)")
                             .arg(table, column, previous(column)));
        }
        {
            LibraryData data(dir.path());
            fill(data);
            Connection &db = data.connection();
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                               "name LIKE '%\\_order' ESCAPE '\\'")
                         .toInt(),
                0);
            for (const char *index : { "ix_Liste_KitapAdi_tr", "ix_Liste_Yazari_tr",
                     "ix_Uyeler_UyeAdi_tr", "ix_OkumaSayisi_KitapAdi_tr" }) {
                QCOMPARE(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = :n",
                               { { "n", QString(index) } })
                             .toInt(),
                    1);
            }
            // The list's order is read from the new index, not sorted.
            QSqlQuery plan = db.query("EXPLAIN QUERY PLAN SELECT * FROM Liste ORDER BY "
                + db.dialect().orderTerm(db.dialect().turkishOrder("KitapAdi"), false));
            QStringList steps;
            while (plan.next())
                steps.append(plan.value(3).toString());
            QVERIFY2(steps.join(' ').contains("ix_Liste_KitapAdi_tr"), qPrintable(steps.join(' ')));
            QVERIFY2(!steps.join(' ').contains("TEMP B-TREE"), qPrintable(steps.join(' ')));
            data.openShared();
            Dataset &books = data.query1();
            books.setSort("KitapAdi ASC");
            QCOMPARE(titles(books), kTurkishOrder);
        }
        // Still an ordinary SQLite file: another program writes a row and checks the file.
        QProcess python;
        python.start("python3",
            { "-c",
                "import sqlite3, sys\n"
                "c = sqlite3.connect(sys.argv[1])\n"
                "c.execute(\"INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('999', 'Âşık')\")\n"
                "c.commit()\n"
                "print(c.execute('PRAGMA integrity_check').fetchone()[0])\n",
                path });
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QString("ok"));
        LibraryData again(dir.path());
        again.openShared();
        Dataset &books = again.query1();
        books.setSort("KitapAdi ASC");
        QStringList expected = kTurkishOrder;
        expected.insert(expected.indexOf("Ağaç") + 1, "Âşık"); // aşık: after ağaç, before bal
        QCOMPARE(titles(books), expected);
    }
};

QTEST_GUILESS_MAIN(TestTurkishOrder)
#include "test_turkishorder.moc"
