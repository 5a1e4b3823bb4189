/*
 * Tests applyReadingCountLimit on qSayi1, which counts readings per member, and qSayi3, which
 * counts readings per book. initTestCase seeds one store with three reading rows, and every data
 * row of limits reapplies a limit to that same store. rows turns a dataset into sorted "name
 * count" strings so the results can be compared without regard to order.
 */
#include "dataset.h"
#include "librarydata.h"
#include "readingcounts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

class TestReadingCounts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LibraryData> m_data;

    // Sorting removes any dependence on the order in which the dataset returns rows.
    static QStringList rows(const Dataset &d)
    {
        QStringList result;
        for (int i = 0; i < d.recordCount(); ++i)
            result.append(d.valueAt(i, 0).toString() + " " + d.valueAt(i, 1).toString());
        result.sort();
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_data = std::make_unique<LibraryData>(m_dir.path());
        // Readings A, A, B: member A read "Sabah" twice, member B read "Akşam" once.
        for (const auto &[member, title] : QList<QPair<QString, QString>> {
                 { "A", "Sabah" }, { "A", "Sabah" }, { "B", "Akşam" } }) {
            m_data->connection().exec(
                "INSERT INTO OkumaSayisi (OgrenciAdi, KitapAdi) VALUES (:m, :t)",
                { { "m", member }, { "t", title } });
        }
    }

    void limits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("minimum"); // -1: no limit
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("members, no limit") << 0 << -1 << QStringList { "A 2", "B 1" };
        QTest::newRow("members, at least 2") << 0 << 2 << QStringList { "A 2" };
        QTest::newRow("members, at least 3") << 0 << 3 << QStringList {};
        QTest::newRow("books, no limit") << 1 << -1 << QStringList { "Akşam 1", "Sabah 2" };
        QTest::newRow("books, at least 1") << 1 << 1 << QStringList { "Akşam 1", "Sabah 2" };
        QTest::newRow("books, at least 2") << 1 << 2 << QStringList { "Sabah 2" };
    }
    void limits()
    {
        QFETCH(int, kind);
        QFETCH(int, minimum);
        QFETCH(QStringList, expected);
        // Kind 0 counts per member and kind 1 per book; the same integer is cast to ReadingCount.
        Dataset &counts = kind == 0 ? m_data->qSayi1() : m_data->qSayi3();
        applyReadingCountLimit(
            counts, ReadingCount(kind), minimum < 0 ? std::nullopt : std::optional<int>(minimum));
        QCOMPARE(rows(counts), expected);
        QCOMPARE(counts.field(1).name, QStringLiteral("Expr1001"));
        // The highest count first once the count title is clicked.
        if (counts.recordCount() > 1) {
            // Sorting on the count column descending puts the count of 2 first.
            counts.setSort("Expr1001 DESC");
            QCOMPARE(counts.valueAt(0, 1).toInt(), 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestReadingCounts)
#include "test_readingcounts.moc"
