/*
 * Tests the settings window's purge of six library tables and DatasetPurger, which deletes the
 * rows an open Dataset holds. Each test builds a fresh SQLite Data.mdb with known row counts, adds
 * a log table that AFTER DELETE triggers fill with the table name of each deleted row, and opens
 * one Dataset per table with the main window's queries. All six are handed to a shown
 * SettingsWindow. Tests tick boxes and click BitBtn3, or call DatasetPurger::purge directly, then
 * compare the dialogs, the order of deletions, stored counts and the datasets' record counts.
 */
#include "connection.h"
#include "dataset.h"
#include "datasetpurger.h"
#include "errorguard.h"
#include "libraryschema.h"
#include "scripteddialogs.h"
#include "settingswindow.h"
#include "testdata.h"

#include <QCheckBox>
#include <QDate>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

namespace {

// One purgeable table: its name, the object name of its purge check box, and the query lines set
// on its Dataset.
struct TableSetup
{
    const char *table;
    const char *box;
    QStringList sql;
};

// The six tables in the order they are emptied, with the main window's queries over them.
const TableSetup tables[] = {
    { "Liste", "purgeBooksBox", { u"Select * From Liste"_qs, u"Order By DemirbasNo"_qs } },
    { "Uyeler", "purgeMembersBox", { u"Select * From Uyeler"_qs, u"Order By UyeNo"_qs } },
    { "Odunc", "purgeLoansBox", { u"Select * From Odunc"_qs, u"Order By VTarih"_qs } },
    { "Zayi", "purgeArchiveBox", { u"Select * From Zayi"_qs, u"Order By DemirbasNo"_qs } },
    { "OkumaSayisi", "purgeReadingsBox",
        { u"Select * From OkumaSayisi"_qs, u"Order By OgrenciNo"_qs } },
    { "Ayirtma", "purgeHoldsBox", { u"Select * From Ayirtma"_qs, u"Order By AyirtmaNo"_qs } },
};
// Must match the length of tables; the loops and the six-box count check rely on it.
constexpr int tableCount = 6;

} // namespace

class TestTablePurge : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<Connection> m_db;
    std::vector<std::unique_ptr<Dataset>> m_datasets;
    std::unique_ptr<SettingsWindow> m_window;

    Dataset &dataset(int table) { return *m_datasets[table]; }
    // Counts rows straight through the connection, independent of what the dataset holds.
    int stored(int table)
    {
        return m_db
            ->scalar(u"SELECT COUNT(*) FROM %1"_qs.arg(QString::fromLatin1(tables[table].table)))
            .toInt();
    }
    /** The tables rows were deleted from, in the order of the deletions. */
    QStringList deletionOrder()
    {
        // Collapses each run of log rows to one entry: Liste, Liste, OkumaSayisi becomes Liste,
        // OkumaSayisi, while a table deleted from again later would appear twice.
        QStringList order;
        QSqlQuery q = m_db->query(u"SELECT tablo FROM silinen ORDER BY sira"_qs);
        while (q.next()) {
            const QString table = q.value(0).toString();
            if (order.isEmpty() || order.last() != table)
                order.append(table);
        }
        return order;
    }
    void tick(int table)
    {
        m_window->findChild<QCheckBox *>(QString::fromLatin1(tables[table].box))->setChecked(true);
    }
    void clickPurge()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"BitBtn3"_qs), Qt::LeftButton);
    }

    // Fills 4 books, 3 members, 2 loans, 2 archive rows, 5 reading counts and 3 holds, the counts
    // answeringNoDeletesNothing expects.
    void fill()
    {
        Transaction tx(*m_db);
        for (int n = 1; n <= 4; ++n)
            test::insertBook(*m_db, u"Liste"_qs, test::fullBook(n));
        for (int n = 1; n <= 3; ++n) {
            m_db->exec(u"INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (:n, :ad)"_qs,
                { { u"n"_qs, n }, { u"ad"_qs, u"Üye %1"_qs.arg(n) } });
        }
        for (int n = 5; n <= 6; ++n) {
            QVariantMap loan = test::fullBook(n);
            loan[u"OgrenciNo"_qs] = n;
            loan[u"VTarih"_qs] = u"2024-03-0%1"_qs.arg(n);
            test::insertBook(*m_db, u"Odunc"_qs, loan);
        }
        for (int n = 7; n <= 8; ++n)
            test::insertBook(*m_db, u"Zayi"_qs, test::fullBook(n));
        for (int n = 1; n <= 5; ++n) {
            // n % 3 + 1 spreads the five readings over students 2, 3, 1, 2, 3.
            m_db->exec(u"INSERT INTO OkumaSayisi (OgrenciNo, KitapAdi) VALUES (:n, :k)"_qs,
                { { u"n"_qs, n % 3 + 1 }, { u"k"_qs, u"Kitap %1"_qs.arg(n) } });
        }
        for (int n = 1; n <= 3; ++n) {
            // :n binds both AyirtmaNo and UyeNo; DemirbasNo is n + 4 zero-padded to four digits,
            // so n = 1 gives "0005".
            m_db->exec(u"INSERT INTO Ayirtma (AyirtmaNo, DemirbasNo, UyeNo, Tarih, Durum) "
                       "VALUES (:n, :k, :n, :t, 'ayrildi')"_qs,
                { { u"k"_qs, u"%1"_qs.arg(n + 4, 4, 10, QLatin1Char('0')) }, { u"n"_qs, n },
                    { u"t"_qs, QDate(2026, 12, n) } });
        }
        tx.commit();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
        m_db = std::make_unique<Connection>();
        m_db->openSqlite(m_dir->filePath(u"Data.mdb"_qs), libraryTables());
        fill();
        // Every deletion is logged, so the test sees the order in which the tables went.
        m_db->exec(u"CREATE TABLE silinen (sira INTEGER PRIMARY KEY, tablo TEXT)"_qs);
        // Each trigger logs inside the deleting statement's transaction, so deletions that are
        // rolled back leave no log rows.
        for (const TableSetup &t : tables) {
            m_db->exec(u"CREATE TRIGGER log_%1 AFTER DELETE ON %1 BEGIN "
                       "INSERT INTO silinen (tablo) VALUES ('%1'); END"_qs.arg(
                           QString::fromLatin1(t.table)));
        }
        m_datasets.clear();
        for (const TableSetup &t : tables) {
            // The datasets are read after fill, so each holds every stored row unless a test
            // changes the table afterwards.
            auto d = std::make_unique<Dataset>(*m_db, QString::fromLatin1(t.table));
            d->setSql(t.sql);
            d->open();
            m_datasets.push_back(std::move(d));
        }
        m_window = std::make_unique<SettingsWindow>(m_dir->path());
        // The datasets are passed in table order, and the purge follows this fixed order whatever
        // order the boxes were ticked in.
        m_window->setPurgeDatasets({ m_datasets[0].get(), m_datasets[1].get(), m_datasets[2].get(),
            m_datasets[3].get(), m_datasets[4].get(), m_datasets[5].get() });
        m_window->show();
    }
    void cleanup()
    {
        // The window goes first, then the datasets, then the connection: the window points at the
        // datasets, and each dataset was built on the connection.
        m_window.reset();
        m_datasets.clear();
        m_db.reset();
        m_dialogs.reset();
    }

    void booksAndReadingsGoInThatOrderAndNothingElse()
    {
        // The boxes are ticked in reverse, yet Liste goes first, because the order comes from the
        // table order and not from the ticking.
        tick(4);
        tick(0);
        clickPurge();
        QCOMPARE(m_dialogs->texts(),
            QStringList { u"Bu işlem seçili verileri kalici olarak silecek. Emin misiniz ?"_qs });
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(m_dialogs->shown().first().buttons, QMessageBox::Yes | QMessageBox::No);

        QCOMPARE(deletionOrder(), QStringList({ u"Liste"_qs, u"OkumaSayisi"_qs }));
        QCOMPARE(stored(0), 0);
        QCOMPARE(stored(1), 3);
        QCOMPARE(stored(2), 2);
        QCOMPARE(stored(3), 2);
        QCOMPARE(stored(4), 0);
        QCOMPARE(stored(5), 3); // the holds stay unless their box is ticked
        QCOMPARE(dataset(0).recordCount(), 0);
        QCOMPARE(dataset(1).recordCount(), 3);
        QCOMPARE(dataset(4).recordCount(), 0);
        // The bar ends full for the last table emptied.
        auto *bar = m_window->findChild<QProgressBar *>(u"purgeProgress"_qs);
        // Maximum and value 5 match the five reading rows, OkumaSayisi being the last table
        // emptied.
        QCOMPARE(bar->maximum(), 5);
        QCOMPARE(bar->value(), 5);
        QCOMPARE(unhandledErrorCount(), 0);
    }

    void allTablesGoInTheirFixedOrder()
    {
        // BitBtn1 ticks all six boxes, as selectAllAndNone checks.
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"BitBtn1"_qs), Qt::LeftButton);
        clickPurge();
        QCOMPARE(deletionOrder(),
            QStringList({ u"Liste"_qs, u"Uyeler"_qs, u"Odunc"_qs, u"Zayi"_qs, u"OkumaSayisi"_qs,
                u"Ayirtma"_qs }));
        for (int t = 0; t < tableCount; ++t) {
            QCOMPARE(stored(t), 0);
            QCOMPARE(dataset(t).recordCount(), 0);
        }
    }

    void holdsAloneGo()
    {
        tick(5);
        clickPurge();
        QCOMPARE(deletionOrder(), QStringList({ u"Ayirtma"_qs }));
        QCOMPARE(stored(5), 0);
        QCOMPARE(dataset(5).recordCount(), 0);
        for (int t = 0; t < 5; ++t)
            QVERIFY(stored(t) > 0);
        QCOMPARE(m_window->findChild<QCheckBox *>(u"purgeHoldsBox"_qs)->text(),
            u"Ayırtma Kayıtlarını Sil"_qs);
    }

    void selectAllAndNone()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"BitBtn1"_qs), Qt::LeftButton);
        // The pattern matches object names starting with purge; purgeProgress also matches but is
        // not a QCheckBox, which leaves the six boxes.
        const QList<QCheckBox *> boxes
            = m_window->findChildren<QCheckBox *>(QRegularExpression(u"^purge"_qs));
        QCOMPARE(boxes.size(), tableCount);
        for (const QCheckBox *box : boxes)
            QVERIFY(box->isChecked());
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"BitBtn2"_qs), Qt::LeftButton);
        for (const QCheckBox *box : boxes)
            QVERIFY(!box->isChecked());
    }

    void answeringNoDeletesNothing()
    {
        for (int t = 0; t < tableCount; ++t)
            tick(t);
        // Scripts No as the answer to the confirmation; the other tests get through it without
        // scripting an answer.
        m_dialogs->answer(QMessageBox::No);
        clickPurge();
        QCOMPARE(m_dialogs->texts().size(), 1);
        QVERIFY(deletionOrder().isEmpty());
        // The fill counts, unchanged in both the store and the datasets.
        const int expected[] = { 4, 3, 2, 2, 5, 3 };
        for (int t = 0; t < tableCount; ++t) {
            QCOMPARE(stored(t), expected[t]);
            QCOMPARE(dataset(t).recordCount(), expected[t]);
        }
    }

    void withNoBoxTickedNothingIsAsked()
    {
        clickPurge();
        QVERIFY(m_dialogs->shown().isEmpty());
        QVERIFY(deletionOrder().isEmpty());
    }

    void onlyTheRowsTheDatasetHoldsAreDeleted()
    {
        // The member list is filtered to one member, and a member added by someone else
        // since the list was read is not in it: both stay.
        dataset(1).setFilter(u"UyeNo = 2"_qs);
        dataset(1).setFiltered(true);
        dataset(1).setSort(u"UyeAdi DESC"_qs);
        // A second row with UyeNo 2, added after the dataset was read, so it is not among the rows
        // the dataset holds.
        m_db->exec(u"INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (2, 'Yeni Üye')"_qs);
        tick(1);
        clickPurge();
        QSqlQuery q = m_db->query(u"SELECT UyeNo, UyeAdi FROM Uyeler ORDER BY UyeNo"_qs);
        QStringList left;
        while (q.next())
            left.append(q.value(0).toString() + u' ' + q.value(1).toString());
        // Only the one row the filtered dataset held was deleted: members 1 and 3 fall outside the
        // filter, and the new row was never read.
        QCOMPARE(left, QStringList({ u"1 Üye 1"_qs, u"2 Yeni Üye"_qs, u"3 Üye 3"_qs }));
        // Read again with its filter and sort: it shows what the store now holds.
        QCOMPARE(dataset(1).filter(), u"UyeNo = 2"_qs);
        QCOMPARE(dataset(1).sort(), u"UyeAdi DESC"_qs);
        QCOMPARE(dataset(1).recordCount(), 1);
        QCOMPARE(dataset(1).asString(u"UyeAdi"_qs), u"Yeni Üye"_qs);
    }

    void aFailureLeavesThatTableWholeAndStops()
    {
        // Deleting member 3 aborts partway through the Uyeler deletion.
        m_db->exec(u"CREATE TRIGGER keep_member BEFORE DELETE ON Uyeler WHEN old.UyeNo = 3 "
                   "BEGIN SELECT RAISE(ABORT, 'silinemez'); END"_qs);
        tick(0);
        tick(1);
        tick(4);
        const int errorsBefore = unhandledErrorCount();
        clickPurge();
        // The failure counts as one unhandled error and shows a critical dialog after the
        // confirmation, carrying the trigger's message.
        QCOMPARE(unhandledErrorCount(), errorsBefore + 1);
        // A purge that did not happen is said in words, not with a beep.
        QCOMPARE(m_dialogs->beeps(), 0);
        QCOMPARE(m_dialogs->shown().size(), 2);
        QCOMPARE(m_dialogs->shown().last().icon, Dialogs::Icon::Critical);
        QVERIFY2(m_dialogs->lastText().startsWith(u"İstenen değişiklik kaydedilemedi."_qs),
            qPrintable(m_dialogs->lastText()));
        QVERIFY(m_dialogs->lastText().contains(u"silinemez"_qs));
        QCOMPARE(stored(0), 0); // emptied before the failure
        QCOMPARE(stored(1), 3); // rolled back whole
        QCOMPARE(stored(4), 5); // never reached
        QCOMPARE(dataset(1).recordCount(), 3);
        QCOMPARE(dataset(4).recordCount(), 5);
        // The Uyeler deletions made before the abort were logged and then rolled back with them,
        // so the log holds Liste alone.
        QCOMPARE(deletionOrder(), QStringList({ u"Liste"_qs }));
    }

    void aRowBeingTypedIsPurgedWithTheRest()
    {
        dataset(3).append();
        dataset(3).setValue(u"KitapAdi"_qs, u"Yeni Kayıt"_qs);
        // The returned 3 counts the two stored rows plus the row being typed; the typed row is
        // dropped and the dataset returns to browse state.
        QCOMPARE(DatasetPurger::purge(dataset(3)), 3);
        QCOMPARE(stored(3), 0);
        QCOMPARE(dataset(3).state(), Dataset::State::Browse);
    }

    void aClosedDatasetIsReadAgainAndPurged()
    {
        // Another page may have closed the dataset; the purge must still do what it says.
        dataset(2).close();
        QList<std::pair<int, int>> reports;
        // purge reads the closed dataset again, reporting 0 of 2 before and 2 of 2 after.
        QCOMPARE(DatasetPurger::purge(dataset(2),
                     [&](int done, int total) {
                         reports.append({ done, total });
                     }),
            2);
        QCOMPARE(stored(2), 0);
        QVERIFY(dataset(2).isActive());
        QCOMPARE(reports.first(), (std::pair<int, int> { 0, 2 }));
        QCOMPARE(reports.last(), (std::pair<int, int> { 2, 2 }));
    }

    void aNarrowedListSaysHowManyRowsGo()
    {
        dataset(1).setFilter(u"UyeNo = 2"_qs);
        dataset(1).setFiltered(true);
        dataset(4).close(); // closed by another page: read again, all of it goes
        tick(1);
        tick(4);
        clickPurge();
        // The confirmation lists only the narrowed member list: 3 rows in the table, 1 to delete.
        // The closed reading dataset is read again in full, so it is not listed.
        QCOMPARE(m_dialogs->texts(),
            QStringList { u"Bu işlem seçili verileri kalici olarak silecek. Emin misiniz ?\n\n"
                          "• Üye Kayıtarını Sil: liste sınırlı, tablodaki 3 kayıttan 1 kayıt "
                          "silinecek."_qs });
        QCOMPARE(stored(1), 2);
        QCOMPARE(stored(4), 0);
        QCOMPARE(dataset(4).recordCount(), 0);
    }

    void progressIsReportedInBatches()
    {
        // Two full batches plus a partial one.
        const int count = 2 * DatasetPurger::BatchSize + 7;
        {
            Transaction tx(*m_db);
            for (int n = 100; n < 100 + count; ++n)
                test::insertBook(*m_db, u"Zayi"_qs, test::fullBook(n));
            tx.commit();
        }
        // Read again, the dataset holds the 2 filled rows plus the new ones, so total = count + 2.
        dataset(3).reopen();
        // A row added since the list was read keeps it from being the whole table, so the
        // rows go one by one, with a report after every batch.
        test::insertBook(*m_db, u"Zayi"_qs, test::fullBook(99));
        const int total = count + 2;
        QList<std::pair<int, int>> reports;
        DatasetPurger::purge(dataset(3), [&](int done, int all) { reports.append({ done, all }); });
        // One report at the start, one after each full batch and one at the end: with a batch size
        // of B that is 0, B, 2B and 2B + 9.
        const QList<std::pair<int, int>> expected { { 0, total },
            { DatasetPurger::BatchSize, total }, { 2 * DatasetPurger::BatchSize, total },
            { total, total } };
        QCOMPARE(reports, expected);
        // Only book 99, added after the read, stays.
        QCOMPARE(stored(3), 1);
    }

    void theWholeTableGoesAtOnceWhenTheListHoldsAllOfIt()
    {
        QList<std::pair<int, int>> reports;
        QCOMPARE(DatasetPurger::purge(dataset(0),
                     [&](int done, int all) {
                         reports.append({ done, all });
                     }),
            4);
        // The dataset held all four rows, so there are only the start and end reports, with no
        // batch reports between them.
        QCOMPARE(reports, (QList<std::pair<int, int>> { { 0, 4 }, { 4, 4 } }));
        QCOMPARE(stored(0), 0);
    }

    void rowsChangedBySomeoneElseSinceTheListWasReadStay_data()
    {
        QTest::addColumn<bool>("removeOne");
        QTest::newRow("one added") << false;
        QTest::newRow("one added, one removed: same count") << true;
    }
    void rowsChangedBySomeoneElseSinceTheListWasReadStay()
    {
        QFETCH(bool, removeOne);
        // Another copy of the program works on the same file.
        QVariantMap added = test::fullBook(50);
        added[u"KitapAdi"_qs] = u"Sonradan Eklenen"_qs;
        test::insertBook(*m_db, u"Liste"_qs, added);
        if (removeOne)
            m_db->exec(u"DELETE FROM Liste WHERE DemirbasNo = '0002'"_qs);
        // With one row added, the table holds 5 rows and the dataset 4, and 4 go. With one also
        // removed, the table holds 4 like the dataset, yet one of them differs: only the 3 rows
        // that still match go, so an equal count alone does not make the whole table go.
        QCOMPARE(DatasetPurger::purge(dataset(0)), removeOne ? 3 : 4);
        QCOMPARE(stored(0), 1);
        QCOMPARE(m_db->scalar(u"SELECT KitapAdi FROM Liste"_qs).toString(), u"Sonradan Eklenen"_qs);
        QCOMPARE(dataset(0).recordCount(), 1);
    }
};

QTEST_MAIN(TestTablePurge)
#include "test_tablepurge.moc"
