/*
 * Exercises Holds against a real store opened in a temporary folder, with today fixed through
 * setTodayProvider. Each test starts from init's library: four books in Liste (0001, 0002, 0005,
 * 0006), book 0003 in Odunc lent to member 9, and members 7, 8 and 9. Results are checked through
 * Holds' return values and HoldRefused or DbError throws, and also by reading Durum in Ayirtma
 * directly. request() checks member number and name together, while place() takes only a number.
 * accept, decline, remove, bookReturned and bookLent move a row between istendi, ayrildi, hazir
 * and bitti. Two tests rebuild the store from a shortened table list to see which absent tables
 * opening will add.
 */
#include "clock.h"
#include "connection.h"
#include "holds.h"
#include "libraryschema.h"
#include "testdata.h"
#include "teststore.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

// QTest::addColumn needs a registered metatype, so this lets refusals_data carry
// HoldRefused::Reason as a data column.
Q_DECLARE_METATYPE(HoldRefused::Reason)

/** A small library: two books on the shelf, one on loan, three members. */
class TestHolds : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    // cleanup releases these in a set order: Holds first, then the connection, then the folder
    // holding its file.
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Holds> m_holds;

    // Valid only between init and cleanup; the two schema tests reset m_connection and never call
    // it afterwards.
    Connection &db() { return *m_connection; }

    // Reads the stored state past Holds, so a test sees what was really written rather than what
    // the API reports.
    QString stateOf(int number)
    {
        return db().scalar("SELECT Durum FROM Ayirtma WHERE AyirtmaNo = :n", { { "n", number } })
            .toString();
    }

private Q_SLOTS:
    void init()
    {
        // A fixed day keeps anything Holds dates stable; returnMakesReadyForFirstWaiting moves it
        // on by one day.
        setTodayProvider([] { return QDate(2026, 12, 1); });
        m_store = std::make_unique<test::TestStore>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_connection = std::make_unique<Connection>();
        m_connection->openStore(m_dir->filePath("Data.mdb"), libraryTables());
        for (const char *no : { "0001", "0002", "0005", "0006" }) {
            test::insertBook(db(), "Liste",
                { { "DemirbasNo", QString(no) }, { "KitapAdi", QString(QString("Kitap ") + QLatin1String(no)) } });
        }
        // Because 0003 is out on loan rather than in Liste, accepting or placing a hold on it
        // gives ayrildi instead of hazir.
        test::insertBook(db(), "Odunc",
            QVariantMap { { "DemirbasNo", "0003" }, { "KitapAdi", "Çalıkuşu" }, { "OgrenciNo", 9 },
                { "OgrenciAdi", "Ödünç Alan" } });
        // These names use İ, ı, Ş and Ç, so memberPair can test Turkish case folding against them.
        const QList<QPair<int, QString>> members
            = { { 7, "Ayşe Işık" }, { 8, "İsmail Çelik" }, { 9, "Ödünç Alan" } };
        for (const auto &[no, name] : members)
            db().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (:n, :a)", { { "n", no }, { "a", name } });
        // Built last, once the tables and rows it reads exist.
        m_holds = std::make_unique<Holds>(db());
    }

    void cleanup()
    {
        m_holds.reset();
        m_connection.reset();
        m_dir.reset();
        m_store.reset();
        // An empty provider goes back to the real date for whatever runs next.
        setTodayProvider({});
    }

    void olderLibraryGetsTheTable()
    {
        // A library written before the requests existed: the five tables alone.
        m_holds.reset();
        // The store made by init is dropped, and a fresh folder is used so the reduced schema
        // starts from nothing.
        m_connection.reset();
        m_store.reset();
        m_store = std::make_unique<test::TestStore>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVector<TableDef> older = libraryTables();
        // Guards the assumption that Ayirtma is the last table, so removeLast drops exactly that
        // one.
        QVERIFY(older.last().name == "Ayirtma");
        older.removeLast();
        {
            Connection first;
            first.openStore(m_dir->filePath("Data.mdb"), older);
            QVERIFY(!first.tableNames().contains("Ayirtma", Qt::CaseInsensitive));
            // A row written before reopening shows the table is added without losing data; the
            // count at 87 checks it.
            test::insertBook(first, "Liste", QVariantMap { { "DemirbasNo", "0001" } });
        }
        Connection again;
        again.openStore(m_dir->filePath("Data.mdb"), libraryTables());
        QVERIFY(again.findProblems(false).isEmpty());
        QCOMPARE(again.scalar("SELECT COUNT(*) FROM Liste").toInt(), 1);
        Holds holds(again);
        again.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Ali')");
        // The lowercase "ali" matches the stored 'Ali', and 1 is the first number in the newly
        // made table.
        QCOMPARE(holds.request(1, "ali", "0001"), 1);
    }

    void missingOlderTableIsStillDamage()
    {
        // Only tables added later are made; a library that lost one of its own is refused.
        m_holds.reset();
        m_connection.reset();
        m_store.reset();
        m_store = std::make_unique<test::TestStore>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVector<TableDef> broken = libraryTables();
        // Ayirtma's absence alone is accepted, as the test above shows, so the StoreDamagedError
        // below must come from the missing Uyeler.
        broken.removeIf([](const TableDef &t) { return t.name == "Uyeler" || t.name == "Ayirtma"; });
        {
            Connection first;
            first.openStore(m_dir->filePath("Data.mdb"), broken);
        }
        Connection again;
        QVERIFY_THROWS_EXCEPTION(StoreDamagedError,
            again.openStore(m_dir->filePath("Data.mdb"), libraryTables()));
    }

    void memberPair_data()
    {
        QTest::addColumn<int>("memberNo");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as listed") << 7 << "Ayşe Işık" << true;
        QTest::newRow("turkish capitals") << 7 << "AYŞE IŞIK" << true;
        QTest::newRow("turkish small") << 7 << "ayşe ışık" << true;
        QTest::newRow("dotted capital") << 8 << "İSMAİL ÇELİK" << true;
        // Leading, trailing and repeated inner spaces are ignored in the comparison.
        QTest::newRow("spaces") << 7 << "  Ayşe   Işık " << true;
        // Under Turkish rules ASCII "I" folds to "ı", not "i", so "ISMAIL" does not match
        // "İsmail".
        QTest::newRow("ascii capital I is ı") << 8 << "ISMAIL CELIK" << false;
        QTest::newRow("other member's name") << 8 << "Ayşe Işık" << false;
        QTest::newRow("unknown number") << 70 << "Ayşe Işık" << false;
        QTest::newRow("empty name") << 7 << "" << false;
        // A quoted fragment is refused as an ordinary WrongMember; a DbError would escape the
        // catch and fail the row.
        QTest::newRow("sql in name") << 7 << "' OR '1'='1" << false;
    }

    void memberPair()
    {
        QFETCH(int, memberNo);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        try {
            // 0001 is on the shelf and unrequested, so only the member check can refuse here.
            const int number = m_holds->request(memberNo, name, "0001");
            QVERIFY(accepted);
            QCOMPARE(stateOf(number), "istendi");
        } catch (const HoldRefused &e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            // Every refused row gives the same reason, unknown number and empty name included. The
            // message check exempts an empty name because every string contains the empty one.
            QCOMPARE(e.reason(), HoldRefused::Reason::WrongMember);
            // The refusal never says which part was wrong.
            QVERIFY(!e.message().contains(name) || name.isEmpty());
            // A refusal writes no row.
            QCOMPARE(db().scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 0);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("book");
        QTest::addColumn<HoldRefused::Reason>("reason");
        QTest::newRow("unknown book") << QStringList() << "0099" << HoldRefused::Reason::UnknownBook;
        // An empty book number is treated like one that is in no table.
        QTest::newRow("empty book") << QStringList() << "" << HoldRefused::Reason::UnknownBook;
        QTest::newRow("twice") << QStringList { "0001" } << "0001" << HoldRefused::Reason::AlreadyAsked;
        // The three earlier requests, including lent 0003, reach the limit of three open holds, so
        // the fourth is refused as TooMany.
        QTest::newRow("fourth") << QStringList { "0001", "0002", "0003" } << "0005"
                                << HoldRefused::Reason::TooMany;
    }

    void refusals()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, book);
        QFETCH(HoldRefused::Reason, reason);
        // Each earlier request must succeed; a throw here fails the row before the refusal is
        // tried.
        for (const QString &b : before)
            m_holds->request(7, "Ayşe Işık", b);
        try {
            m_holds->request(7, "Ayşe Işık", book);
            QFAIL("accepted");
        } catch (const HoldRefused &e) {
            QCOMPARE(e.reason(), reason);
        }
        // The table holds exactly the earlier rows, so the refused call added nothing.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), before.size());
        // The teacher's holds count against the same limit.
        if (reason == HoldRefused::Reason::TooMany)
            QVERIFY_THROWS_EXCEPTION(HoldRefused, m_holds->place(7, "0006"));
    }

    void endedRequestsFreeRoom()
    {
        const int a = m_holds->request(7, "Ayşe Işık", "0001");
        m_holds->request(7, "Ayşe Işık", "0002");
        m_holds->request(7, "Ayşe Işık", "0003");
        // Declining ends a at bitti, which drops member 7's open count from 3 to 2 and leaves room
        // for the fourth request at 186.
        m_holds->decline(a);
        QCOMPARE(stateOf(a), "bitti");
        QCOMPARE(m_holds->openCount(7), 2);
        m_holds->request(7, "Ayşe Işık", "0005");
        // A declined request may be asked again.
        m_holds->request(8, "ismail çelik", "0001");
        // A row already ended cannot be declined again.
        QVERIFY_THROWS_EXCEPTION(HoldRefused, m_holds->decline(a));
    }

    void acceptOnShelfIsReady()
    {
        const int a = m_holds->request(7, "Ayşe Işık", "0001");
        const int b = m_holds->request(8, "İsmail Çelik", "0001");
        // 0001 is on the shelf, so accepting makes it ready at once.
        m_holds->accept(a);
        QCOMPARE(stateOf(a), "hazir");
        // The book is ready for the first: the second waits.
        m_holds->accept(b);
        QCOMPARE(stateOf(b), "ayrildi");
        // Accepting works only from istendi; a row already hazir is refused.
        QVERIFY_THROWS_EXCEPTION(HoldRefused, m_holds->accept(a));
        // Ready rows come back joined with the member's name and the book's Liste title.
        QCOMPARE(m_holds->inState(HoldState::Ready).size(), 1);
        QCOMPARE(m_holds->inState(HoldState::Ready).first().memberName, "Ayşe Işık");
        QCOMPARE(m_holds->inState(HoldState::Ready).first().title, "Kitap 0001");
    }

    void returnMakesReadyForFirstWaiting()
    {
        const int first = m_holds->request(8, "İsmail Çelik", "0003");
        // An unaccepted request is not waiting, so a return makes nothing ready.
        QVERIFY(m_holds->bookReturned("0003") == std::nullopt); // the request is not accepted
        QCOMPARE(stateOf(first), "istendi");
        m_holds->accept(first);
        QCOMPARE(stateOf(first), "ayrildi");
        // The second hold is placed a day later than the first is accepted, so the first is both
        // earlier and lower-numbered.
        setTodayProvider([] { return QDate(2026, 12, 2); });
        // place skips the request step; with the book out the hold waits at once.
        const int second = m_holds->place(7, "0003");
        QCOMPARE(stateOf(second), "ayrildi");
        // The return picks the first waiting row, member 8's, moves it to hazir and reports it;
        // member 7's stays ayrildi.
        const std::optional<HoldRow> ready = m_holds->bookReturned("0003");
        QVERIFY(ready);
        QCOMPARE(ready->number, first);
        QCOMPARE(ready->memberNo, 8);
        QCOMPARE(ready->memberName, "İsmail Çelik");
        QCOMPARE(stateOf(first), "hazir");
        QCOMPARE(stateOf(second), "ayrildi");
        // A second return while one is ready makes nobody else ready.
        QVERIFY(!m_holds->bookReturned("0003"));

        // Lending it to someone else: the ready member comes first in the question.
        const std::optional<HoldRow> other = m_holds->heldForOther("0003", 9);
        // For a borrower who is not the ready member, the ready hold is the one reported.
        QVERIFY(other);
        QCOMPARE(other->memberNo, 8);
        QVERIFY(m_holds->heldForOther("0003", 8)); // member 7 still waits
        // Asking for the ready member skips that member's own hold and finds member 7 still
        // waiting.
        QCOMPARE(m_holds->heldForOther("0003", 8)->memberNo, 7);

        // Lending to the ready member ends that hold and leaves the other waiting.
        m_holds->bookLent("0003", 8);
        QCOMPARE(stateOf(first), "bitti");
        QCOMPARE(stateOf(second), "ayrildi");
        // Only member 7's hold is open, so lending to 7 clashes with nobody.
        QVERIFY(!m_holds->heldForOther("0003", 7));
    }

    void removeEndsAnyState()
    {
        const int a = m_holds->place(7, "0001");
        // place on a shelved book goes straight to hazir.
        QCOMPARE(stateOf(a), "hazir");
        m_holds->remove(a);
        QCOMPARE(stateOf(a), "bitti");
        // An unknown number is refused as HoldRefused, not as a database error.
        QVERIFY_THROWS_EXCEPTION(HoldRefused, m_holds->remove(999));
        // Ended rows are not counted as open for the book.
        QCOMPARE(m_holds->openCountForBook("0001"), 0);
    }

    void failedWriteLeavesNothing()
    {
        // Makes inserts into Ayirtma fail with the given message, so the request fails at the
        // write rather than at any check.
        test::refuseWrites(db(), "no_ayirtma", "INSERT", "Ayirtma", "disk full");
        // The write failure comes out as DbError, separate from the HoldRefused refusals.
        QVERIFY_THROWS_EXCEPTION(DbError, m_holds->request(7, "Ayşe Işık", "0001"));
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 0);
        // No transaction is left open, so the connection can take the next write.
        QVERIFY(!db().inTransaction());
    }
};

// These tests make no widgets, so no GUI application is started.
QTEST_GUILESS_MAIN(TestHolds)
#include "test_holds.moc"
