/*
 * Each test works in its own numbered folder, with a fresh TestStore that cleanup releases after
 * the LibraryData. The first two tests move a book through lend, takeBack, archive and
 * restoreFromArchive, and check the ISBN in the stored row and in the dataset after each move. The
 * other two build a store without the ISBN column through a raw Connection, using olderTables.
 * LibraryData must either add the column to such a store or, if a table is incomplete, throw
 * StoreDamagedError and leave the store unchanged.
 */
#include "circulation.h"
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "librarydata.h"
#include "libraryschema.h"
#include "testdata.h"
#include "teststore.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

/**
 * The ISBN column: every move of a book carries it, and a store made before the column
 * existed gets it, empty, at its first start with its rows intact. Runs on the SQLite files
 * and, as test_isbncolumn_pg, on a PostgreSQL server.
 */
class TestIsbnColumn : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<LibraryData> m_data;

    // Reads the ISBN of the table's first row as text, so a null reads as empty.
    QString storedIsbn(const QString &table)
    {
        return m_data->connection()
            .scalar(QStringLiteral("SELECT ISBN FROM %1").arg(table))
            .toString();
    }
    int count(const QString &table)
    {
        return m_data->connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
            .toInt();
    }

    /** The tables as the versions before the ISBN made them. */
    static QVector<TableDef> olderTables()
    {
        // Starts from the current table definitions and drops every field marked addedLater, which
        // gives the layout of a store made before those fields existed.
        QVector<TableDef> tables = libraryTables();
        for (TableDef &table : tables)
            table.fields.removeIf([](const FieldDef &f) { return f.addedLater; });
        return tables;
    }

private Q_SLOTS:
    void init()
    {
        static int serial = 0;
        m_folder = m_dir.filePath(QString::number(++serial));
        QDir().mkpath(m_folder);
        // A new TestStore for each test; cleanup resets it after m_data.
        m_store = std::make_unique<test::TestStore>();
    }
    void cleanup()
    {
        m_data.reset();
        m_store.reset();
    }

    void isbnTravelsWithTheBookThroughEveryMove()
    {
        m_data = std::make_unique<LibraryData>(m_folder);
        const QString isbn = QStringLiteral("9789750719387");
        QVariantMap book = test::fullBook(5);
        book.insert(QStringLiteral("ISBN"), isbn);
        test::insertBook(m_data->connection(), QStringLiteral("Liste"), book);
        m_data->openShared();

        circulation::lend(
            *m_data, 12, QStringLiteral("Ayşe Kaya"), QDate(2026, 3, 2), QDate(2026, 3, 17));
        QCOMPARE(count(QStringLiteral("Liste")), 0);
        QCOMPARE(storedIsbn(QStringLiteral("Odunc")), isbn);
        QCOMPARE(m_data->qOdunc().asString(QStringLiteral("ISBN")), isbn);

        circulation::takeBack(*m_data, QDate(2026, 3, 10));
        QCOMPARE(count(QStringLiteral("Odunc")), 0);
        QCOMPARE(storedIsbn(QStringLiteral("Liste")), isbn);

        // The book returned by takeBack is added to Liste, and reopening query1 makes it the row
        // that the next lend takes.
        m_data->reopen(m_data->query1());
        circulation::lend(
            *m_data, 12, QStringLiteral("Ayşe Kaya"), QDate(2026, 4, 1), QDate(2026, 4, 16));
        // A book lost while on loan goes to the archive with its ISBN.
        circulation::archive(*m_data, m_data->qOdunc());
        QCOMPARE(count(QStringLiteral("Odunc")), 0);
        QCOMPARE(storedIsbn(QStringLiteral("Zayi")), isbn);

        // Zayi holds only this book, so it is the current row that is restored.
        circulation::restoreFromArchive(*m_data);
        QCOMPARE(count(QStringLiteral("Zayi")), 0);
        QCOMPARE(storedIsbn(QStringLiteral("Liste")), isbn);

        circulation::archive(*m_data, m_data->query1());
        QCOMPARE(storedIsbn(QStringLiteral("Zayi")), isbn);
        QCOMPARE(m_data->qZayi().asString(QStringLiteral("ISBN")), isbn);
    }

    void bookWithoutIsbnStaysWithout()
    {
        m_data = std::make_unique<LibraryData>(m_folder);
        QVariantMap book = test::fullBook(2);
        // With no ISBN inserted, the archived row reads as empty text, whether it is stored as
        // null or as an empty string.
        book.remove(QStringLiteral("ISBN"));
        test::insertBook(m_data->connection(), QStringLiteral("Liste"), book);
        m_data->openShared();
        circulation::archive(*m_data, m_data->query1());
        QVERIFY(m_data->connection()
                    .scalar(QStringLiteral("SELECT ISBN FROM Zayi"))
                    .toString()
                    .isEmpty());
    }

    void damagedOlderStoreIsLeftUntouched()
    {
        const QString path = QDir(m_folder).filePath(QStringLiteral("Data.mdb"));
        QVector<TableDef> tables = olderTables();
        // Dropping Yazari from the first table makes the older store incomplete.
        tables.first().fields.removeIf(
            [](const FieldDef &f) { return f.name == QLatin1String("Yazari"); });
        {
            // The scope closes this connection before LibraryData opens the same file.
            Connection older;
            older.openStore(path, tables);
        }
        // LibraryData refuses an incomplete store as a whole.
        QVERIFY_THROWS_EXCEPTION(StoreDamagedError, LibraryData data(m_folder));
        // Nothing was added to it: not even to the tables that are whole.
        Connection raw;
        raw.openStore(path, tables);
        // No table got the ISBN column, not even the complete ones, so the upgrade does not run
        // part of the way.
        for (const char *table : { "Liste", "Odunc", "Zayi" }) {
            QVERIFY_THROWS_EXCEPTION(DbError,
                raw.scalar(QStringLiteral("SELECT ISBN FROM %1").arg(QString::fromLatin1(table))));
        }
    }

    void olderStoreGetsTheColumnAtItsFirstStart()
    {
        {
            Connection older;
            older.openStore(QDir(m_folder).filePath(QStringLiteral("Data.mdb")), olderTables());
            QVariantMap book = test::fullBook(3);
            book.remove(QStringLiteral("ISBN"));
            test::insertBook(older, QStringLiteral("Liste"), book);
            test::insertBook(older, QStringLiteral("Zayi"), book);
            // Confirms that the store really lacks the column before the first start.
            QVERIFY_THROWS_EXCEPTION(
                DbError, older.scalar(QStringLiteral("SELECT ISBN FROM Liste")));
        }
        m_data = std::make_unique<LibraryData>(m_folder);
        m_data->openShared();
        // After the first start, all three book datasets have the column.
        for (const char *name : { "Query1", "QOdunc", "QZayi" })
            QVERIFY2(
                m_data->dataset(QString::fromLatin1(name))->hasField(QStringLiteral("ISBN")), name);
        QCOMPARE(m_data->query1().recordCount(), 1);
        QCOMPARE(m_data->query1().asString(QStringLiteral("KitapAdi")), QStringLiteral("Kitap 3"));
        // Existing rows keep their values and get an empty ISBN.
        QVERIFY(m_data->query1().asString(QStringLiteral("ISBN")).isEmpty());

        // The upgraded store takes an ISBN and keeps it after the next start.
        m_data->query1().edit();
        m_data->query1().setValue(QStringLiteral("ISBN"), QStringLiteral("9789750719387"));
        m_data->query1().post();
        // Resetting closes the store, so the next LibraryData reads what was posted from disk.
        m_data.reset();
        m_data = std::make_unique<LibraryData>(m_folder);
        QCOMPARE(storedIsbn(QStringLiteral("Liste")), QStringLiteral("9789750719387"));
        // The Zayi row also survived the upgrade.
        QCOMPARE(count(QStringLiteral("Zayi")), 1);
    }
};

QTEST_GUILESS_MAIN(TestIsbnColumn)
#include "test_isbncolumn.moc"
