// The library and the users on a PostgreSQL server: programs side by side racing for one
// row, a connection lost in the middle of a lend, the Turkish order and search of the
// server, a new database set up with both stores and the first administrator, and databases
// that are not ours refused untouched. Runs only on a test server (BELVIRA_TEST_SERVER).
#include "circulation.h"
#include "connection.h"
#include "dataset.h"
#include "dialect.h"
#include "error.h"
#include "lendingfixture.h"
#include "libraryschema.h"
#include "scripteddialogs.h"
#include "searches.h"
#include "testdata.h"
#include "teststore.h"
#include "usercontrol.h"
#include "userstore.h"
#include "userstoreschema.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace belvira;

namespace {

enum class Race { Lend, TakeBack, Archive, Edit, Delete };

Dataset &sourceOf(LibraryData &data, Race race)
{
    return race == Race::TakeBack ? data.qOdunc() : data.query1();
}

void run(LibraryData &data, Race race, const QString &who)
{
    const QDate day = test::LendingFixture::fixedToday();
    switch (race) {
    case Race::Lend:
        circulation::lend(data, 7, who, day, day.addDays(15));
        break;
    case Race::TakeBack:
        circulation::takeBack(data, day);
        break;
    case Race::Archive:
        circulation::archive(data, data.query1());
        break;
    case Race::Edit:
        data.query1().setValue("KitapAdi", who);
        data.query1().post();
        break;
    case Race::Delete:
        data.query1().remove();
        break;
    }
}

QStringList column(Connection &connection, const QString &sql)
{
    QStringList values;
    QSqlQuery q = connection.query(sql);
    while (q.next())
        values.append(q.value(0).toString());
    return values;
}

} // namespace

class TestServerStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!test::onTestServer())
            QSKIP("needs a PostgreSQL test server (BELVIRA_TEST_SERVER)");
    }

    void twoProgramsRaceForOneRow_data()
    {
        QTest::addColumn<Race>("race");
        QTest::newRow("lend") << Race::Lend;
        QTest::newRow("take back") << Race::TakeBack;
        QTest::newRow("archive") << Race::Archive;
        QTest::newRow("edit") << Race::Edit;
        QTest::newRow("delete") << Race::Delete;
    }
    // Runs once for each row of the data table above. Program A works on this thread and program B
    // on its own thread, and both open the one store. The fixed end state for each action shows
    // that only B's change was written.
    void twoProgramsRaceForOneRow()
    {
        // Program A on this thread, program B on a thread of its own: both show the same
        // book; B acts first and keeps its transaction open while A's statement arrives, so
        // A meets the row B holds, waits, and finds it gone or changed once B commits.
        QFETCH(Race, race);
        // ScriptedDialogs is set up before the fixture, as in the other tests that lend or take
        // back.
        test::ScriptedDialogs dialogs;
        test::LendingFixture a;
        // For TakeBack the book starts in Odunc, so there is a loan to take back. For every other
        // action it starts on the shelf in Liste.
        a.addBook(race == Race::TakeBack ? "Odunc" : "Liste", 1);
        a.addMember(7, "Ayşe Yılmaz");
        a.openShared();
        // A reads the book before B acts. A's later action therefore works from a view that B's
        // commit makes stale.
        QCOMPARE(sourceOf(a.data(), race).recordCount(), 1);

        // Stage 0 means B has not yet acted. Stage 1 means B has acted and still holds its open
        // transaction. Stage 2 means B has committed or has failed. The value is atomic because
        // both threads read and write it.
        std::atomic<int> stage { 0 };
        QString failureOfB;
        // B opens the store at A's connection path, so both programs work on the one database.
        const QString folder = a.data().connection().path();
        std::thread programB([&] {
            try {
                LibraryData b(folder);
                b.openShared();
                // B's change stays uncommitted until commit(). The 400 ms sleep gives A time to
                // send its statement and block on the row B holds.
                Transaction holding(b.connection());
                run(b, race, "Veli Kaya");
                stage = 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                holding.commit();
            } catch (const std::exception &e) {
                // B's exceptions are caught inside the thread, because an exception leaving a
                // std::thread function calls std::terminate. The text is checked after the join.
                failureOfB = QString::fromUtf8(e.what());
            }
            // Stage is set to 2 on failure too, so A's wait loop below ends even if B failed
            // before acting.
            stage = 2;
        });
        // A polls every 5 ms until B has acted. A's own action then runs while B's transaction is
        // still open.
        while (stage == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        bool staleForA = false;
        QString textForA;
        // A StaleRowError is the expected outcome. Any other DbError only keeps its message, so
        // the QVERIFY2 below reports it.
        try {
            run(a.data(), race, "Ayşe Yılmaz");
        } catch (const StaleRowError &e) {
            staleForA = true;
            textForA = e.message();
        } catch (const DbError &e) {
            textForA = e.message();
        }
        // Joining first means B's commit is finished and failureOfB is no longer written when it
        // is read.
        programB.join();
        QVERIFY2(failureOfB.isEmpty(), qPrintable(failureOfB));
        QVERIFY2(staleForA, qPrintable(textForA));
        // Only the lend's message is compared word for word. It tells the user that the list was
        // refreshed.
        if (race == Race::Lend)
            QCOMPARE(textForA, QString("Bu kitap artık rafta değil; liste yenilendi."));

        // Exactly B's change is in the store; the book stands in exactly one table.
        const int listed = a.count("Liste"), lent = a.count("Odunc"), lost = a.count("Zayi");
        switch (race) {
        case Race::Lend:
            QCOMPARE(QList<int>({ listed, lent, lost }), QList<int>({ 0, 1, 0 }));
            QCOMPARE(a.stored("Odunc", "0001", "OgrenciAdi").toString(), QString("Veli Kaya"));
            // A lend writes no OkumaSayisi row. A take-back writes exactly one, as the next case
            // checks.
            QCOMPARE(a.count("OkumaSayisi"), 0);
            break;
        case Race::TakeBack:
            QCOMPARE(QList<int>({ listed, lent, lost }), QList<int>({ 1, 0, 0 }));
            QCOMPARE(a.count("OkumaSayisi"), 1);
            break;
        case Race::Archive:
            QCOMPARE(QList<int>({ listed, lent, lost }), QList<int>({ 0, 0, 1 }));
            break;
        case Race::Edit:
            QCOMPARE(listed, 1);
            QCOMPARE(a.stored("Liste", "0001", "KitapAdi").toString(), QString("Veli Kaya"));
            break;
        case Race::Delete:
            QCOMPARE(QList<int>({ listed, lent, lost }), QList<int>({ 0, 0, 0 }));
            break;
        }
    }

    // The lend is cut off halfway by the server. The test checks the error the user sees, the
    // lists after a reopen, and what another connection reads.
    void aConnectionLostInTheMiddleOfALendWritesNothing()
    {
        test::ScriptedDialogs dialogs;
        test::LendingFixture f;
        f.addBook("Liste", 1);
        f.openShared();
        Connection &db = f.data().connection();
        // The server ends this program's session while the lend takes the book off the shelf:
        // the loan is written by then, the shelf not yet.
        db.exec("CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(2); "
                "RETURN OLD; END $f$");
        // The trigger fires before each row is deleted from Liste. So the function, which ends its
        // own backend, runs exactly when the lend removes the book from the shelf.
        db.exec("CREATE TRIGGER end_session BEFORE DELETE ON Liste FOR EACH ROW EXECUTE "
                "FUNCTION end_session()");
        const QDate day = test::LendingFixture::fixedToday();
        try {
            circulation::lend(f.data(), 7, "Ayşe", day, day.addDays(15));
            QFAIL("the lend was taken as done");
        } catch (const DbError &e) {
            // The error must be the Disconnected kind. Its message must name the server's address
            // and say that the connection was lost.
            QCOMPARE(e.kind(), DbError::Kind::Disconnected);
            QVERIFY2(e.message().contains(db.address().displayName()), qPrintable(e.message()));
            QVERIFY2(e.message().contains("bağlantı koptu"), qPrintable(e.message()));
        }
        // The lists still show the book on the shelf. The user's next action dials the server
        // again and reads the lists as the server has them: the book on the shelf, no loan.
        QCOMPARE(f.data().query1().recordCount(), 1);
        QCOMPARE(f.data().qOdunc().recordCount(), 0);
        // reopen() reads the lists again through a new session, because the old one was ended by
        // the server.
        f.data().query1().reopen();
        f.data().qOdunc().reopen();
        QCOMPARE(f.data().query1().recordCount(), 1);
        QCOMPARE(f.data().query1().asString("DemirbasNo"), QString("0001"));
        QCOMPARE(f.data().qOdunc().recordCount(), 0);
        // The session is a new one: it waits for held rows as the first did.
        QCOMPARE(db.scalar("SELECT current_setting('lock_timeout')").toString(), QString("2500ms"));

        // Another program sees nothing half written.
        Connection other;
        other.openStore({}, libraryTables());
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Liste").toInt(), 1);
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Odunc").toInt(), 0);
    }

    void turkishOrderAndSearch_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        const auto title = int(BookCriterion::Title);
        // The two "ağ" titles come last in the expected lists because the search results follow
        // the inventory numbers given below, where Ağaç gets 13 and ağır gets 14.
        QTest::newRow("all, in the Turkish alphabet")
            << title << ""
            << QStringList { "cam", "Çiçek", "ıhlamur", "Ilık", "İnci", "incir", "ozan", "Öykü",
                   "su", "Şiir", "uçak", "Ümit", "Ağaç", "ağır" };
        QTest::newRow("dotless ı, small") << title << "ı" << QStringList { "ıhlamur", "Ilık" };
        QTest::newRow("dotless I, capital") << title << "IL" << QStringList { "Ilık" };
        // Dotted İ folds to i, so "İnc" finds both İnci and incir.
        QTest::newRow("dotted İ") << title << "İnc" << QStringList { "İnci", "incir" };
        QTest::newRow("dotted i, small") << title << "inci" << QStringList { "İnci", "incir" };
        QTest::newRow("Ç") << title << "çi" << QStringList { "Çiçek" };
        QTest::newRow("Ğ inside") << title << "AĞ" << QStringList { "Ağaç", "ağır" };
        QTest::newRow("Ö") << title << "Ö" << QStringList { "Öykü" };
        QTest::newRow("Ş") << title << "şİ" << QStringList { "Şiir" };
        QTest::newRow("Ü") << title << "ü" << QStringList { "Ümit" };
        // o and ö are different letters, so Öykü is not found.
        QTest::newRow("o is not ö") << title << "o" << QStringList { "ozan" };
        // % is searched as a plain character. No title contains it, so nothing is found.
        QTest::newRow("wildcards are letters") << title << "%" << QStringList {};
        // Books 1 to 9 are stored as "0001" to "0009" and contain "000". Books 10 to 14 ("0010" to
        // "0014") do not, so only the first nine titles are found.
        QTest::newRow("inventory number") << int(BookCriterion::InventoryNumber) << "000"
                                          << QStringList { "cam", "Çiçek", "ıhlamur", "Ilık",
                                                 "İnci", "incir", "ozan", "Öykü", "su" };
    }
    void turkishOrderAndSearch()
    {
        QFETCH(int, criterion);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        test::LendingFixture f;
        // Stored out of order; the two "ağ" titles take numbers after the rest.
        const QStringList stored { "Ümit", "incir", "Şiir", "cam", "Öykü", "ıhlamur", "uçak", "su",
            "İnci", "ozan", "Ilık", "Çiçek", "ağır", "Ağaç" };
        const QStringList alphabet { "cam", "Çiçek", "ıhlamur", "Ilık", "İnci", "incir", "ozan",
            "Öykü", "su", "Şiir", "uçak", "Ümit", "Ağaç", "ağır" };
        for (int i = 0; i < stored.size(); ++i) {
            // Numbers follow the alphabet, so that the number order shows it.
            f.addBook("Liste", alphabet.indexOf(stored[i]) + 1, { { "KitapAdi", stored[i] } });
        }
        f.openShared();
        Dataset &books = f.data().query1();
        // searchBooks filters the shelf list. The loop then reads the titles in the order the
        // dataset gives them.
        searchBooks(books, BookCriterion(criterion), typed);
        QStringList titles;
        for (books.first(); !books.eof(); books.next())
            titles.append(books.asString("KitapAdi"));
        QCOMPARE(titles, found);

        // The server's own Turkish order, letter case aside, agrees (the two "ağ" last by
        // their numbers above, first by the alphabet here).
        Connection &db = f.data().connection();
        // The server sorts by the dialect's Turkish order expression, ascending. Here the alphabet
        // itself decides, not the numbers.
        QStringList ordered = column(db,
            "SELECT KitapAdi FROM Liste ORDER BY "
                + db.dialect().orderTerm(db.dialect().turkishOrder("KitapAdi"), false));
        // In the alphabet a comes before c. move(12, 0) puts Ağaç first, and move(13, 1) then puts
        // ağır second, ahead of cam.
        QStringList expected = alphabet;
        expected.move(12, 0);
        expected.move(13, 1);
        QCOMPARE(ordered, expected);
    }

    // A fresh server database gets the library tables, the user tables and one administrator. A
    // second program then opens it without being asked anything.
    void anEmptyDatabaseGetsBothStoresAndTheFirstAdministrator()
    {
        test::ScriptedDialogs dialogs;
        test::TestStore store;
        QTemporaryDir dir;
        LibraryData library(dir.path());
        Connection users;
        users.openStore(dir.filePath("User.dat"), {});
        UserStore userStore(users, UserStore::Names {});
        UserControl control;
        control.setStore(&userStore);
        // prepareStore sets up the user store. It shows one dialog, checked below.
        QVERIFY(control.prepareStore(nullptr));

        // Every table with the columns in the embedded store's order, the identity last.
        Connection &db = library.connection();
        for (const TableDef &table : libraryTables()) {
            QStringList names;
            for (const FieldDef &f : table.fields)
                names.append(f.name);
            // The row identity column is expected after the schema's own fields, as the last
            // column.
            names.append(db.dialect().rowIdName());
            // The server folds unquoted names to lower case. So the table name is lowered for
            // information_schema, and both lists are lowered before they are compared.
            QCOMPARE(column(db,
                         "SELECT column_name FROM information_schema.columns WHERE table_name = "
                         "lower('"
                             + table.name + "') ORDER BY ordinal_position")
                         .join(',')
                         .toLower(),
                names.join(',').toLower());
        }
        QCOMPARE(users.columnNames("UCCadUser"),
            QStringList(
                { "IdUser", "Nome", "Login", "Senha", "Email", "Privilegiado", "Tipo", "Perfil" }));
        QCOMPARE(users.columnNames("UCCadPerm"), QStringList({ "IdUser", "Modulo", "ObjName" }));
        // Exactly one user exists after setup. Its login is stored as "Admin", yet checkLogin
        // accepts it typed in lower case.
        QCOMPARE(column(users, "SELECT Login FROM UCCadUser"), QStringList { "Admin" });
        QVERIFY(control.checkLogin("admin", "Vorek"));
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(dialogs.lastText().startsWith("Yeni Giriş:"));

        // A second program starts on what the first made, asking nothing.
        dialogs.clear();
        // The second LibraryData opens what the first made. Liste is there and empty, and
        // prepareStore shows no dialog.
        LibraryData second(dir.path());
        QCOMPARE(second.connection().scalar("SELECT COUNT(*) FROM Liste").toInt(), 0);
        QVERIFY(control.prepareStore(nullptr));
        QVERIFY(dialogs.shown().isEmpty());
    }

    // Each row lists the SQL that sets up the database beforehand. It also gives whether the
    // refusal must report the database as another program's, and one problem text the refusal must
    // contain.
    void aDatabaseNotOursIsRefusedUntouched_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("finding");
        QTest::newRow("another program's tables") << QStringList {
            "CREATE TABLE musteri (no integer, ad text)", "INSERT INTO musteri VALUES (1, 'Ali')"
        } << true << "'Liste' tablosu yok";
        // A library that lacks a column is refused as damaged, not as foreign.
        QTest::newRow("an older library without a column")
            << QStringList { "CREATE TABLE Liste (DemirbasNo varchar(7), KitapAdi varchar(50), "
                             "belvira_id bigint)",
                   "INSERT INTO Liste VALUES ('0001', 'Eski', 1)" }
            << false << "'Liste' tablosunda 'Yazari' alanı yok";
        QTest::newRow("a library copied without the row identity")
            << QStringList { "CREATE TABLE Liste (DemirbasNo varchar(7), KitapAdi varchar(50), "
                             "Yazari varchar(50), Ceviren varchar(50), Adet integer, CiltSayisi "
                             "integer, BasimYili integer, BasimYeri varchar(30), Fiyat "
                             "varchar(20), Ebat varchar(20), Sayfa integer, YedekAlan1 "
                             "varchar(30))" }
            << false << "'Liste' tablosunda satır kimliği ('belvira_id') yok";
        // Only a name that is exactly one of ours is ours, whatever it begins with.
        QTest::newRow("another program's table beginning with uc")
            << QStringList { "CREATE TABLE ucretler (no integer, tutar numeric)",
                   "INSERT INTO ucretler VALUES (1, 250)" }
            << true << "'ucretler' tablosu Belvira'nın değil (başka bir programın tablosu)";
        QTest::newRow("a table named like our users' table")
            << QStringList { "CREATE TABLE uccaduser_eski (IdUser integer)" } << true
            << "'uccaduser_eski' tablosu Belvira'nın değil (başka bir programın tablosu)";
        // "<library>" is not SQL. It makes the setup connection open with our library tables, so
        // another program's table stands beside them.
        QTest::newRow("our library beside another program's table")
            << QStringList { "<library>", "CREATE TABLE kitaplar (no integer, ad text)" } << true
            << "'kitaplar' tablosu Belvira'nın değil (başka bir programın tablosu)";
    }
    void aDatabaseNotOursIsRefusedUntouched()
    {
        QFETCH(QStringList, setup);
        QFETCH(bool, foreign);
        QFETCH(QString, finding);
        test::TestStore store;
        {
            Connection raw;
            raw.openServer(store.address(),
                setup.value(0) == "<library>" ? libraryTables() : QVector<TableDef> {});
            for (const QString &sql : setup) {
                if (sql != "<library>")
                    raw.exec(sql);
            }
        }
        // The snapshot holds the sorted table names and the count of columns in the public schema.
        // Equal snapshots before and after show that the refused open created and dropped nothing.
        const auto snapshot = [&]() -> QString {
            Connection raw;
            raw.openServer(store.address(), {});
            QStringList tables = raw.tableNames();
            tables.sort();
            return tables.join(',') + "|"
                + QString::number(raw.scalar("SELECT COUNT(*) FROM "
                                             "information_schema.columns "
                                             "WHERE table_schema = "
                                             "'public'")
                                      .toInt());
        };
        const QString before = snapshot();
        Connection library;
        try {
            library.openStore({}, libraryTables());
            QFAIL("a database not ours was opened");
        } catch (const StoreDamagedError &e) {
            QCOMPARE(e.isForeign(), foreign);
            QVERIFY2(e.problems().contains(finding), qPrintable(e.problems().join('\n')));
            QVERIFY2(
                e.message().startsWith(store.address().displayName()), qPrintable(e.message()));
        }
        // After the refusal the connection must not be left open.
        QVERIFY(!library.isOpen());
        QCOMPARE(snapshot(), before);
    }

    // A database that holds only our user tables is not foreign. Opening the library there creates
    // its tables beside them.
    void aDatabaseWithOurUsersTablesAloneGetsTheLibrary()
    {
        test::TestStore store;
        {
            Connection raw;
            raw.openServer(store.address(), {});
            for (const TableDef &table : userStoreTables())
                raw.exec(raw.dialect().createTable(table));
        }
        QTemporaryDir dir;
        LibraryData library(dir.path());
        QCOMPARE(library.connection().scalar("SELECT COUNT(*) FROM Liste").toInt(), 0);
        // holdsForeignTables() must be false, so the user tables count as ours.
        QVERIFY(!library.connection().holdsForeignTables());
    }

    void anUnreachableServerIsNamedWithTheReason_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such database") << "database"
                                          << "Sunucuda bu adda bir veritabanı yok.";
        QTest::newRow("wrong password") << "password"
                                        << "Sunucu kullanıcı adını ya da parolayı kabul etmedi.";
        QTest::newRow("server down")
            << "port"
            << "Sunucu çalışmıyor ya da bu port'ta bağlantı kabul etmiyor.";
    }
    // Each case breaks one part of the test server's address. The error must name the address,
    // followed by the reason from the data row.
    void anUnreachableServerIsNamedWithTheReason()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        StoreAddress address = test::testServer();
        // The nonexistent database name serves the "database" case. The password case sets the
        // real name back, and the port case fails before any database is chosen.
        address.database = "belvira_yok";
        if (change == "password") {
            address.database = test::testServer().database;
            // The role is dropped if it exists before it is created, so a run that stopped before
            // the last line does not break the next one.
            QVERIFY(test::execOnServer("DROP ROLE IF EXISTS belvira_ogretmen"));
            QVERIFY(
                test::execOnServer("CREATE ROLE belvira_ogretmen LOGIN PASSWORD 'dogru-parola'"));
            address.user = "belvira_ogretmen";
            address.password = "yanlis-parola";
            if (address.host.isEmpty())
                address.host = "localhost"; // the socket may trust the user without a password
        } else if (change == "port") {
            address.host = "127.0.0.1";
            // Port 1 on the loopback address has no PostgreSQL server listening, so the connection
            // is refused.
            address.port = 1;
        }
        Connection connection;
        try {
            connection.openServer(address, libraryTables());
            QFAIL("the server was reached");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::Disconnected);
            // The message starts with the address's display name, then ": ", then the reason from
            // the data row.
            QVERIFY2(e.message().startsWith(address.displayName() + ": " + reason),
                qPrintable(e.message()));
        }
        QVERIFY(!connection.isOpen());
        if (change == "password")
            QVERIFY(test::execOnServer("DROP ROLE belvira_ogretmen"));
    }
};

// QTEST_MAIN builds the main function, which runs every private slot in order. For the data-driven
// tests it runs each data row in turn.
QTEST_MAIN(TestServerStore)
#include "test_serverstore.moc"
