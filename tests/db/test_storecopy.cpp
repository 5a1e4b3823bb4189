/*
 * Tests copyStores and moveDataFolder, which copy library tables (and, for a folder move, user
 * tables) from SQLite files into target connections. fillLibrary seeds a library with code page
 * 1254 text, nulls and dates. Each test then compares target rows with source rows by column name,
 * checks the per-table counts that come back, and checks the (done, total) pairs passed to the
 * progress callback. Refused or failing copies must leave every target table empty and the source
 * file's SHA-256 unchanged. init gives each test a fresh temporary folder, and cleanup removes it.
 */
#include "connection.h"
#include "error.h"
#include "fullfilesystem.h"
#include "libraryschema.h"
#include "serverstores.h"
#include "storecopy.h"
#include "teststore.h"
#include "userstoreschema.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

// Letters of code page 1254 beyond Latin-1 and Turkish ones, as texts read from its files.
const QString kCp1254Text = u"Şükrü “Çalıkuşu” İĞÜŞÖÇ ığüşöç € … – Œœ Ÿ ‰"_s;

// Used to prove that source files stay byte-for-byte unchanged across a copy; an unreadable file
// gives an empty array.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

/** Every row of table, column by column by name, in the order the rows were added. */
QList<QVariantMap> rowsOf(Connection &store, const QString &table)
{
    QList<QVariantMap> rows;
    // Ordering by rowid lists rows in insertion order on SQLite, so the source and target lists
    // can be compared element by element.
    QSqlQuery q = store.query(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table));
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord record = q.record();
        // Rows are keyed by field name, and QVariantMap orders its keys, so a target that declares
        // its columns in another order still compares equal.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), q.value(i));
        rows.append(row);
    }
    return rows;
}

qint64 countOf(Connection &store, const QString &table)
{
    return store.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toLongLong();
}

/** A class's library: books on the shelf, lent and lost, members and readings. */
void fillLibrary(Connection &db, int books)
{
    // All inserts run in one transaction committed at the end, so even the 1500-book fill is a
    // single write.
    Transaction t(db);
    // Books are numbered from 1 as DemirbasNo "1" to "N". Every book whose number is divisible by
    // 3 gets a null Yazari, so book 3 has no author. Each title is kCp1254Text, a space and the
    // number, e.g. book 5's title ends in " 5".
    for (int i = 1; i <= books; ++i) {
        db.exec(u"INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari, Adet, Sayfa) "
                u"VALUES (:no, :ad, :yazar, 1, :sayfa)"_s,
            { { u"no"_s, QString::number(i) }, { u"ad"_s, u"%1 %2"_s.arg(kCp1254Text).arg(i) },
                { u"yazar"_s, i % 3 ? QVariant(u"Reşat Nuri Güntekin"_s) : QVariant() },
                { u"sayfa"_s, 100 + i } });
    }
    // Besides the books, the fill adds exactly one member, one loan, one lost book and one
    // reading, which is the 4 added to the book count in the progress totals.
    db.exec(u"INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAdres, UyeAciklama) VALUES "
            u"(7, 'Ayşe Yılmaz', 'Çankaya', :note)"_s,
        { { u"note"_s, QString(kCp1254Text + u"\nikinci satır"_s) } });
    // Dates go through the dialect's dateToStore, so the target can read them back with
    // dateFromStore and compare them as QDate values.
    db.exec(u"INSERT INTO Odunc (OgrenciNo, OgrenciAdi, ATarih, VTarih, DemirbasNo, KitapAdi) "
            u"VALUES (7, 'Ayşe Yılmaz', :a, :v, 'Ö-1', 'Ölü Ozanlar')"_s,
        { { u"a"_s, db.dialect().dateToStore(QDate(2026, 2, 28)) },
            { u"v"_s, db.dialect().dateToStore(QDate(2026, 3, 15)) } });
    db.exec(u"INSERT INTO Zayi (DemirbasNo, KitapAdi) VALUES ('Z-1', 'Kayıp Kitap')"_s);
    db.exec(u"INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, Tarih) VALUES "
            u"(7, 'Ayşe Yılmaz', 'Çalıkuşu', :t)"_s,
        { { u"t"_s, db.dialect().dateToStore(QDate(2025, 12, 31)) } });
    t.commit();
}

QVector<TableDef> libraryStore()
{
    return libraryTables();
}

} // namespace

class TestStoreCopy : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup, so every test starts with an empty folder and its
    // files are deleted afterwards.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Creates the library tables in a SQLite file inside the test folder, then fills it with the
    // given number of books.
    void openLibrary(Connection &db, const QString &name, int books)
    {
        db.openSqlite(path(name), libraryTables());
        fillLibrary(db, books);
    }

    // Same contract as the free helper in the upkeep tests: DbError becomes its message, a normal
    // return becomes an empty string.
    static QString failureOf(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void everyRowArrivesByColumnNameWithTextsAndDatesIntact()
    {
        Connection source;
        openLibrary(source, u"Data.mdb"_s, 1200);
        // A target whose member table declares its columns in another order, and which
        // lacks the other tables: columns go by name, missing tables are made.
        Connection target;
        // Opened with no table list, so only the Uyeler table created next exists; copyStores must
        // make the other library tables itself.
        target.openSqlite(path(u"hedef.db"_s), {});
        target.exec(u"CREATE TABLE Uyeler (UyeAciklama TEXT, UyeAdres VARCHAR(70), "
                    u"UyeAdi VARCHAR(30), UyeNo INTEGER)"_s);

        QList<std::pair<qint64, qint64>> steps;
        // Each entry pairs a source, a target and the table list to copy. A callback that returns
        // true lets the copy go on.
        const QVector<TableCopyCount> counts
            = copyStores({ { &source, &target, libraryStore() } }, [&](qint64 done, qint64 total) {
                  steps.append({ done, total });
                  return true;
              });

        QCOMPARE(counts.size(), libraryTables().size());
        // 1200 books plus the 4 rows in the other tables; progress must start at (0, 1204) and end
        // at (1204, 1204).
        const qint64 total = 1200 + 4;
        for (const TableCopyCount &c : counts) {
            // Every table started empty in the target and ends with as many rows as the source
            // holds.
            QCOMPARE(c.targetBefore, 0);
            QCOMPARE(c.targetAfter, c.source);
            QCOMPARE(c.source, countOf(source, c.table));
            QCOMPARE(countOf(target, c.table), c.source);
            QCOMPARE(rowsOf(target, c.table), rowsOf(source, c.table));
        }
        // At least a first report, a last one and one in between, with done never going down.
        QVERIFY(steps.size() >= 3);
        QCOMPARE(steps.first(), std::make_pair(qint64(0), total));
        QCOMPARE(steps.last(), std::make_pair(total, total));
        for (int i = 1; i < steps.size(); ++i)
            QVERIFY(steps[i].first >= steps[i - 1].first);

        QSqlQuery loan = target.query(u"SELECT ATarih, VTarih FROM Odunc"_s);
        QVERIFY(loan.next());
        QCOMPARE(target.dialect().dateFromStore(loan.value(0)), QDate(2026, 2, 28));
        QCOMPARE(target.dialect().dateFromStore(loan.value(1)), QDate(2026, 3, 15));
        QCOMPARE(target.scalar(u"SELECT UyeAciklama FROM Uyeler"_s).toString(),
            kCp1254Text + u"\nikinci satır"_s);
        QCOMPARE(target.scalar(u"SELECT KitapAdi FROM Liste WHERE DemirbasNo = '5'"_s).toString(),
            kCp1254Text + u" 5"_s);
        // Book 3's author was inserted as null and must arrive as null, not as an empty string.
        QVERIFY(target.scalar(u"SELECT Yazari FROM Liste WHERE DemirbasNo = '3'"_s).isNull());
    }

    void aTargetHoldingRowsIsRefusedWithNothingWritten()
    {
        Connection source;
        openLibrary(source, u"Data.mdb"_s, 3);
        Connection target;
        target.openSqlite(path(u"hedef.db"_s), libraryTables());
        // Only Zayi holds a row, yet the copy must refuse before any progress callback and leave
        // Liste empty and Zayi's row alone.
        target.exec(u"INSERT INTO Zayi (DemirbasNo, KitapAdi) VALUES ('9', 'Eski')"_s);
        int calls = 0;
        const QString message = failureOf([&] {
            copyStores({ { &source, &target, libraryStore() } }, [&](qint64, qint64) {
                ++calls;
                return true;
            });
        });
        QVERIFY2(message.contains(u"Hedefteki tablolarda kayıt var"_s), qPrintable(message));
        // The refusal names each non-empty target table with its row count.
        QVERIFY2(message.contains(u"Zayi (1 kayıt)"_s), qPrintable(message));
        QCOMPARE(calls, 0);
        QCOMPARE(countOf(target, u"Liste"_s), 0);
        QCOMPARE(countOf(target, u"Zayi"_s), 1);
    }

    void aFailingTargetKeepsNoPartOfTheCopy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("full disk") << u"full"_s;
        QTest::newRow("read-only store") << u"readonly"_s;
        QTest::newRow("missing column") << u"column"_s;
        QTest::newRow("not a date") << u"date"_s;
        QTest::newRow("cancelled") << u"cancel"_s;
    }
    // Each row fails the copy in a different way. "full" puts the target in a FullFileSystem
    // folder, and "readonly" opens it read-only. "column" renames Uyeler.UyeAdres, "date" stores
    // text in OkumaSayisi.Tarih, and "cancel" has the callback stop the copy. All of them must end
    // with the rolled-back note.
    void aFailingTargetKeepsNoPartOfTheCopy()
    {
        QFETCH(QString, how);
        Connection source;
        openLibrary(source, u"Data.mdb"_s, 1500);
        if (how == u"date"_s)
            source.exec(u"UPDATE OkumaSayisi SET Tarih = 'dün'"_s);
        // The hash is taken after the "date" row has changed the source, so it checks only that
        // the copy itself leaves the file alone.
        const QByteArray sourceBefore = fileHash(path(u"Data.mdb"_s));

        std::unique_ptr<test::FullFileSystem> full;
        QString targetPath = path(u"hedef.db"_s);
        // The connection is closed when the lambda returns, leaving a file with the library tables
        // that the target reopens below.
        auto makeTarget = [](const QString &file) {
            Connection made;
            made.openSqlite(file, libraryTables());
        };
        if (how == u"full"_s) {
            full = std::make_unique<test::FullFileSystem>(
                [&](const QString &folder) { makeTarget(folder + u"/hedef.db"_s); });
            targetPath = full->folder() + u"/hedef.db"_s;
        } else {
            makeTarget(targetPath);
        }
        Connection target;
        if (how == u"column"_s) {
            // With an empty table list the reopened file keeps its schema, and the rename leaves
            // Uyeler without the UyeAdres column the source has.
            target.openSqlite(targetPath, {});
            target.exec(u"ALTER TABLE Uyeler RENAME COLUMN UyeAdres TO Adres"_s);
        } else {
            target.openSqlite(targetPath, libraryTables(),
                how == u"readonly"_s ? Connection::OpenMode::ReadOnly
                                     : Connection::OpenMode::ReadWrite);
        }

        const QString message = failureOf([&] {
            copyStores({ { &source, &target, libraryStore() } },
                [&](qint64 done, qint64) { return how != u"cancel"_s || done < 1000; });
        });
        QVERIFY2(!message.isEmpty(), qPrintable(how));
        QVERIFY2(message.endsWith(u"\nAktarma geri alındı; hedefe hiçbir şey yazılmadı."_s),
            qPrintable(message));
        if (how == u"cancel"_s)
            QVERIFY2(message.contains(u"durduruldu"_s), qPrintable(message));
        if (how == u"column"_s)
            QVERIFY2(
                message.contains(u"Uyeler tablosunda UyeAdres sütunu yok"_s), qPrintable(message));
        if (how == u"date"_s)
            QVERIFY2(
                message.contains(u"OkumaSayisi tablosunun Tarih sütununda"_s), qPrintable(message));
        // After any failure no transaction may stay open on the target, and every library table
        // must hold zero rows.
        QVERIFY(!target.inTransaction());
        for (const TableDef &table : libraryTables())
            QCOMPARE(countOf(target, table.name), 0);
        QCOMPARE(fileHash(path(u"Data.mdb"_s)), sourceBefore);
    }

    void aClassFolderMovesWithItsUsersAndTheFilesStayAsTheyWere()
    {
        {
            Connection library;
            openLibrary(library, u"Data.mdb"_s, 20);
            Connection users;
            users.openSqlite(path(u"User.dat"_s), {});
            users.exec(users.dialect().createTable(userTableDef(u"UCCadUser"_s)));
            users.exec(users.dialect().createTable(logTableDef(u"UCLog"_s)));
            users.exec(users.dialect().createTable(rightsTableDef(u"UCCadPerm"_s)));
            users.exec(u"INSERT INTO UCCadUser (IdUser, Nome, Login, Senha, Privilegiado, Tipo) "
                       u"VALUES (1, 'Gülşen Öğretmen', 'gulsen', 'şİfre€', 1, 'U')"_s);
            users.exec(u"INSERT INTO UCLog (IdUser, MSG, Data, Nivel) VALUES "
                       u"(1, 'Giriş yapıldı', '20260301081500', 0)"_s);
            users.exec(
                u"INSERT INTO UCCadPerm (IdUser, Modulo, ObjName) VALUES (1, 'NewProject', 'Ödünç')"_s);
            // Another program's table in the same file stays out of the server's database.
            users.exec(u"CREATE TABLE UCAyarlar (Ad TEXT)"_s);
            users.exec(u"INSERT INTO UCAyarlar VALUES ('tema')"_s);
        }
        const QByteArray libraryBefore = fileHash(path(u"Data.mdb"_s));
        const QByteArray usersBefore = fileHash(path(u"User.dat"_s));

        Connection libraryTarget;
        libraryTarget.openSqlite(path(u"sunucu-kitap.db"_s), {});
        Connection usersTarget;
        usersTarget.openSqlite(path(u"sunucu-kullanici.db"_s), {});
        const FolderMoveResult moved
            = moveDataFolder(m_dir->path(), libraryTarget, usersTarget, {});

        QCOMPARE(moved.library.size(), libraryTables().size());
        QCOMPARE(moved.library.first().table, u"Liste"_s);
        QCOMPARE(moved.library.first().targetAfter, 20);
        QStringList userTables;
        for (const TableCopyCount &c : moved.users) {
            userTables.append(c.table);
            QCOMPARE(c.targetAfter, 1);
        }
        userTables.sort();
        QCOMPARE(userTables, (QStringList { u"UCCadPerm"_s, u"UCCadUser"_s, u"UCLog"_s }));
        QCOMPARE(moved.leftOut, QStringList { u"UCAyarlar"_s });
        QVERIFY(!usersTarget.tableNames().contains(u"UCAyarlar"_s, Qt::CaseInsensitive));
        QVERIFY2(moveCountsText(moved).contains(u"Aktarılmayan tablolar (User.dat içinde, "
                                                u"Belvira'nın değil): UCAyarlar"_s),
            qPrintable(moveCountsText(moved)));
        Connection users;
        // The source is reopened read-only for the comparison, so that comparison cannot touch the
        // file whose hash is checked next.
        users.openSqlite(path(u"User.dat"_s), {}, Connection::OpenMode::ReadOnly);
        for (const QString &table : userTables)
            QCOMPARE(rowsOf(usersTarget, table), rowsOf(users, table));
        QCOMPARE(usersTarget.columnNames(u"UCCadUser"_s), users.columnNames(u"UCCadUser"_s));
        QCOMPARE(fileHash(path(u"Data.mdb"_s)), libraryBefore);
        QCOMPARE(fileHash(path(u"User.dat"_s)), usersBefore);

        // A second move finds the targets full and refuses.
        const QString again
            = failureOf([&] { moveDataFolder(m_dir->path(), libraryTarget, usersTarget, {}); });
        // The second move finds Liste holding the 20 copied rows and refuses, naming the table
        // with its count.
        QVERIFY2(again.contains(u"Liste (20 kayıt)"_s), qPrintable(again));
    }

    void aMoveIntoAnotherProgramsDatabaseIsRefusedUntouched()
    {
        if (!test::onTestServer())
            QSKIP("needs a PostgreSQL test server (BELVIRA_TEST_SERVER)");
        {
            Connection library;
            openLibrary(library, u"Data.mdb"_s, 3);
        }
        test::TestStore server;
        // Each call opens a fresh raw connection and returns the server's table names sorted, so
        // the before and after lists compare directly.
        const auto tablesOnServer = [&]() -> QStringList {
            Connection raw;
            raw.openServer(server.address(), {});
            QStringList names = raw.tableNames();
            names.sort();
            return names;
        };
        {
            Connection raw;
            raw.openServer(server.address(), {});
            // A table of another program is placed in the target database before the move.
            raw.exec(u"CREATE TABLE ucretler (no integer, tutar numeric)"_s);
            raw.exec(u"INSERT INTO ucretler VALUES (1, 250)"_s);
        }
        const QStringList before = tablesOnServer();
        const QString message = failureOf([&] {
            // openServerStores runs inside failureOf too, so a DbError thrown while opening the
            // stores is also caught as the message.
            ServerStores stores = openServerStores(server.address());
            moveDataFolder(m_dir->path(), *stores.library, *stores.users, {});
        });
        QVERIFY2(message.contains(u"'ucretler' tablosu Belvira'nın değil"_s), qPrintable(message));
        // The refused move must leave the server's table list and the one row in ucretler as they
        // were.
        QCOMPARE(tablesOnServer(), before);
        Connection raw;
        raw.openServer(server.address(), {});
        QCOMPARE(raw.scalar(u"SELECT COUNT(*) FROM ucretler"_s).toInt(), 1);
    }

    void aFolderWithoutALibraryIsRefused()
    {
        Connection libraryTarget;
        libraryTarget.openSqlite(path(u"a.db"_s), {});
        Connection usersTarget;
        usersTarget.openSqlite(path(u"b.db"_s), {});
        QTemporaryDir empty;
        // An empty folder holds no Data.mdb, so the move must refuse and must not create that file
        // there.
        const QString message
            = failureOf([&] { moveDataFolder(empty.path(), libraryTarget, usersTarget, {}); });
        QVERIFY2(message.startsWith(u"Aktarılacak kitaplık bulunamadı"_s), qPrintable(message));
        QVERIFY(!QFile::exists(empty.filePath(u"Data.mdb"_s)));
    }
};

QTEST_GUILESS_MAIN(TestStoreCopy)
#include "test_storecopy.moc"
