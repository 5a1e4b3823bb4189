/*
 * Tests searchBooks and searchMembers on a store seeded once with ten books and five members. The
 * titles and names mix Turkish dotted and dotless i, ş, ç and â, and add quotes, a percent sign
 * and ISBNs to probe case folding and literal matching. Each row compares the sorted values of one
 * column with the expected set. An empty search text must bring back the whole list ordered by
 * number.
 */
#include "dataset.h"
#include "librarydata.h"
#include "searches.h"
#include "testdata.h"

#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

namespace {
// Sorted values of one field, so the comparison ignores the order the search returns rows in.
QStringList column(const Dataset &d, const QString &field)
{
    QStringList values;
    for (int i = 0; i < d.recordCount(); ++i)
        values.append(d.valueAt(i, d.fieldIndex(field)).toString());
    values.sort();
    return values;
}
} // namespace

class TestSearches : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LibraryData> m_data;

private Q_SLOTS:
    void initTestCase()
    {
        m_data = std::make_unique<LibraryData>(m_dir.path());
        // Each entry is number, title, author and, for the first three only, an ISBN.
        const QList<QStringList> books = {
            { "0012", "Şeker Portakalı", "Vasconcelos", "9789750719387" },
            { "0120", "şarkı", "Çağan Irmak", "9780306406157" },
            { "1234", "Sabah", "çiçek Ali", "9789750803192" },
            { "0777", "İnce Memed", "Yaşar Kemal" },
            { "0778", "ince", "İlhan" },
            { "0779", "Işık", "ılgaz" },
            { "0780", "ılık", "Ilgaz" },
            { "0781", "Ali'nin \"Kitabı\"", "x" },
            { "0782", "100% Türkçe", "x" },
            { "0790", "HÂLÂ GENÇTİK", "Ümit" },
        };
        for (const QStringList &b : books) {
            QVariantMap book { { "DemirbasNo", b[0] }, { "KitapAdi", b[1] }, { "Yazari", b[2] } };
            if (b.size() > 3)
                book.insert("ISBN", b[3]);
            test::insertBook(m_data->connection(), "Liste", book);
        }
        // 12, 120 and 1234 share the prefix 12, which tests matching by number prefix.
        const QList<QPair<int, QString>> members = { { 12, "Ayşe" }, { 120, "ışıl" },
            { 1234, "Işın" }, { 3, "İsmail" }, { 512, "ismet" } };
        for (const auto &[no, name] : members) {
            m_data->connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (:n, :a)",
                { { "n", no }, { "a", name } });
        }
        // Opened once; every search reuses these same shared datasets.
        m_data->openShared();
    }

    void books_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        // The prefix 078 matches 0780 to 0782, but not 0777 to 0779, which begin with 077.
        QTest::newRow("number prefix") << 0 << "078" << QStringList { "0780", "0781", "0782" };
        QTest::newRow("number exact") << 0 << "1234" << QStringList { "1234" };
        QTest::newRow("title, ş finds Ş") << 1 << "şe" << QStringList { "0012" };
        QTest::newRow("title, Ş finds ş") << 1 << "ŞA" << QStringList { "0120" };
        QTest::newRow("title, plain prefix") << 1 << "Sa" << QStringList { "1234" };
        // Turkish case rules apply: i pairs with İ, and ı pairs with I.
        QTest::newRow("title, i finds İ and i") << 1 << "inc" << QStringList { "0777", "0778" };
        QTest::newRow("title, I finds ı and I") << 1 << "I" << QStringList { "0779", "0780" };
        QTest::newRow("title, ı finds I") << 1 << "ışı" << QStringList { "0779" };
        QTest::newRow("title, apostrophe and quote")
            << 1 << "Ali'nin \"K" << QStringList { "0781" };
        QTest::newRow("title, â in capitals") << 1 << "hâl" << QStringList { "0790" };
        QTest::newRow("title, Â typed") << 1 << "HÂLÂ G" << QStringList { "0790" };
        // a and â are different letters here, so hal does not match HÂLÂ.
        QTest::newRow("title, a is not â") << 1 << "hal" << QStringList {};
        QTest::newRow("title, one letter among many") << 1 << "h" << QStringList { "0790" };
        // % and _ are matched as literal characters, not as LIKE wildcards, so _ finds nothing.
        QTest::newRow("title, percent is literal") << 1 << "100%" << QStringList { "0782" };
        QTest::newRow("title, underscore is literal") << 1 << "_" << QStringList {};
        QTest::newRow("author, ç finds Ç") << 2 << "çağ" << QStringList { "0120" };
        QTest::newRow("author, İ vs I") << 2 << "ıl" << QStringList { "0779", "0780" };
        QTest::newRow("author, i is not ı") << 2 << "il" << QStringList { "0778" };
        QTest::newRow("no hits") << 1 << "Zzz" << QStringList {};
        QTest::newRow("ISBN prefix") << 3 << "978975" << QStringList { "0012", "1234" };
        // Hyphens are dropped: 97897507 is a prefix of 9789750719387 (0012) but not of
        // 9789750803192 (1234).
        QTest::newRow("ISBN with hyphens") << 3 << "978-975-07" << QStringList { "0012" };
        // An ISBN-10 is matched in its 13-digit form: 0-306-40615-2 becomes 9780306406157, the
        // ISBN of book 0120.
        QTest::newRow("ISBN-10 finds ISBN-13") << 3 << "0-306-40615-2" << QStringList { "0120" };
        QTest::newRow("ISBN not there") << 3 << "9791" << QStringList {};
    }
    void books()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        searchBooks(m_data->query1(), BookCriterion(criterion), text);
        QCOMPARE(column(m_data->query1(), "DemirbasNo"), numbers);
        // The search result stays editable.
        QVERIFY(!m_data->query1().isReadOnly()); // found books can still be edited
    }

    void emptyTextRestoresWholeListInNumberOrder()
    {
        searchBooks(m_data->query1(), BookCriterion::Title, "Sa");
        // An empty text gives back all ten books ordered by number, from 0012 to 1234.
        searchBooks(m_data->query1(), BookCriterion::Title, QString());
        QCOMPARE(m_data->query1().recordCount(), 10);
        QCOMPARE(m_data->query1().valueAt(0, 0).toString(), QStringLiteral("0012"));
        QCOMPARE(m_data->query1().valueAt(9, 0).toString(), QStringLiteral("1234"));
    }

    void members_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("number 12 finds 12, 120, 1234")
            << 0 << "12" << QStringList { "Ayşe", "Işın", "ışıl" };
        QTest::newRow("number 5") << 0 << "5" << QStringList { "ismet" };
        // A number search with letters in it matches nothing, and it does not throw.
        QTest::newRow("number, letters find nothing") << 0 << "1a" << QStringList {};
        QTest::newRow("name, I finds ı and I") << 1 << "Iş" << QStringList { "Işın", "ışıl" };
        QTest::newRow("name, i finds İ and i") << 1 << "is" << QStringList { "ismet", "İsmail" };
    }
    void members()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        searchMembers(m_data->qUye(), MemberCriterion(criterion), text);
        QCOMPARE(column(m_data->qUye(), "UyeAdi"), names);
        // After each search, an empty text restores all five members ordered by number, so member
        // 3 comes first.
        searchMembers(m_data->qUye(), MemberCriterion(criterion), QString());
        QCOMPARE(m_data->qUye().recordCount(), 5);
        QCOMPARE(m_data->qUye().valueAt(0, 0).toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSearches)
#include "test_searches.moc"
