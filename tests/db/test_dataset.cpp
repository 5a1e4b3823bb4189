/*
 * Tests Dataset, a cursor over a query, against a fresh library file per test taken from
 * DatasetFixture. It covers navigation and 1-based record numbers; the Browse, Edit and Insert
 * states through append, insert, post, cancel and remove; locate and sort under Turkish letter
 * rules; filters, calculated fields, parameters and the checks setValue makes. init() opens the
 * store before each test, and cleanup() closes it and clears the today provider, so no rows or
 * dates carry over between tests. Each run follows windowedRun(), and the same results are
 * expected whether datasets read whole or a window at a time.
 */
#include "clock.h"
#include "datasetfixture.h"
#include "error.h"
#include "teststore.h"

#include <QCoreApplication>
#include <QSignalSpy>

using namespace belvira;
using namespace belvira::test;

// Inherits the fixture privately for m_db, m_books and the fixture's helpers, which only these
// slots use.
class TestDataset : public QObject, private DatasetFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { openStore(); }
    // Clears the today provider that calculatedFieldAndDateParameter fixes, so its date does not
    // reach later tests.
    void cleanup()
    {
        closeStore();
        setTodayProvider({});
    }

    void navigationAndRecordNumber()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        // The spy is attached before open(), so the moves open() makes are counted as well.
        QSignalSpy moved(m_books.get(), &Dataset::currentChanged);
        m_books->open();
        QCOMPARE(m_books->isWindowed(), windowedRun());
        QCOMPARE(m_books->recordCount(), 3);
        // Record numbers count from 1, and bof() holds on the first row straight after open.
        QCOMPARE(m_books->recNo(), 1);
        QVERIFY(m_books->bof());
        m_books->next();
        QCOMPARE(m_books->recNo(), 2);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("B"));
        m_books->last();
        QCOMPARE(m_books->recNo(), 3);
        // next() past the last row sets eof() but leaves recNo on 3.
        m_books->next();
        QVERIFY(m_books->eof());
        QCOMPARE(m_books->recNo(), 3);
        m_books->prior();
        QCOMPARE(m_books->recNo(), 2);
        // moveBy returns the steps actually taken. From row 2, +5 stops at row 3 after 1 step;
        // from row 3, -10 stops at row 1 after -2.
        QCOMPARE(m_books->moveBy(5), 1);
        QCOMPARE(m_books->moveBy(-10), -2);
        QCOMPARE(m_books->recNo(), 1);
        m_books->setRecNo(3);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("C"));
        // Only a lower bound on currentChanged signals is checked; the exact count is left open.
        QVERIFY(moved.count() >= 6);
    }

    void emptyResult()
    {
        m_books->open();
        // On an empty result recNo is 0, bof and eof both hold, a field reads as null, and
        // remove() throws for want of a row.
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
        // append() adds a buffered row at the end in Insert state; it already counts in
        // recordCount and recNo before it is stored.
        m_books->append();
        QCOMPARE(m_books->state(), Dataset::State::Insert);
        QCOMPARE(m_books->recordCount(), 3);
        QCOMPARE(m_books->recNo(), 3);
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Yeni"));
        // Sayfa given as the text "120" is stored as the integer 120, as the query below shows.
        m_books->setValue(QStringLiteral("Sayfa"), QStringLiteral("120"));
        m_books->post();
        QCOMPARE(m_books->state(), Dataset::State::Browse);
        QCOMPARE(storedCount(QStringLiteral("Liste")), 3);
        QVERIFY(m_books->currentRowId() > 0);
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT Sayfa FROM Liste WHERE KitapAdi='Yeni'")).toInt(),
            120);

        // insert() puts the new row at the current position, so B moves down to row 3.
        m_books->setRecNo(2);
        m_books->insert();
        QCOMPARE(m_books->recNo(), 2);
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Araya"));
        m_books->post();
        // The view keeps each new row where it was placed rather than re-reading in DemirbasNo
        // order.
        QCOMPARE(titles(*m_books),
            (QStringList { QStringLiteral("A"), QStringLiteral("Araya"), QStringLiteral("B"),
                QStringLiteral("Yeni") }));
        QCOMPARE(storedCount(QStringLiteral("Liste")), 4);
    }

    void cancelRestores()
    {
        addBooks({ QStringLiteral("A"), QStringLiteral("B") });
        m_books->open();
        // setValue on a browsed row starts editing without an explicit edit().
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Değişti"));
        QVERIFY(m_books->isModified());
        m_books->cancel();
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("A"));
        m_books->append();
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("Vazgeç"));
        // Cancelling an appended row removes it and puts the cursor back on the last stored row,
        // 2, with nothing written.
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
        // Exactly one stored row carries the new title, so the post updated row A rather than
        // adding a row.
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
        // Putting back the held null clears the only change, so the later move drops the new row
        // instead of storing it.
        m_books->setValue(QStringLiteral("DemirbasNo"), QVariant());
        QVERIFY(!m_books->isModified());
        m_books->first();
        QCOMPARE(storedCount(QStringLiteral("Liste")), 2);
        QCOMPARE(m_books->recordCount(), 2);

        // A stored row: only the fields still different from what it holds count.
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("A2"));
        m_books->setValue(QStringLiteral("Yazari"), QStringLiteral("Yeni Yazar"));
        // Restoring KitapAdi alone is not enough while Yazari differs. Setting Yazari back to
        // fullBook(1)'s value, which addBooks used for row A, clears the last difference.
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("A"));
        QVERIFY(m_books->isModified());
        m_books->setValue(
            QStringLiteral("Yazari"), test::fullBook(1).value(QStringLiteral("Yazari")));
        QVERIFY(!m_books->isModified());
        // A fresh change on the same row is written when next() leaves it.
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
        // remove() keeps the record number: after row 2 goes, C shows at 2. Removing C, now last,
        // moves back to the new last row, 1.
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

        // Partial matching ignores case under Turkish rules, pairing i with İ and ı with I: "çal"
        // finds "Çalıkuşu", "inc" finds "İnce Memed", "IŞ" finds "ışık".
        QTest::newRow("partial, Turkish capitals") << "KitapAdi"
                                                   << "çal" << true << "Çalıkuşu";
        QTest::newRow("partial, dotted capital") << "KitapAdi"
                                                 << "inc" << true << "İnce Memed";
        QTest::newRow("partial, dotless small") << "KitapAdi"
                                                << "IŞ" << true << "ışık";
        // An exact match needs the whole text and ignores only case.
        QTest::newRow("exact needs whole text") << "KitapAdi"
                                                << "İnce" << false << "";
        QTest::newRow("exact, case ignored") << "KitapAdi"
                                             << "İNCE MEMED" << false << "İnce Memed";
        // An integer field compares by value; the row whose Sayfa is 102 is İnce Memed.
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
        // Starting from the last row shows that a failed locate leaves the cursor where it was, on
        // row 3.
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
        // Order is B, Ç, d, ı, İ, Z: Ç after B, ı before İ, and lower case mixed with capitals by
        // letter.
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
        // A sort on an unknown field throws and leaves the previous sort in place.
        QVERIFY_THROWS_EXCEPTION(DbError, m_books->setSort(QStringLiteral("Yok ASC")));
        QCOMPARE(m_books->sort(), QStringLiteral("Sayfa DESC"));
        // reopen() drops the sort and brings back the query's DemirbasNo order, so Zeytin, the
        // first book added, leads again.
        m_books->reopen();
        QCOMPARE(m_books->sort(), QString());
        QCOMPARE(titleAt(*m_books, 0), QStringLiteral("Zeytin")); // back in DemirbasNo order
    }

    void filterOnAField()
    {
        Dataset readings(*m_db, QStringLiteral("QOkuma"));
        readings.setSql({ QStringLiteral("Select * From OkumaSayisi Order By OgrenciNo") });
        readings.setWindowed(windowedRun());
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
        // Changing the filter while filtering is on applies the new one at once.
        readings.setFilter(QStringLiteral("OgrenciNo = 12"));
        QCOMPARE(readings.recordCount(), 1);
        readings.setFiltered(false);
        QCOMPARE(readings.recordCount(), 4);
        // A filter naming an unknown field throws.
        QVERIFY_THROWS_EXCEPTION(DbError, readings.setFilter(QStringLiteral("Yok = 1")));
    }

    void calculatedFieldAndDateParameter()
    {
        // Today is fixed to the middle of the three due dates, so one loan is a day overdue, one
        // is due today and one is not yet due.
        setTodayProvider([] { return QDate(2026, 5, 10); });
        for (const QDate &due : { QDate(2026, 5, 9), QDate(2026, 5, 10), QDate(2026, 5, 11) }) {
            m_db->exec(QStringLiteral("INSERT INTO Odunc (OgrenciNo, VTarih) VALUES (1, :d)"),
                { { QStringLiteral("d"), due.toString(Qt::ISODate) } });
        }
        Dataset loans(*m_db, QStringLiteral("QOdunc"));
        loans.setSql({ QStringLiteral("Select * From Odunc where VTarih <= :tarih1"),
            QStringLiteral("Order By VTarih") });
        // Fark is not a column of Odunc: it exists only in the dataset and is filled by the
        // handler below.
        loans.addCalculatedField({ QStringLiteral("Fark"), FieldType::Float, 0, true });
        // The handler fills Fark with the days overdue: one day gives 1.0, due today gives 0.0,
        // and a due date still ahead gives null.
        loans.setCalcFieldsHandler([](const Dataset &d, QVector<QVariant> &values) {
            const QDate due = values[d.fieldIndex(QStringLiteral("VTarih"))].toDate();
            const QDate now = today();
            values[d.fieldIndex(QStringLiteral("Fark"))]
                = now >= due ? QVariant(double(due.daysTo(now))) : QVariant();
        });
        // Binding :tarih1 to today keeps only the two loans due by today, in VTarih order.
        loans.setParam(QStringLiteral("tarih1"), QStringLiteral("2026-05-10"));
        loans.open();
        QCOMPARE(loans.recordCount(), 2);
        QCOMPARE(loans.asDate(QStringLiteral("VTarih")), QDate(2026, 5, 9));
        QCOMPARE(loans.asFloat(QStringLiteral("Fark")), 1.0);
        loans.next();
        QCOMPARE(loans.value(QStringLiteral("Fark")), QVariant(0.0));

        // Without the date condition all three loans load; the last one, not yet due, has null
        // Fark.
        loans.clearSql();
        loans.addSql(QStringLiteral("Select * From Odunc Order By VTarih"));
        loans.reopen();
        loans.last();
        QVERIFY(loans.value(QStringLiteral("Fark")).isNull()); // not due yet
        // A calculated field cannot be set, so setValue throws.
        QVERIFY_THROWS_EXCEPTION(DbError, loans.setValue(QStringLiteral("Fark"), 3));
    }

    void unnamedCountIsExpr1001()
    {
        for (const char *name : { "Ali", "Ali", "Veli" }) {
            m_db->exec(QStringLiteral("INSERT INTO OkumaSayisi (OgrenciAdi) VALUES (:n)"),
                { { QStringLiteral("n"), QString::fromLatin1(name) } });
        }
        Dataset counts(*m_db, QStringLiteral("QSayi1"));
        // COUNT(*) has no alias, so the dataset names it Expr1001, and a grouped query is
        // read-only.
        counts.setSql({ QStringLiteral("SELECT OgrenciAdi,COUNT(*)"),
            QStringLiteral("FROM OkumaSayisi"), QStringLiteral("GROUP BY OgrenciAdi") });
        counts.open();
        QVERIFY(counts.isReadOnly());
        QCOMPARE(counts.field(1).name, QStringLiteral("Expr1001"));
        QVERIFY(counts.locate(QStringLiteral("OgrenciAdi"), QStringLiteral("Ali")));
        QCOMPARE(counts.asInteger(QStringLiteral("Expr1001")), 2);
        // Sorting by the generated name works: Ali's count of 2 comes first.
        counts.setSort(QStringLiteral("Expr1001 DESC"));
        QCOMPARE(counts.valueAt(0, 1).toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, counts.edit());
    }

    void refusedValuesKeepTheBuffer_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // DemirbasNo is VARCHAR(7), so 8 characters are refused; 2147483648 is one past the
        // largest 32-bit integer; "12a" and a lone "-" are not integers.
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
        // A refused value throws but leaves the row in Edit, keeps the field's earlier value and
        // keeps the other pending change.
        QVERIFY_THROWS_EXCEPTION(DbError, m_books->setValue(field, value));
        QCOMPARE(m_books->state(), Dataset::State::Edit);
        QCOMPARE(m_books->value(field), before);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("Taslak"));
        // The post still writes the earlier, accepted change.
        m_books->post();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT KitapAdi FROM Liste")).toString(),
            QStringLiteral("Taslak"));
    }

    void acceptedIntegerForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        // A leading plus or minus and the 32-bit maximum are accepted, and empty text is stored as
        // null.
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
        // The table holds only the one appended row, so scalar() reads that row's Adet.
        const QVariant v = m_db->scalar(QStringLiteral("SELECT Adet FROM Liste"));
        QCOMPARE(v.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(v.toInt(), stored.toInt());
    }

    void failedPostStaysInEditState()
    {
        addBooks({ QStringLiteral("A") });
        m_books->open();
        // With the no_update refusal in place on Liste, the post that next() makes throws; the row
        // stays in Edit with its typed value.
        test::refuseWrites(*m_db, QStringLiteral("no_update"), QStringLiteral("UPDATE"),
            QStringLiteral("Liste"), QStringLiteral("kilitli"));
        m_books->setValue(QStringLiteral("KitapAdi"), QStringLiteral("B"));
        QVERIFY_THROWS_EXCEPTION(DbError, m_books->next());
        QCOMPARE(m_books->state(), Dataset::State::Edit);
        QCOMPARE(m_books->asString(QStringLiteral("KitapAdi")), QStringLiteral("B"));
    }

    void parametersAreNeverSql()
    {
        addBooks({ QStringLiteral("Ali'nin \"Kitabı\""), QStringLiteral("B") });
        m_books->setSql({ QStringLiteral("SELECT * FROM Liste WHERE KitapAdi = :t") });
        // The title with its quotes travels as a bound value, not as SQL text. The name is given
        // with its colon here and without one in calculatedFieldAndDateParameter.
        m_books->setParam(QStringLiteral(":t"), QStringLiteral("Ali'nin \"Kitabı\""));
        m_books->open();
        QCOMPARE(m_books->recordCount(), 1);
        // One row matches, and a plain select from a single table stays editable.
        QVERIFY(!m_books->isReadOnly());
    }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "test_dataset.moc"
