// The store files are checked at start: a damaged or foreign library is reported and never
// written to; the user opens it read-only or quits. A new folder is set up silently, but an
// emptied or damaged store of a folder in use is told, and the user rebuilds it or quits. A
// file only held by another program is said to be busy, not damaged.
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "errorguard.h"
#include "librarycheck.h"
#include "librarydamage.h"
#include "librarydata.h"
#include "mainwindow.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace belvira;
using belvira::test::fileHash;
using belvira::test::makeLibrary;
using belvira::test::runSql;

namespace {

// The ways User.dat is damaged in these tests, from a zero-byte file to one SQLite cannot read as
// a database. Each one must give its own finding in the dialog.
enum class UserStoreState { Empty, NoTables, NoUsersTable, NotADatabase };

/** Every file of folder with its hash: what a check that writes nothing leaves alone. */
QMap<QString, QByteArray> folderState(const QString &folder);

// The ways Data.mdb is damaged in these tests. In aDamagedLibraryIsReportedAndNeverWritten_data
// each one is paired with the finding the dialog must name and with whether read-only opening is
// offered.
enum class Damage { BookPage, MissingColumn, MissingTable, ForeignFile, NotADatabase };

// Only plain files are listed, keyed by name, so comparing two snapshots catches a file that was
// added, removed, renamed or rewritten; subfolders are left out.
QMap<QString, QByteArray> folderState(const QString &folder)
{
    QMap<QString, QByteArray> state;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        state.insert(name, fileHash(QDir(folder).filePath(name)));
    return state;
}

void makeUserStore(const QString &folder, UserStoreState state)
{
    const QString path = folder + "/User.dat";
    switch (state) {
    // Opened write-only and closed at once, this leaves a file of zero bytes, the case reported as
    // "boş (0 bayt)".
    case UserStoreState::Empty: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    case UserStoreState::NoTables:
        // Setting the user version writes the SQLite header, so the file is a real database that
        // holds no table, unlike the zero-byte case.
        runSql(path, { "PRAGMA user_version = 3" }); // a database file, no table in it
        break;
    case UserStoreState::NoUsersTable:
        // UCCadUser is created and dropped again after UCCadPerm gets a row, so the file has a
        // table and data but not the table the check asks for.
        runSql(path,
            { "CREATE TABLE UCCadUser (IdUser INTEGER, Login TEXT)",
                "CREATE TABLE UCCadPerm (IdUser INTEGER, Modulo TEXT, ObjName TEXT)",
                "INSERT INTO UCCadPerm VALUES (1, 'NewProject', 'Segurana1')",
                "DROP TABLE UCCadUser" });
        break;
    case UserStoreState::NotADatabase: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text is repeated 300 times, so the file is far from empty and reaches the unreadable
        // finding rather than the zero-byte one.
        file.write(QByteArray("kullanıcılar\n").repeated(300));
        break;
    }
    }
    QVERIFY(QFile::exists(path));
}

/** Holds the file the way another program can: no other connection may even read it. */
struct ExclusiveLock
{
    explicit ExclusiveLock(const QString &path)
    {
        // The connection keeps the file held until the destructor runs; because the connection
        // name is fixed, only one ExclusiveLock may exist at a time.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lock-holder");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // BEGIN EXCLUSIVE takes the write lock at once, and the table created inside the open
        // transaction is never committed.
        QVERIFY(q.exec("PRAGMA locking_mode = EXCLUSIVE"));
        QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        QVERIFY(q.exec("CREATE TABLE held_by_another_program (x INTEGER)"));
    }
    ~ExclusiveLock()
    {
        {
            // The handle lives in an inner scope so it is destroyed before removeDatabase, which
            // Qt needs in order to drop a connection that nothing uses any more.
            QSqlDatabase db = QSqlDatabase::database("lock-holder", false);
            // Rolling back discards the uncommitted table, so the file's hash is the same as
            // before the lock; the busy test compares folderState across it.
            QSqlQuery(db).exec("ROLLBACK");
            db.close();
        }
        QSqlDatabase::removeDatabase("lock-holder");
    }
};

} // namespace

// Registering the enums lets them be QTest data columns that QFETCH reads back.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(UserStoreState)

class TestLibraryCheck : public QObject
{
    Q_OBJECT

private:
    // Builds a Data.mdb in folder with one kind of damage. BookPage, MissingColumn and
    // MissingTable start from a library made by makeLibrary; ForeignFile and NotADatabase write
    // their file directly.
    void damage(const QString &folder, Damage kind)
    {
        const QString path = folder + "/Data.mdb";
        switch (kind) {
        case Damage::BookPage: {
            // This case uses 300 books, where the other kinds need only 3.
            makeLibrary(folder, 300);
            test::damageBookPage(path);
            break;
        }
        case Damage::MissingColumn:
            makeLibrary(folder, 3);
            // The column removed here is the one the read-only path later expects the Odunc
            // dataset still to show.
            runSql(path, { "ALTER TABLE Odunc DROP COLUMN VTarih" });
            break;
        case Damage::MissingTable:
            makeLibrary(folder, 3);
            runSql(path, { "DROP TABLE Zayi" });
            break;
        case Damage::ForeignFile:
            // The result is a valid SQLite file with only an unrelated table, made without
            // makeLibrary.
            runSql(path,
                { "CREATE TABLE Musteriler (Ad TEXT)", "INSERT INTO Musteriler VALUES ('x')" });
            break;
        case Damage::NotADatabase: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file must not be empty, because an empty Data.mdb in a folder without User.dat
            // is set up as new (see aNewOrEmptyFileIsSetUpSilently).
            file.write(QByteArray("Bu bir veritabanı değil.\n").repeated(200));
            break;
        }
        }
    }

private Q_SLOTS:
    void aDamagedLibraryIsReportedAndNeverWritten_data()
    {
        QTest::addColumn<Damage>("kind");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<bool>("canReadOnly");
        QTest::newRow("damaged book page") << Damage::BookPage << "Bozuk kayıt alanı" << true;
        QTest::newRow("missing column")
            << Damage::MissingColumn << "'Odunc' tablosunda 'VTarih' alanı yok" << true;
        QTest::newRow("missing table") << Damage::MissingTable << "'Zayi' tablosu yok" << true;
        QTest::newRow("foreign SQLite file")
            << Damage::ForeignFile << "bir Belvira kütüphanesi değil" << true;
        // canReadOnly is false only for this row: a file that cannot be read at all is not offered
        // for read-only opening, so its message is the plain start failure.
        QTest::newRow("not a database")
            << Damage::NotADatabase
            << "Belvira başlatılamadı: kütüphane veritabanı (Data.mdb) okunamıyor" << false;
    }

    void aDamagedLibraryIsReportedAndNeverWritten()
    {
        QFETCH(Damage, kind);
        QFETCH(QString, finding);
        QFETCH(bool, canReadOnly);
        QTemporaryDir dir;
        damage(dir.path(), kind);
        const QString path = dir.filePath("Data.mdb");
        // The hash is taken before any check; every later comparison against it shows that no step
        // wrote the file.
        const QByteArray before = fileHash(path);

        test::ScriptedDialogs dialogs;
        // The first question is answered No, which means quit, so the check returns an empty
        // optional.
        dialogs.answer(QMessageBox::No);
        QVERIFY(!checkLibraryAtStart(dir.path()));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().icon, Dialogs::Icon::Critical);
        QVERIFY2(dialogs.lastText().contains(finding), qPrintable(dialogs.lastText()));
        QCOMPARE(fileHash(path), before);

        // A library with missing parts is refused for writing, and nothing is added to it.
        if (kind != Damage::BookPage) {
            // Opening for writing must throw StoreDamagedError before anything is added. The
            // book-page case is left out of this step.
            QVERIFY_THROWS_EXCEPTION(StoreDamagedError, LibraryData data(dir.path()));
            QCOMPARE(fileHash(path), before);
        }
        if (!canReadOnly)
            return;

        dialogs.clear();
        // Yes to the same question returns ReadOnly mode.
        dialogs.answer(QMessageBox::Yes);
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadOnly));
        QVERIFY(dialogs.lastText().contains("salt okunur açılsın mı"));
        {
            LibraryData data(dir.path(), Connection::OpenMode::ReadOnly);
            data.openShared();
            // Even where the file lacks Odunc or its VTarih column, the read-only dataset still
            // carries the field.
            QVERIFY(data.qOdunc().hasField("VTarih"));
            // Every write fails, and is reported as such.
            dialogs.clear();
            // runGuarded returns false when the write throws. The failure must be shown as exactly
            // one message, not swallowed.
            QVERIFY(!runGuarded([&] {
                data.qUye().append();
                data.qUye().setValue("UyeAdi", "Ali");
                data.qUye().post();
            }));
            QCOMPARE(dialogs.shown().size(), 1);
            QVERIFY2(dialogs.lastText().startsWith("İstenen değişiklik kaydedilemedi."),
                qPrintable(dialogs.lastText()));
        }
        // The hash is checked after the LibraryData block has closed, so anything written on
        // closing would show here too.
        QCOMPARE(fileHash(path), before);
    }

    void aReadOnlyLibraryShowsWhatTheFileHolds()
    {
        QTemporaryDir dir;
        damage(dir.path(), Damage::MissingColumn);
        LibraryData data(dir.path(), Connection::OpenMode::ReadOnly);
        data.openShared();
        // A library lacking the VTarih column still opens read-only and shows all three books made
        // by makeLibrary.
        QCOMPARE(data.query1().recordCount(), 3);
    }

    void aNewOrEmptyFileIsSetUpSilently_data()
    {
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("no file") << false;
        QTest::newRow("empty file") << true;
    }

    void aNewOrEmptyFileIsSetUpSilently()
    {
        QFETCH(bool, emptyFile);
        QTemporaryDir dir;
        // In the empty-file row, Data.mdb is made by opening it write-only; both rows must behave
        // like a fresh folder.
        if (emptyFile) {
            QFile file(dir.filePath("Data.mdb"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // No answers are scripted, so any dialog would be recorded and would fail the final check.
        test::ScriptedDialogs dialogs;
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadWrite));
        LibraryData data(dir.path());
        data.openShared();
        QVERIFY(data.qOdunc().hasField("VTarih"));
        // The second check runs on the store that was just set up, and it must pass without a
        // question.
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadWrite));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void aDamagedUserStoreIsToldNeverRebuiltSilently_data()
    {
        QTest::addColumn<UserStoreState>("state");
        QTest::addColumn<QString>("finding");
        QTest::newRow("zero bytes") << UserStoreState::Empty << "User.dat boş (0 bayt)";
        QTest::newRow("no tables") << UserStoreState::NoTables << "User.dat içinde hiç tablo yok";
        QTest::newRow("users table gone")
            << UserStoreState::NoUsersTable << "'UCCadUser' (kullanıcılar) tablosu yok";
        QTest::newRow("not a database") << UserStoreState::NotADatabase << "User.dat okunamıyor";
    }
    void aDamagedUserStoreIsToldNeverRebuiltSilently()
    {
        QFETCH(UserStoreState, state);
        QFETCH(QString, finding);
        QTemporaryDir dir;
        makeLibrary(dir.path(), 2);
        makeUserStore(dir.path(), state);
        // The whole folder is kept to show that quitting touches nothing; User.dat's hash alone is
        // kept to show that the renamed copy has the same bytes.
        const auto before = folderState(dir.path());
        const QByteArray users = fileHash(dir.filePath("User.dat"));

        // Quit: told what was found, nothing written or moved.
        test::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::No);
        // No means quit here, so the check returns false.
        QVERIFY(!checkUserStoreAtStart(dir.path(), "UCCadUser"));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().icon, Dialogs::Icon::Critical);
        QVERIFY2(dialogs.lastText().contains(finding), qPrintable(dialogs.lastText()));
        // Besides its finding, the question must offer to rebuild.
        QVERIFY(dialogs.lastText().contains("yeniden kurulsun mu"));
        QCOMPARE(folderState(dir.path()), before);

        // Rebuild: the old file is kept under another name, and the start goes on without
        // a User.dat, as a first start does.
        dialogs.clear();
        dialogs.answer(QMessageBox::Yes);
        // Yes returns true, and User.dat is moved away, not recreated.
        QVERIFY(checkUserStoreAtStart(dir.path(), "UCCadUser"));
        QVERIFY(!QFile::exists(dir.filePath("User.dat")));
        // The old file survives under a "User.dat.bozuk-" prefix, and exactly one such copy
        // exists.
        const QStringList kept = QDir(dir.path()).entryList({ "User.dat.bozuk-*" });
        QCOMPARE(kept.size(), 1);
        QCOMPARE(fileHash(dir.filePath(kept.first())), users);
        // After clear, the first dialog is the question of the Yes run, so the new name is already
        // chosen when the question is asked.
        QVERIFY(dialogs.shown().first().text.contains(kept.first()));
    }

    void aSoundOrMissingUserStoreIsNotAsked_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("no User.dat") << false;
        QTest::newRow("users table in other letter case") << true;
    }
    void aSoundOrMissingUserStoreIsNotAsked()
    {
        QFETCH(bool, present);
        QTemporaryDir dir;
        makeLibrary(dir.path(), 1);
        if (present)
            runSql(dir.filePath("User.dat"), { "CREATE TABLE uccaduser (IdUser INTEGER)" });
        const auto before = folderState(dir.path());
        test::ScriptedDialogs dialogs;
        // A folder without User.dat passes with no dialog and no change, as a first start does.
        QVERIFY(checkUserStoreAtStart(dir.path(), "UCCadUser"));
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(folderState(dir.path()), before);
    }

    void anEmptyLibraryBesideItsUsersIsTold()
    {
        QTemporaryDir dir;
        // An existing User.dat marks the folder as in use, so a zero-byte Data.mdb beside it is
        // damage, not a new folder as in aNewOrEmptyFileIsSetUpSilently.
        runSql(dir.filePath("User.dat"), { "CREATE TABLE UCCadUser (IdUser INTEGER)" });
        {
            QFile file(dir.filePath("Data.mdb"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const auto before = folderState(dir.path());
        test::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::No);
        QVERIFY(!checkLibraryAtStart(dir.path()));
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY2(
            dialogs.lastText().contains("Data.mdb) boş (0 bayt)"), qPrintable(dialogs.lastText()));
        QCOMPARE(folderState(dir.path()), before);

        // dialogs is not cleared; the No has been used up, so this Yes answers the next question.
        // The empty file is moved aside and the check returns ReadWrite with no Data.mdb left.
        dialogs.answer(QMessageBox::Yes);
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadWrite));
        QCOMPARE(QDir(dir.path()).entryList({ "Data.mdb.bozuk-*" }).size(), 1);
        QVERIFY(!QFile::exists(dir.filePath("Data.mdb")));
    }

    void aLockedStoreIsBusyNotDamaged_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("library") << "Data.mdb";
        QTest::newRow("user store") << "User.dat";
    }
    void aLockedStoreIsBusyNotDamaged()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        makeLibrary(dir.path(), 3);
        runSql(dir.filePath("User.dat"), { "CREATE TABLE UCCadUser (IdUser INTEGER)" });
        const auto before = folderState(dir.path());
        test::ScriptedDialogs dialogs;
        {
            // The lock lives only in this block, so the later checks run after it is released.
            ExclusiveLock lock(dir.filePath(file));
            // Tried again once, then given up: the program ends.
            dialogs.answer(QMessageBox::Retry);
            dialogs.answer(QMessageBox::Cancel);
            // The library check returns an optional and the user store check a bool; has_value
            // turns both into one go-on flag.
            const bool goesOn = file == "Data.mdb" ? checkLibraryAtStart(dir.path()).has_value()
                                                   : checkUserStoreAtStart(dir.path(), "UCCadUser");
            QVERIFY(!goesOn);
        }
        QCOMPARE(dialogs.shown().size(), 2);
        for (const auto &box : dialogs.shown()) {
            QCOMPARE(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
            QVERIFY2(
                box.text.contains(file + ") şu anda başka bir program tarafından kullanılıyor"),
                qPrintable(box.text));
            QVERIFY2(box.text.contains("dosya bozuk değil"), qPrintable(box.text));
            // A busy message may contain neither the "okunamıyor" wording of the unreadable
            // findings nor restore advice.
            QVERIFY(!box.text.contains("okunamıyor"));
            QVERIFY(!box.text.contains("geri yükleyin"));
        }
        // The lock's table was rolled back, so the folder is as it was.
        QCOMPARE(folderState(dir.path()), before);
        // Once the other program lets go, the same check passes.
        dialogs.clear();
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadWrite));
        QVERIFY(checkUserStoreAtStart(dir.path(), "UCCadUser"));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void aReadOnlyLibraryIsMarkedWhileItLasts_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("read-write") << false;
    }
    void aReadOnlyLibraryIsMarkedWhileItLasts()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        // The read-only row opens a damaged library, as a damaged library is what leads to
        // read-only mode at start; the other row opens a sound one.
        if (readOnly)
            damage(dir.path(), Damage::MissingColumn);
        else
            makeLibrary(dir.path(), 3);
        test::ScriptedDialogs dialogs;
        MainWindow window(dir.path(),
            readOnly ? Connection::OpenMode::ReadOnly : Connection::OpenMode::ReadWrite);
        window.resize(1024, 700);
        window.show();
        // The test waits for the window to be exposed so that the label's visibility is real.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle().contains("SALT OKUNUR"), readOnly);
        auto *mark = window.statusBar()->findChild<QLabel *>("readOnlyMark");
        // The label exists only in read-only mode; it is not merely hidden in the other.
        QCOMPARE(mark != nullptr, readOnly);
        if (readOnly) {
            QVERIFY(mark->isVisible());
            QVERIFY(mark->text().contains("değişiklikler kaydedilmez"));
        }
    }
};

QTEST_MAIN(TestLibraryCheck)
#include "test_librarycheck.moc"
