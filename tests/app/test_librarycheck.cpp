// The library file is checked at start: a damaged or foreign file is reported and never
// written to; the user opens it read-only or quits. A new or empty file is set up silently.
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "errorguard.h"
#include "librarycheck.h"
#include "librarydata.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace belvira;

namespace {

enum class Damage { BookPage, MissingColumn, MissingTable, ForeignFile, NotADatabase };

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

/** Runs statements on the file with a plain connection, as another tool would. */
void runSql(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other-tool");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase("other-tool");
}

void makeLibrary(const QString &folder, int books)
{
    LibraryData data(folder);
    Transaction tx(data.connection());
    for (int n = 1; n <= books; ++n)
        test::insertBook(data.connection(), "Liste", test::fullBook(n));
    tx.commit();
}

int bookTableRootPage(const QString &path)
{
    int page = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "root-page");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'Liste'");
        if (q.next())
            page = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("root-page");
    return page;
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestLibraryCheck : public QObject
{
    Q_OBJECT

private:
    void damage(const QString &folder, Damage kind)
    {
        const QString path = folder + "/Data.mdb";
        switch (kind) {
        case Damage::BookPage: {
            makeLibrary(folder, 300);
            const int root = bookTableRootPage(path);
            QVERIFY(root > 1);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(root - 1) * 4096));
            file.write(QByteArray(100, char(0xA5)));
            break;
        }
        case Damage::MissingColumn:
            makeLibrary(folder, 3);
            runSql(path, { "ALTER TABLE Odunc DROP COLUMN VTarih" });
            break;
        case Damage::MissingTable:
            makeLibrary(folder, 3);
            runSql(path, { "DROP TABLE Zayi" });
            break;
        case Damage::ForeignFile:
            runSql(path,
                { "CREATE TABLE Musteriler (Ad TEXT)", "INSERT INTO Musteriler VALUES ('x')" });
            break;
        case Damage::NotADatabase: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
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
        const QByteArray before = fileHash(path);

        test::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::No);
        QVERIFY(!checkLibraryAtStart(dir.path()));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().icon, Dialogs::Icon::Critical);
        QVERIFY2(dialogs.lastText().contains(finding), qPrintable(dialogs.lastText()));
        QCOMPARE(fileHash(path), before);

        // A library with missing parts is refused for writing, and nothing is added to it.
        if (kind != Damage::BookPage) {
            QVERIFY_THROWS_EXCEPTION(StoreDamagedError, LibraryData data(dir.path()));
            QCOMPARE(fileHash(path), before);
        }
        if (!canReadOnly)
            return;

        dialogs.clear();
        dialogs.answer(QMessageBox::Yes);
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadOnly));
        QVERIFY(dialogs.lastText().contains("salt okunur açılsın mı"));
        {
            LibraryData data(dir.path(), Connection::OpenMode::ReadOnly);
            data.openShared();
            QVERIFY(data.qOdunc().hasField("VTarih"));
            // Every write fails, and is reported as such.
            dialogs.clear();
            QVERIFY(!runGuarded([&] {
                data.qUye().append();
                data.qUye().setValue("UyeAdi", "Ali");
                data.qUye().post();
            }));
            QCOMPARE(dialogs.shown().size(), 1);
            QVERIFY2(dialogs.lastText().startsWith("İstenen değişiklik kaydedilemedi."),
                qPrintable(dialogs.lastText()));
        }
        QCOMPARE(fileHash(path), before);
    }

    void aReadOnlyLibraryShowsWhatTheFileHolds()
    {
        QTemporaryDir dir;
        damage(dir.path(), Damage::MissingColumn);
        LibraryData data(dir.path(), Connection::OpenMode::ReadOnly);
        data.openShared();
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
        if (emptyFile) {
            QFile file(dir.filePath("Data.mdb"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        test::ScriptedDialogs dialogs;
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadWrite));
        LibraryData data(dir.path());
        data.openShared();
        QVERIFY(data.qOdunc().hasField("VTarih"));
        QCOMPARE(checkLibraryAtStart(dir.path()), std::optional(Connection::OpenMode::ReadWrite));
        QVERIFY(dialogs.shown().isEmpty());
    }
};

QTEST_MAIN(TestLibraryCheck)
#include "test_librarycheck.moc"
