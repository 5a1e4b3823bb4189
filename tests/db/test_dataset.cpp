#include "clock.h"
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "libraryschema.h"
#include "testdata.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

namespace {
enum class Change {
    Nothing,
    InsertHere,
    UpdateElsewhere,
    DeleteElsewhere,
    ReadInsideRolledBackTransaction,
    ParameterChanged,
    PostedThroughDataset,
};

QString titleAt(const Dataset &d, int row)
{
    return d.valueAt(row, d.fieldIndex(QStringLiteral("KitapAdi"))).toString();
}

QStringList titles(const Dataset &d)
{
    QStringList result;
    for (int i = 0; i < d.recordCount(); ++i)
        result.append(titleAt(d, i));
    return result;
}
} // namespace

Q_DECLARE_METATYPE(Change)

class TestDataset : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<Dataset> m_books;

    void addBooks(const QStringList &bookTitles)
    {
        int n = 1;
        for (const QString &title : bookTitles) {
            QVariantMap book = test::fullBook(n++);
            book[QStringLiteral("KitapAdi")] = title;
            test::insertBook(*m_db, QStringLiteral("Liste"), book);
        }
    }
    int storedCount(const QString &table)
    {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<Connection>();
        static int serial = 0;
        m_db->openSqlite(m_dir.filePath(QStringLiteral("t%1.db").arg(++serial)), libraryTables());
        m_books = std::make_unique<Dataset>(*m_db, QStringLiteral("Query1"));
        m_books->setSql(
            { QStringLiteral("Select * From Liste"), QStringLiteral("Order By DemirbasNo") });
    }
    void cleanup()
    {
        m_books.reset();
        m_db.reset();
        setTodayProvider({});
    }

    void navigationAndRecordNumber()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        QSignalSpy moved(m_books.get(), &Dataset::currentChanged);
        m_books->open();
        QCOMPARE(m_books->recordCount(), 3);
        QCOMPARE(m_books->recNo(), 1);
        QVERIFY(m_books->bof());
        m_books->next();
        QCOMPARE(m_books->recNo(), 2);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("B"));
        m_books->last();
        QCOMPARE(m_books->recNo(), 3);
        m_books->next();
        QVERIFY(m_books->eof());
        QCOMPARE(m_books->recNo(), 3);
        m_books->prior();
        QCOMPARE(m_books->recNo(), 2);
        QCOMPARE(m_books->moveBy(5), 1);
        QCOMPARE(m_books->moveBy(-10), -2);
        QCOMPARE(m_books->recNo(), 1);
        m_books->setRecNo(3);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("C"));
        QVERIFY(moved.count() >= 6);
    }

    void emptyResult()
    {
        m_books->open();
        QCOMPARE(m_books->recordCount(), 0);
        QCOMPARE(m_books->recNo(), 0);
        QVERIFY(m_books->bof() && m_books->eof());
        QVERIFY(m_books->value(QStringLiteral("KitapAdi")).isNull());
        QVERIFY_THROWS_EXCEPTION(DbError, m_books->remove());
    }

    void appendPostAndInsert()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B") });
        m_books->open();
        m_books->append();
        QCOMPARE(m_books->state(), Dataset::State::Insert);
        QCOMPARE(m_books->recordCount(), 3);
        QCOMPARE(m_books->recNo(), 3);
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Yeni"));
        m_books->setValue(QStringLiteral("Sayfa"), QStringLiteral("120"));
        m_books->post();
        QCOMPARE(m_books->state(), Dataset::State::Browse);
        QCOMPARE(storedCount(QStringLiteral("Liste")), 3);
        QVERIFY(m_books->currentRowId() > 0);
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT Sayfa FROM Liste WHERE KitapAdi='Yeni'")).toInt(),
            120);

        m_books->setRecNo(2);
        m_books->insert();
        QCOMPARE(m_books->recNo(), 2);
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Araya"));
        m_books->post();
        QCOMPARE(titles(*m_books),
            (QStringList { QStringLiteral("A"), QStringLiteral("Araya"), QStringLiteral("B"),
                QStringLiteral("Yeni") }));
        QCOMPARE(storedCount(QStringLiteral("Liste")), 4);
    }

    void cancelRestores()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B") });
        m_books->open();
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Değişti"));
        QVERIFY(m_books->isModified());
        m_books->cancel();
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("A"));
        m_books->append();
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Vazgeç"));
        m_books->cancel();
        QCOMPARE(m_books->recordCount(), 2);
        QCOMPARE(m_books->recNo(), 2);
        QCOMPARE(storedCount(QStringLiteral("Liste")), 2);
    }

    void movingPostsOrDropsPendingRow()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        m_books->open();
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("A2"));
        m_books->next(); // leaving a changed row writes it
        QCOMPARE(m_books->state(), Dataset::State::Browse);
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Liste WHERE KitapAdi='A2'")).toInt(),
            1);

        m_books->append(); // untouched: dropped when the row moves
        m_books->first();
        QCOMPARE(m_books->recordCount(), 3);
        QCOMPARE(storedCount(QStringLiteral("Liste")), 3);
        QCOMPARE(m_books->recNo(), 1);

        m_books->setRecNo(2);
        m_books->insert(); // untouched inserted row at 2, then next: lands on the old row 2
        m_books->next();
        QCOMPARE(m_books->recordCount(), 3);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("B"));
    }

    void puttingBackTheHeldValueUndoesTheChange()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B") });
        m_books->open();
        // A new row typed into and put back as it was is untouched again: moving drops it.
        m_books->append();
        m_books->setValue(QStringLiteral("DemirbasNo"), QStringLiteral("5"));
        QVERIFY(m_books->isModified());
        m_books->setValue(QStringLiteral("DemirbasNo"), QVariant());
        QVERIFY(!m_books->isModified());
        m_books->first();
        QCOMPARE(storedCount(QStringLiteral("Liste")), 2);
        QCOMPARE(m_books->recordCount(), 2);

        // A stored row: only the fields still different from what it holds count.
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("A2"));
        m_books->setValue(QStringLiteral("Yazari"), QStringLiteral("Yeni Yazar"));
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("A"));
        QVERIFY(m_books->isModified());
        m_books->setValue(
            QStringLiteral("Yazari"), test::fullBook(1).value(QStringLiteral("Yazari")));
        QVERIFY(!m_books->isModified());
        m_books->setValue(QStringLiteral("Yazari"), QStringLiteral("Son Yazar"));
        m_books->next();
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT Yazari FROM Liste WHERE KitapAdi='A'")).toString(),
            QStringLiteral("Son Yazar"));
    }

    void removeDeletesAndKeepsPosition()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        m_books->open();
        m_books->setRecNo(2);
        m_books->remove();
        QCOMPARE(storedCount(QStringLiteral("Liste")), 2);
        QCOMPARE(m_books->recNo(), 2);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("C"));
        m_books->remove();
        QCOMPARE(m_books->recNo(), 1);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("A"));
    }

    void locate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QString>("found"); // empty: not found

        QTest::newRow("partial, Turkish capitals") << "KitapAdi"
                                                   << "çal" << true << "Çalıkuşu";
        QTest::newRow("partial, dotted capital") << "KitapAdi"
                                                 << "inc" << true << "İnce Memed";
        QTest::newRow("partial, dotless small") << "KitapAdi"
                                                << "IŞ" << true << "ışık";
        QTest::newRow("exact needs whole text") << "KitapAdi"
                                                << "İnce" << false << "";
        QTest::newRow("exact, case ignored") << "KitapAdi"
                                             << "İNCE MEMED" << false << "İnce Memed";
        QTest::newRow("integer exact") << "Sayfa"
                                       << "102" << false << "İnce Memed";
        QTest::newRow("missing") << "KitapAdi"
                                 << "Yok" << true << "";
    }
    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, partial);
        QFETCH(QString, found);
        addBooks(
            { QStringLiteral("Çalıkuşu"), QStringLiteral("İnce Memed"), QStringLiteral("ışık") });
        m_books->open();
        m_books->last();
        const bool ok = m_books->locate(field, value, partial);
        QCOMPARE(ok, !found.isEmpty());
        if (ok)
            QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), found);
        else
            QCOMPARE(m_books->recNo(), 3);
    }

    void sortFollowsTurkishAlphabetAndToggles()
    {
        addBooks({ QStringLiteral("Zeytin"), QStringLiteral("Çalıkuşu"), QStringLiteral("Boş"),
            QStringLiteral("dede"), QStringLiteral("İnce"), QStringLiteral("ılık") });
        m_books->open();
        m_books->setRecNo(3); // "Boş" stays current through the sorts
        m_books->setSort(QStringLiteral("KitapAdi ASC"));
        QCOMPARE(titles(*m_books),
            (QStringList { QStringLiteral("Boş"), QStringLiteral("Çalıkuşu"),
                QStringLiteral("dede"), QStringLiteral("ılık"), QStringLiteral("İnce"),
                QStringLiteral("Zeytin") }));
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("Boş"));
        QCOMPARE(m_books->sort(), QStringLiteral("KitapAdi ASC"));
        m_books->setSort(QStringLiteral("KitapAdi DESC"));
        QCOMPARE(titleAt(*m_books, 0), QStringLiteral("Zeytin"));
        m_books->setSort(QStringLiteral("Sayfa DESC"));
        QCOMPARE(titleAt(*m_books, 0), QStringLiteral("ılık")); // page 106
        QVERIFY_THROWS_EXCEPTION(DbError, m_books->setSort(QStringLiteral("Yok ASC")));
        QCOMPARE(m_books->sort(), QStringLiteral("Sayfa DESC"));
        m_books->reopen();
        QCOMPARE(m_books->sort(), QString());
        QCOMPARE(titleAt(*m_books, 0), QStringLiteral("Zeytin")); // back in DemirbasNo order
    }

    void filterOnAField()
    {
        Dataset readings(*m_db, QStringLiteral("QOkuma"));
        readings.setSql({ QStringLiteral("Select * From OkumaSayisi Order By OgrenciNo") });
        for (int member : { 5, 7, 5, 12 }) {
            m_db->exec(
                QStringLiteral("INSERT INTO OkumaSayisi (OgrenciNo, KitapAdi) VALUES (:n, 'K')"),
                { { QStringLiteral("n"), member } });
        }
        readings.open();
        readings.setFilter(QStringLiteral("OgrenciNo = 5"));
        QCOMPARE(readings.recordCount(), 4); // not applied until switched on
        readings.setFiltered(true);
        QCOMPARE(readings.recordCount(), 2);
        readings.setFilter(QStringLiteral("OgrenciNo = 12"));
        QCOMPARE(readings.recordCount(), 1);
        readings.setFiltered(false);
        QCOMPARE(readings.recordCount(), 4);
        QVERIFY_THROWS_EXCEPTION(DbError, readings.setFilter(QStringLiteral("Yok = 1")));
    }

    void calculatedFieldAndDateParameter()
    {
        setTodayProvider([] { return QDate(2026, 5, 10); });
        for (const QDate &due : { QDate(2026, 5, 9), QDate(2026, 5, 10), QDate(2026, 5, 11) }) {
            m_db->exec(QStringLiteral("INSERT INTO Odunc (OgrenciNo, VTarih) VALUES (1, :d)"),
                { { QStringLiteral("d"), due.toString(Qt::ISODate) } });
        }
        Dataset loans(*m_db, QStringLiteral("QOdunc"));
        loans.setSql({ QStringLiteral("Select * From Odunc where VTarih <= :tarih1"),
            QStringLiteral("Order By VTarih") });
        loans.addCalculatedField({ QStringLiteral("Fark"), FieldType::Float, 0, true });
        loans.setCalcFieldsHandler([](const Dataset &d, QVector<QVariant> &values) {
            const QDate due = values[d.fieldIndex(QStringLiteral("VTarih"))].toDate();
            const QDate now = today();
            values[d.fieldIndex(QStringLiteral("Fark"))]
                = now >= due ? QVariant(double(due.daysTo(now))) : QVariant();
        });
        loans.setParam(QStringLiteral("tarih1"), QStringLiteral("2026-05-10"));
        loans.open();
        QCOMPARE(loans.recordCount(), 2);
        QCOMPARE(loans.asDate(QStringLiteral("VTarih")), QDate(2026, 5, 9));
        QCOMPARE(loans.asFloat(QStringLiteral("Fark")), 1.0);
        loans.next();
        QCOMPARE(loans.value(QStringLiteral("Fark")), QVariant(0.0));

        loans.clearSql();
        loans.addSql(QStringLiteral("Select * From Odunc Order By VTarih"));
        loans.reopen();
        loans.last();
        QVERIFY(loans.value(QStringLiteral("Fark")).isNull()); // not due yet
        QVERIFY_THROWS_EXCEPTION(DbError, loans.setValue(QStringLiteral("Fark"), 3));
    }

    void unnamedCountIsExpr1001()
    {
        for (const char *name : { "Ali", "Ali", "Veli" }) {
            m_db->exec(QStringLiteral("INSERT INTO OkumaSayisi (OgrenciAdi) VALUES (:n)"),
                { { QStringLiteral("n"), QString::fromLatin1(name) } });
        }
        Dataset counts(*m_db, QStringLiteral("QSayi1"));
        counts.setSql({ QStringLiteral("SELECT OgrenciAdi,COUNT(*)"),
            QStringLiteral("FROM OkumaSayisi"), QStringLiteral("GROUP BY OgrenciAdi") });
        counts.open();
        QVERIFY(counts.isReadOnly());
        QCOMPARE(counts.field(1).name, QStringLiteral("Expr1001"));
        QVERIFY(counts.locate(QStringLiteral("OgrenciAdi"), QStringLiteral("Ali")));
        QCOMPARE(counts.asInteger(QStringLiteral("Expr1001")), 2);
        counts.setSort(QStringLiteral("Expr1001 DESC"));
        QCOMPARE(counts.valueAt(0, 1).toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, counts.edit());
    }

    void refusedValuesKeepTheBuffer_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text longer than its column")
            << "DemirbasNo" << QVariant(QStringLiteral("12345678"));
        QTest::newRow("integer beyond 32 bits")
            << "Sayfa" << QVariant(QStringLiteral("2147483648"));
        QTest::newRow("not a number") << "Adet" << QVariant(QStringLiteral("12a"));
        QTest::newRow("lone sign") << "Adet" << QVariant(QStringLiteral("-"));
    }
    void refusedValuesKeepTheBuffer()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        addBooks({ QStringLiteral("A") });
        m_books->open();
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Taslak"));
        const QVariant before = m_books->value(field);
        QVERIFY_THROWS_EXCEPTION(DbError, m_books->setValue(field, value));
        QCOMPARE(m_books->state(), Dataset::State::Edit);
        QCOMPARE(m_books->value(field), before);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("Taslak"));
        m_books->post();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT KitapAdi FROM Liste")).toString(),
            QStringLiteral("Taslak"));
    }

    void acceptedIntegerForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("plus") << "+12" << QVariant(12);
        QTest::newRow("minus") << "-3" << QVariant(-3);
        QTest::newRow("largest") << "2147483647" << QVariant(2147483647);
        QTest::newRow("empty is null") << "" << QVariant();
    }
    void acceptedIntegerForms()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        m_books->open();
        m_books->append();
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("X"));
        m_books->setValue(QStringLiteral("Adet"), text);
        m_books->post();
        const QVariant v = m_db->scalar(QStringLiteral("SELECT Adet FROM Liste"));
        QCOMPARE(v.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(v.toInt(), stored.toInt());
    }

    void failedPostStaysInEditState()
    {
        addBooks({ QStringLiteral("A") });
        m_books->open();
        m_db->exec(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON Liste "
                                  "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("B"));
        QVERIFY_THROWS_EXCEPTION(DbError, m_books->next());
        QCOMPARE(m_books->state(), Dataset::State::Edit);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("B"));
    }

    void reopenShowsTheStoreAsItIsNow_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("readAgain");
        const QStringList same { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
        QTest::newRow("nothing changed") << Change::Nothing << same << false;
        QTest::newRow("insert on this connection")
            << Change::InsertHere << (same + QStringList { QStringLiteral("D") }) << true;
        QTest::newRow("update by another connection")
            << Change::UpdateElsewhere
            << QStringList { QStringLiteral("A"), QStringLiteral("Yeni"), QStringLiteral("C") }
            << true;
        QTest::newRow("delete by another connection")
            << Change::DeleteElsewhere << QStringList { QStringLiteral("A"), QStringLiteral("C") }
            << true;
        QTest::newRow("rows read inside a transaction rolled back")
            << Change::ReadInsideRolledBackTransaction << same << true;
        QTest::newRow("parameter changed")
            << Change::ParameterChanged << QStringList { QStringLiteral("A") } << true;
        QTest::newRow("row posted through the dataset")
            << Change::PostedThroughDataset
            << QStringList { QStringLiteral("Z"), QStringLiteral("B"), QStringLiteral("C") }
            << true;
    }
    void reopenShowsTheStoreAsItIsNow()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        QFETCH(bool, readAgain);
        addBooks({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        m_books->setSql({ QStringLiteral("SELECT * FROM Liste WHERE KitapAdi <= :son"),
            QStringLiteral("ORDER BY DemirbasNo") });
        m_books->setParam(QStringLiteral("son"), QStringLiteral("Zzz"));
        m_books->open();
        m_books->setSort(QStringLiteral("KitapAdi DESC"));

        Connection other;
        other.openSqlite(m_db->path(), libraryTables());
        switch (change) {
        case Change::Nothing:
            break;
        case Change::InsertHere:
            m_db->exec(
                QStringLiteral("INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('9999', 'D')"));
            break;
        case Change::UpdateElsewhere:
            other.exec(QStringLiteral("UPDATE Liste SET KitapAdi = 'Yeni' WHERE KitapAdi = 'B'"));
            break;
        case Change::DeleteElsewhere:
            other.exec(QStringLiteral("DELETE FROM Liste WHERE KitapAdi = 'B'"));
            break;
        case Change::ReadInsideRolledBackTransaction:
            m_db->begin();
            m_db->exec(QStringLiteral("INSERT INTO Liste (KitapAdi) VALUES ('Geri')"));
            m_books->reopen();
            QCOMPARE(m_books->recordCount(), 4);
            m_db->rollback();
            break;
        case Change::ParameterChanged:
            m_books->setParam(QStringLiteral("son"), QStringLiteral("A"));
            break;
        case Change::PostedThroughDataset:
            m_books->setSort({});
            m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Z"));
            m_books->post();
            break;
        }
        const int readsBefore = m_books->storeReads();
        m_books->reopen();
        QCOMPARE(m_books->storeReads() > readsBefore, readAgain);
        QCOMPARE(titles(*m_books), expected); // the store's order: the sort is dropped
        QCOMPARE(m_books->recNo(), 1);

        // Whatever was kept, a second dataset reading afresh agrees.
        Dataset fresh(other, QStringLiteral("Fresh"));
        fresh.setSql(m_books->sql());
        for (auto it = m_books->params().cbegin(); it != m_books->params().cend(); ++it)
            fresh.setParam(it.key(), it.value());
        fresh.open();
        QCOMPARE(titles(fresh), expected);
    }

    void keptRowsWorkOutCalculatedFieldsAgain()
    {
        QDate now(2026, 5, 10);
        setTodayProvider([&now] { return now; });
        m_db->exec(QStringLiteral("INSERT INTO Odunc (OgrenciNo, VTarih) VALUES (1, :d)"),
            { { QStringLiteral("d"), QStringLiteral("2026-05-10") } });
        Dataset loans(*m_db, QStringLiteral("QOdunc"));
        loans.setSql({ QStringLiteral("Select * From Odunc") });
        loans.addCalculatedField({ QStringLiteral("Fark"), FieldType::Float, 0, true });
        loans.setCalcFieldsHandler([](const Dataset &d, QVector<QVariant> &values) {
            const QDate due = values[d.fieldIndex(QStringLiteral("VTarih"))].toDate();
            values[d.fieldIndex(QStringLiteral("Fark"))] = double(due.daysTo(today()));
        });
        loans.open();
        QCOMPARE(loans.asFloat(QStringLiteral("Fark")), 0.0);
        now = now.addDays(3); // the program stayed open over a weekend
        loans.reopen();
        QCOMPARE(loans.storeReads(), 1);
        QCOMPARE(loans.asFloat(QStringLiteral("Fark")), 3.0);

        // A field declared while closed is in the rows the next open gives.
        loans.close();
        loans.addCalculatedField({ QStringLiteral("Iki"), FieldType::Integer, 0, true });
        loans.open();
        QCOMPARE(loans.fieldCount(), 17);
        QVERIFY(loans.value(QStringLiteral("Iki")).isNull());
    }

    void keptRowsAreReleasedOnceTheEventLoopRuns()
    {
        addBooks({ QStringLiteral("A") });
        m_books->open();
        m_books->close();
        QCoreApplication::processEvents();
        m_books->open();
        QCOMPARE(m_books->storeReads(), 2);
        QCOMPARE(titles(*m_books), QStringList { QStringLiteral("A") });
    }

    void repeatedTextsAreReadOnceAndShared()
    {
        // Authors repeat (three of them), titles never do, translators are empty or absent;
        // more distinct titles than the reader keeps for sharing.
        const int books = 3000;
        m_db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari, Ceviren) SELECT printf('%05d', i), "
            "'Kitap ' || i, CASE i % 3 WHEN 0 THEN 'Ayşe' WHEN 1 THEN 'Ömer' ELSE 'Ayşe Kaya' END, "
            "CASE WHEN i % 2 = 0 THEN '' END FROM n")
                       .arg(books));
        m_books->open();
        QCOMPARE(m_books->recordCount(), books);
        const QString authors[]
            = { QStringLiteral("Ayşe"), QStringLiteral("Ömer"), QStringLiteral("Ayşe Kaya") };
        QHash<QString, const QChar *> storage;
        for (int i = 1; i <= books; ++i) {
            QCOMPARE(m_books->recNo(), i);
            QCOMPARE(m_books->value(QStringLiteral("KitapAdi")).toString(),
                QStringLiteral("Kitap %1").arg(i));
            const QString author = m_books->value(QStringLiteral("Yazari")).toString();
            QCOMPARE(author, authors[i % 3]);
            const QVariant translator = m_books->value(QStringLiteral("Ceviren"));
            QCOMPARE(translator.isNull(), i % 2 != 0);
            if (!translator.isNull())
                QCOMPARE(translator.toString(), QString());
            // Every row holding the same author holds the same string.
            const QChar *data = author.constData();
            QCOMPARE(storage.value(author, data), data);
            storage.insert(author, data);
            m_books->next();
        }
    }

    void parametersAreNeverSql()
    {
        addBooks({ QStringLiteral("Ali'nin \"Kitabı\""), QStringLiteral("B") });
        m_books->setSql({ QStringLiteral("SELECT * FROM Liste WHERE KitapAdi = :t") });
        m_books->setParam(QStringLiteral(":t"), QStringLiteral("Ali'nin \"Kitabı\""));
        m_books->open();
        QCOMPARE(m_books->recordCount(), 1);
        QVERIFY(!m_books->isReadOnly());
    }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "test_dataset.moc"
