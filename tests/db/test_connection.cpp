/*
 * Exercises Connection on throwaway SQLite files, and on a PostgreSQL server when one is
 * configured. It covers batched inserts through BulkInserter, the columns libraryTables()
 * declares, the permissions of new files, nested Transaction rollback, and which DbError kind and
 * message a damaged, locked or refused store gives. The creation tests depend on a fixed call
 * order: buildNewFileWhole(), then openSqlite() on a missing path, which builds under a
 * ".kuruluyor-" name shown by creationPath(), then completeCreation(), which gives the file its
 * real name. endedProcess() supplies the id of a process that has already exited, used to name
 * leftovers of copies that are gone.
 */
#include "bulkinserter.h"
#include "connection.h"
#include "error.h"
#include "libraryschema.h"
#include "teststore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

// Each private slot is one QTest case; a slot ending in _data supplies rows, and the test of the
// same name runs once per row.
class TestConnection : public QObject
{
    Q_OBJECT

private:
    // Holds the files of tests that need no folder of their own; each test picks its own file name
    // inside it, and the folder is removed when the test object goes.
    QTemporaryDir m_dir;

    /** The id of a process that has ended. */
    static qint64 endedProcess()
    {
        QProcess process;
        process.start(QStringLiteral("true"), {});
        // Returns 0 if the command could not be started, so callers then build file names with pid
        // 0.
        if (!process.waitForStarted())
            return 0;
        // The id is read before waiting, because QProcess reports 0 once the process is no longer
        // running.
        const qint64 pid = process.processId();
        process.waitForFinished();
        return pid;
    }

    QStringList declaredColumns(Connection &db, const QString &table)
    {
        QStringList result;
        QSqlQuery q = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (q.next())
            result.append(q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString());
        return result;
    }

private Q_SLOTS:
    // Rows sent many to a statement arrive all, in order, the last part by finish().
    void bulkInsertsInBatches_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perStatement");
        // The rows cover one row per statement, zero rows, fewer than a batch, exact batches and a
        // remainder; 123 rows at 50 per statement give two full statements and a last one of 23.
        QTest::newRow("one a statement") << 7 << 1;
        QTest::newRow("none") << 0 << 50;
        QTest::newRow("fewer than a batch") << 49 << 50;
        QTest::newRow("whole batches") << 100 << 50;
        QTest::newRow("batches and a rest") << 123 << 50;
    }
    void bulkInsertsInBatches()
    {
        QFETCH(int, rows);
        QFETCH(int, perStatement);
        Connection db;
        db.openSqlite(m_dir.filePath(QStringLiteral("bulk%1-%2.db").arg(rows).arg(perStatement)),
            libraryTables());
        // The inserts and finish() run inside one transaction that is committed before counting,
        // so the count sees every row written.
        Transaction tx(db);
        BulkInserter insert(db, QStringLiteral("Uyeler"),
            { QStringLiteral("UyeNo"), QStringLiteral("UyeAdi") }, perStatement);
        // Row n gets UyeNo n and name "Üye n", so the read-back can check each row's content and
        // its place.
        for (int n = 1; n <= rows; ++n)
            insert.insert({ n, QStringLiteral("Üye %1").arg(n) });
        insert.finish();
        tx.commit();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Uyeler")).toInt(), rows);
        // In this new table, rowid order follows insertion order, so this shows that batching kept
        // the rows in the order they were given.
        QSqlQuery q = db.query(QStringLiteral("SELECT UyeNo, UyeAdi FROM Uyeler ORDER BY rowid"));
        for (int n = 1; n <= rows; ++n) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), n);
            QCOMPARE(q.value(1).toString(), QStringLiteral("Üye %1").arg(n));
        }
    }

    void schemaHasTheFiveTablesInDeclaredOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // Each expected entry pairs a name with its declared type, in order. Zayi has no row of
        // its own and is checked in the test body.
        QTest::newRow("Liste") << "Liste"
                               << QStringList { "DemirbasNo VARCHAR(7)", "KitapAdi VARCHAR(50)",
                                      "Yazari VARCHAR(50)", "Ceviren VARCHAR(50)", "Adet INTEGER",
                                      "CiltSayisi INTEGER", "BasimYili INTEGER",
                                      "BasimYeri VARCHAR(30)", "Fiyat VARCHAR(20)",
                                      "Ebat VARCHAR(20)", "Sayfa INTEGER", "YedekAlan1 VARCHAR(30)",
                                      "ISBN VARCHAR(13)" };
        QTest::newRow("Odunc") << "Odunc"
                               << QStringList { "OgrenciNo INTEGER", "OgrenciAdi VARCHAR(30)",
                                      "ATarih DATE", "VTarih DATE", "DemirbasNo VARCHAR(7)",
                                      "KitapAdi VARCHAR(50)", "CiltSayisi INTEGER", "Adet INTEGER",
                                      "Yazari VARCHAR(50)", "Ceviren VARCHAR(50)",
                                      "BasimYili INTEGER", "BasimYeri VARCHAR(30)",
                                      "Fiyat VARCHAR(20)", "Ebat VARCHAR(20)", "Sayfa INTEGER",
                                      "ISBN VARCHAR(13)" };
        QTest::newRow("OkumaSayisi")
            << "OkumaSayisi"
            << QStringList { "OgrenciNo INTEGER", "OgrenciAdi VARCHAR(30)", "KitapAdi VARCHAR(50)",
                   "BasimYeri VARCHAR(50)", "Sayfa INTEGER", "Tarih DATE" };
        QTest::newRow("Uyeler") << "Uyeler"
                                << QStringList { "UyeNo INTEGER", "UyeAdi VARCHAR(30)",
                                       "UyeAdres VARCHAR(70)", "UyeAciklama TEXT" };
    }
    void schemaHasTheFiveTablesInDeclaredOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        Connection db;
        // Every data row opens the same schema.db path.
        db.openSqlite(m_dir.filePath(QStringLiteral("schema.db")), libraryTables());
        QCOMPARE(declaredColumns(db, table), columns);
        QStringList zayi = declaredColumns(db, QStringLiteral("Zayi"));
        // Zayi is checked by shape rather than by a full list: 16 columns, the last one ISBN, and
        // the first 11 equal to Liste's first 11.
        QCOMPARE(zayi.size(), 16);
        QCOMPARE(zayi.last(), QStringLiteral("ISBN VARCHAR(13)"));
        QCOMPARE(zayi.mid(0, 11), declaredColumns(db, QStringLiteral("Liste")).mid(0, 11));
    }

    void newFileIsPrivateAndReopensIntact()
    {
        const QString path = m_dir.filePath(QStringLiteral("private.db"));
        {
            Connection db;
            db.openSqlite(path, libraryTables());
            db.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Ayşe')"));
        }
        const QFileInfo info(path);
        // The new file must carry none of group-read, other-read and other-write.
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
        Connection again;
        again.openSqlite(path, libraryTables());
        QCOMPARE(again.scalar(QStringLiteral("SELECT UyeAdi FROM Uyeler")).toString(),
            QStringLiteral("Ayşe"));
    }

    // A new store takes its own name only when it is whole: a start cut short leaves the
    // temporary file alone, which the next one removes before it begins again.
    void aNewFileIsBuiltUnderATemporaryName_data()
    {
        QTest::addColumn<bool>("leftovers");
        QTest::newRow("first try") << false;
        QTest::newRow("after starts cut short") << true;
    }
    void aNewFileIsBuiltUnderATemporaryName()
    {
        QFETCH(bool, leftovers);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("User.dat"));
        // Being built by a copy that still runs (this process stands in for it): left alone.
        const QString running = path
            + QStringLiteral(".kuruluyor-%1-77").arg(QCoreApplication::applicationPid());
        // Stays empty when leftovers is false, so the loop at the end checks nothing in that row.
        QStringList cutShort;
        if (leftovers) {
            // Half-written files, and journals that would roll something into them: of an
            // earlier version, and of a copy that has ended since.
            const QStringList builds = { path + QStringLiteral(".kuruluyor"),
                path + QStringLiteral(".kuruluyor-%1-3").arg(endedProcess()) };
            // Each leftover also gets a "-journal" companion, so four files count as cut short.
            for (const QString &name : builds)
                cutShort << name << name + QStringLiteral("-journal");
            // The file of the running copy is only written when leftovers is true, alongside the
            // cut-short ones.
            for (const QString &name : cutShort + QStringList { running }) {
                QFile file(name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("SQLite format 3\0 half a page");
            }
        }
        Connection db;
        // buildNewFileWhole() must come before openSqlite(): it makes opening a missing path build
        // under a temporary name, which creationPath() reports.
        db.buildNewFileWhole();
        db.openSqlite(path, {});
        // Opened again before it was complete (the window reconnects User.dat before the
        // login): the build given up is removed, not left for the next start.
        const QString givenUp = db.creationPath();
        // A table is written so the temporary file exists on disk before the same path is opened
        // again.
        db.exec(QStringLiteral("CREATE TABLE Yarim (A int)"));
        QVERIFY(QFileInfo::exists(givenUp));
        // Opening the path again while it is still being built drops the earlier temporary file,
        // which is what the next check shows.
        db.buildNewFileWhole();
        db.openSqlite(path, {});
        QVERIFY(!QFileInfo::exists(givenUp));
        QVERIFY(db.isBeingCreated());
        const QString building = db.creationPath();
        // The fresh build name starts with the target path plus ".kuruluyor-"; the message prints
        // the actual name if it does not.
        QVERIFY2(building.startsWith(path + QStringLiteral(".kuruluyor-")), qPrintable(building));
        for (const QString &name : std::as_const(cutShort))
            QVERIFY2(!QFileInfo::exists(name), qPrintable(name));
        // When leftovers is false, the running copy's file was never made, so it must be absent.
        // When true, it must have survived the cleanup, because it carries this live process's id.
        QCOMPARE(QFileInfo::exists(running), leftovers);
        // Writes land in the temporary file; the real name stays absent until completeCreation().
        db.exec(QStringLiteral("CREATE TABLE Hak (Nome varchar(50))"));
        db.exec(QStringLiteral("INSERT INTO Hak VALUES ('Yönetici')"));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo::exists(building));

        // Completion moves the build to its real name: the temporary file and its journal are
        // gone, and the final file has no group or other read bits.
        db.completeCreation();
        QVERIFY(!db.isBeingCreated());
        QVERIFY(db.creationPath().isEmpty());
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(building));
        QVERIFY(!QFileInfo::exists(building + QStringLiteral("-journal")));
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther),
            QFile::Permissions());
        // Open at its own name: what is written now lands there.
        db.exec(QStringLiteral("INSERT INTO Hak VALUES ('Öğretmen')"));
        // Reopening with a fresh Connection shows that both rows reached the final file: the one
        // inserted before completion and the one inserted after it.
        db.close();
        Connection again;
        again.openSqlite(path, {});
        QVERIFY(!again.isBeingCreated());
        QCOMPARE(again.scalar(QStringLiteral("SELECT COUNT(*) FROM Hak")).toInt(), 2);
    }

    // Two copies of the program started at once on an empty folder: each builds in a file of
    // its own, the first to finish gives the store its name, and the other one takes it.
    void twoBuildsAtOnceNeverShareAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("User.dat"));
        Connection first;
        Connection second;
        first.buildNewFileWhole();
        // Both connections open the same missing path in one process, yet each gets its own build
        // file, so the name cannot rest on the process id alone.
        first.openSqlite(path, {});
        second.buildNewFileWhole();
        second.openSqlite(path, {});
        QVERIFY(first.creationPath() != second.creationPath());
        for (Connection *db : { &first, &second }) {
            db->exec(QStringLiteral("CREATE TABLE Hak (Nome varchar(50))"));
            db->exec(QStringLiteral("INSERT INTO Hak VALUES (:n)"),
                { { QStringLiteral("n"), db == &first ? QStringLiteral("birinci")
                                                      : QStringLiteral("ikinci") } });
        }
        // first completes first and gives the store its name. second then finds User.dat already
        // there and takes it, so both read only "birinci" and second's own row is not kept.
        first.completeCreation();
        second.completeCreation();
        const QString sql = QStringLiteral("SELECT group_concat(Nome) FROM Hak");
        QCOMPARE(first.scalar(sql).toString(), QStringLiteral("birinci"));
        QCOMPARE(second.scalar(sql).toString(), QStringLiteral("birinci"));
        // Only User.dat remains: second's build file is removed, not renamed or left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("User.dat") });
    }

    void aFileWithASchemaIsWholeOnceItsTablesAre()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.mdb"));
        // A start cut short while the tables were made.
        const QString halfName = path + QStringLiteral(".kuruluyor-%1-1").arg(endedProcess());
        QFile half(halfName);
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.close();
        Connection db;
        // With a table list and no buildNewFileWhole(), the file counts as whole once its tables
        // exist. isBeingCreated() is false straight after opening, and the leftover of the ended
        // process is cleared.
        db.openSqlite(path, libraryTables());
        QVERIFY(!db.isBeingCreated());
        QVERIFY(!QFileInfo::exists(halfName));
        // A freshly made library file gives findProblems(true) nothing to report.
        QVERIFY(db.findProblems(true).isEmpty());
        db.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Ayşe')"));
        db.close();
        Connection again;
        again.openSqlite(path, libraryTables());
        QCOMPARE(again.scalar(QStringLiteral("SELECT UyeAdi FROM Uyeler")).toString(),
            QStringLiteral("Ayşe"));
    }

    // Only a file that is not there is built aside; one that is (even empty) opens in place,
    // and without buildNewFileWhole() a file without a schema is made at its name.
    void otherFilesOpenInPlace()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("bos.db"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Connection db;
        // An existing file, even an empty one, opens in place although building aside was asked
        // for.
        db.buildNewFileWhole();
        db.openSqlite(empty, {});
        QVERIFY(!db.isBeingCreated());
        const QString plain = dir.filePath(QStringLiteral("duz.db"));
        // The earlier buildNewFileWhole() does not carry over to this second open: the missing
        // duz.db is made at its own name.
        db.openSqlite(plain, {});
        QVERIFY(!db.isBeingCreated());
        db.exec(QStringLiteral("CREATE TABLE T (A int)"));
        QVERIFY(QFileInfo::exists(plain));
        // No build file of any kind was left in the folder.
        QCOMPARE(QDir(dir.path()).entryList({ QStringLiteral("*.kuruluyor*") }), QStringList());
    }

    void transactionsRollBackUnlessCommitted()
    {
        Connection db;
        db.openSqlite(m_dir.filePath(QStringLiteral("tx.db")), libraryTables());
        {
            // Row 1 is written in the outer transaction, and row 2 in an inner one that is
            // destroyed without commit. Only row 2 is undone, and the outer commit keeps row 1.
            Transaction outer(db);
            db.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo) VALUES (1)"));
            {
                Transaction inner(db);
                db.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo) VALUES (2)"));
            } // inner rolled back alone
            outer.commit();
        }
        // group_concat gives exactly "1" only if row 2 was undone and row 1 kept.
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(UyeNo) FROM Uyeler")).toString(),
            QStringLiteral("1"));
        // Once the outer transaction commits, no transaction is left open.
        QVERIFY(!db.inTransaction());
    }

    void failuresNameTheCauseTheStoreGives_data()
    {
        QTest::addColumn<bool>("locked"); // else a damaged page
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        // Neither statement can finish without reading the table's rows, so both reach the damaged
        // page or meet the lock.
        const QString read = QStringLiteral("SELECT COUNT(*) FROM Satirlar WHERE Ad LIKE 'x%'");
        const QString write = QStringLiteral("UPDATE Satirlar SET Ad = 'y'");
        // Damage is reported as Damaged on a read but WriteFailed on a write. A lock gives Busy
        // either way, with a message saying the file is not damaged ("dosya bozuk değil").
        QTest::newRow("damaged, read")
            << false << read << int(DbError::Kind::Damaged) << "bozuk; istenen kayıtlar okunamadı";
        QTest::newRow("damaged, write")
            << false << write << int(DbError::Kind::WriteFailed) << "Veritabanı dosyası bozuk.";
        QTest::newRow("locked, read")
            << true << read << int(DbError::Kind::Busy) << "dosya bozuk değil";
        QTest::newRow("locked, write")
            << true << write << int(DbError::Kind::Busy) << "dosya bozuk değil";
    }
    void failuresNameTheCauseTheStoreGives()
    {
        QFETCH(bool, locked);
        QFETCH(QString, sql);
        QFETCH(int, kind);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cause.db"));
        int root = 0;
        {
            Connection db;
            db.openSqlite(path, {});
            db.exec(QStringLiteral("CREATE TABLE Satirlar (Ad TEXT)"));
            Transaction tx(db);
            // 500 rows of about forty characters each make the table span more than one page,
            // committed in one transaction.
            for (int n = 0; n < 500; ++n)
                db.exec(QStringLiteral("INSERT INTO Satirlar VALUES (:a)"),
                    { { QStringLiteral("a"), QStringLiteral("satır %1").arg(n).repeated(4) } });
            tx.commit();
            // rootpage is the 1-based number of the table's root page in the file.
            root = db.scalar(QStringLiteral(
                                 "SELECT rootpage FROM sqlite_master WHERE name = 'Satirlar'"))
                       .toInt();
        }
        if (!locked) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The seek assumes 4096-byte pages, so page n starts at (n-1)*4096; for root 2 that is
            // offset 4096. The first 100 bytes of the root page are then overwritten.
            QVERIFY(file.seek(qint64(root - 1) * 4096));
            file.write(QByteArray(100, char(0xA5)));
        }
        Connection db;
        db.openSqlite(path, {});
        // The 50 ms busy timeout makes the locked cases fail quickly with Busy instead of waiting
        // longer.
        db.setBusyTimeout(50);
        Connection other;
        if (locked) {
            other.openSqlite(path, {});
            // Exclusive locking mode plus an exclusive transaction with a pending delete keep
            // other holding the lock, so db can neither read nor write.
            other.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            other.exec(QStringLiteral("DELETE FROM Satirlar WHERE rowid = 1"));
        }
        try {
            db.exec(sql);
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(e.message().contains(said), qPrintable(e.message()));
        }
    }

    // A school's server where the teachers' role may connect and use the tables, but may
    // not make tables in the schema (PostgreSQL 15 and later give PUBLIC no CREATE there).
    void aServerUserWithoutTheRightToMakeTablesIsToldWhichRight_data()
    {
        QTest::addColumn<bool>("libraryMadeBefore");
        QTest::addColumn<int>("kind");
        // With no library tables, openServer must make them itself and is refused. With the admin
        // making them first, opening succeeds and only the later CREATE TABLE fails.
        QTest::newRow("the library in an empty database") << false << int(DbError::Kind::Refused);
        QTest::newRow("a table made later") << true << int(DbError::Kind::WriteFailed);
    }
    void aServerUserWithoutTheRightToMakeTablesIsToldWhichRight()
    {
        QFETCH(bool, libraryMadeBefore);
        QFETCH(int, kind);
        if (!test::onTestServer())
            QSKIP("needs a PostgreSQL test server (BELVIRA_TEST_SERVER)");
        // The process id keeps the role name apart per run; the earlier DROP ROLE IF EXISTS clears
        // a role of the same name before it is made.
        const QString role
            = QStringLiteral("belvira_okur_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(test::execOnServer(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role)));
        QVERIFY(test::execOnServer(
            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'okur-parola'").arg(role)));
        {
            test::TestStore store;
            {
                Connection admin;
                // The admin makes the library tables only in the second row, takes CREATE on
                // public away from PUBLIC, and grants the role connect plus row rights on the
                // tables that exist now. The admin connection closes when its scope ends.
                admin.openServer(
                    store.address(), libraryMadeBefore ? libraryTables() : QVector<TableDef> {});
                admin.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
                admin.exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                               .arg(store.address().database, role));
                admin.exec(QStringLiteral(
                    "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
                               .arg(role));
            }
            // The teacher address is the store's own, with only the user and password switched to
            // the new role.
            StoreAddress teacher = store.address();
            teacher.user = role;
            teacher.password = QStringLiteral("okur-parola");
            Connection db;
            try {
                if (libraryMadeBefore) {
                    db.openServer(teacher, libraryTables());
                    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Liste")).toInt(), 0);
                    // createTable builds the dialect's statement for a one-column table, which
                    // needs the CREATE right the role lacks.
                    db.exec(db.dialect().createTable(TableDef { QStringLiteral("UCLastId"),
                        { { QStringLiteral("LastId"), FieldType::Integer, 0, false } } }));
                } else {
                    db.openServer(teacher, libraryTables());
                }
                QFAIL("a table was made without the right to make tables");
            } catch (const DbError &e) {
                QCOMPARE(int(e.kind()), kind);
                const QString said = e.message();
                // The message must name the role and the missing CREATE right on the public
                // schema, and give the GRANT statement that would fix the rights.
                QVERIFY2(
                    said.contains(QStringLiteral("Sunucudaki \"%1\" kullanıcısının veritabanının "
                                                 "\"public\" şemasında tablo oluşturma izni "
                                                 "(CREATE) yok")
                                      .arg(role)),
                    qPrintable(said));
                QVERIFY2(
                    said.contains(QStringLiteral("GRANT CREATE ON SCHEMA public TO %1;").arg(role)),
                    qPrintable(said));
                // It must not blame write permission ("yazma izni"), which the role does have.
                QVERIFY2(!said.contains(QStringLiteral("yazma izni")), qPrintable(said));
            }
            // Nothing was made.
            Connection admin;
            admin.openServer(store.address(), {});
            // A fresh admin connection counts the tables: all library tables when they were made
            // beforehand, none otherwise. So the refused open left nothing half made.
            QCOMPARE(
                admin.tableNames().size(), libraryMadeBefore ? int(libraryTables().size()) : 0);
        }
        // The role is dropped only after the store's scope has closed.
        QVERIFY(test::execOnServer(QStringLiteral("DROP ROLE %1").arg(role)));
    }

    void errorsCarryTheStoreMessage()
    {
        Connection db;
        db.openSqlite(m_dir.filePath(QStringLiteral("err.db")), libraryTables());
        try {
            // The missing table's name has to appear in the message, which shows the store's own
            // text is carried into DbError.
            db.exec(QStringLiteral("SELECT * FROM YokBoyleTablo"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(
                e.message().contains(QStringLiteral("YokBoyleTablo")), qPrintable(e.message()));
        }
        // The folder under /proc does not exist, so opening there throws DbError rather than
        // returning.
        QVERIFY_THROWS_EXCEPTION(
            DbError, Connection().openSqlite(QStringLiteral("/proc/yok/x.db"), {}));
    }
};

// Runs the tests without a GUI application; the .moc include supplies the Q_OBJECT code for a
// class defined in this .cpp.
QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
