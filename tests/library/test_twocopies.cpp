// Two copies of the program on one data folder: every move and every editor changes or
// deletes a row only while it is still the row the user saw; otherwise nothing is written,
// the user is told and the list is read again. A store held by the other copy is waited for
// briefly (with the busy indicator) and then reported.
#include "circulation.h"
#include "connection.h"
#include "dialect.h"
#include "errorguard.h"
#include "lendingfixture.h"
#include "scripteddialogs.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace belvira;

namespace {

enum class Move {
    Lend,
    TakeBack,
    ArchiveFromShelf,
    ArchiveFromLoans,
    RestoreFromArchive,
    DeleteBook,
    DeleteArchived,
    EditBook,
    EditMember,
    DeleteMember
};
enum class OtherCopy { DeletesRow, ChangesRow, ReusesRowId, HoldsStore };

struct MoveCase
{
    const char *name;
    Move move;
    const char *table; ///< the table of the row the move changes or deletes
    const char *textColumn; ///< a text column the other copy changes
};

const MoveCase moveCases[] = {
    { "lend", Move::Lend, "Liste", "KitapAdi" },
    { "take back", Move::TakeBack, "Odunc", "KitapAdi" },
    { "archive from shelf", Move::ArchiveFromShelf, "Liste", "KitapAdi" },
    { "archive from loans", Move::ArchiveFromLoans, "Odunc", "KitapAdi" },
    { "restore from archive", Move::RestoreFromArchive, "Zayi", "KitapAdi" },
    { "delete book", Move::DeleteBook, "Liste", "KitapAdi" },
    { "delete archived book", Move::DeleteArchived, "Zayi", "KitapAdi" },
    { "edit book", Move::EditBook, "Liste", "Yazari" },
    { "edit member", Move::EditMember, "Uyeler", "UyeAdres" },
    { "delete member", Move::DeleteMember, "Uyeler", "UyeAdres" },
};

Dataset &sourceOf(LibraryData &data, Move move)
{
    switch (move) {
    case Move::Lend:
    case Move::ArchiveFromShelf:
    case Move::DeleteBook:
    case Move::EditBook:
        return data.query1();
    case Move::TakeBack:
    case Move::ArchiveFromLoans:
        return data.qOdunc();
    case Move::RestoreFromArchive:
    case Move::DeleteArchived:
        return data.qZayi();
    case Move::EditMember:
    case Move::DeleteMember:
        return data.qUye();
    }
    return data.query1();
}

void run(LibraryData &data, Move move)
{
    const QDate day = test::LendingFixture::fixedToday();
    switch (move) {
    case Move::Lend:
        circulation::lend(data, 7, "Ayşe Yılmaz", day, day.addDays(15));
        break;
    case Move::TakeBack:
        circulation::takeBack(data, day);
        break;
    case Move::ArchiveFromShelf:
        circulation::archive(data, data.query1());
        break;
    case Move::ArchiveFromLoans:
        circulation::archive(data, data.qOdunc());
        break;
    case Move::RestoreFromArchive:
        circulation::restoreFromArchive(data);
        break;
    case Move::DeleteBook:
        data.query1().remove();
        break;
    case Move::DeleteArchived:
        data.qZayi().remove();
        break;
    case Move::EditBook:
        data.query1().setValue("KitapAdi", "Yeni Ad");
        data.query1().post();
        break;
    case Move::EditMember:
        data.qUye().setValue("UyeAdi", "Yeni Üye");
        data.qUye().post();
        break;
    case Move::DeleteMember:
        data.qUye().remove();
        break;
    }
}

/** Every row of every table, for "nothing was written" comparisons. */
QString dump(Connection &connection)
{
    QString text;
    for (const char *table : { "Liste", "Odunc", "Zayi", "OkumaSayisi", "Uyeler" }) {
        QSqlQuery q = connection.query(QString("SELECT %2, * FROM %1 ORDER BY %2")
                                           .arg(table, connection.dialect().rowIdName()));
        while (q.next()) {
            text += table;
            for (int c = 0; c < q.record().count(); ++c)
                text += '|' + q.value(c).toString();
            text += '\n';
        }
    }
    return text;
}

QString expectedStaleText(const QString &table, bool gone)
{
    static const QMap<QString, std::pair<QString, QString>> texts = {
        { "Liste",
            { "Bu kitap artık rafta değil; liste yenilendi.",
                "Bu kitabın kaydı başka bir Belvira penceresinde değiştirilmiş; liste "
                "yenilendi." } },
        { "Odunc",
            { "Bu kitap artık ödünç verilenler arasında değil; liste yenilendi.",
                "Bu ödünç kaydı başka bir Belvira penceresinde değiştirilmiş; liste yenilendi." } },
        { "Zayi",
            { "Bu kitap artık arşivde değil; liste yenilendi.",
                "Bu arşiv kaydı başka bir Belvira penceresinde değiştirilmiş; liste yenilendi." } },
        { "Uyeler",
            { "Bu üye artık listede yok; liste yenilendi.",
                "Bu üyenin kaydı başka bir Belvira penceresinde değiştirilmiş; liste "
                "yenilendi." } },
    };
    const auto pair = texts.value(table);
    return gone ? pair.first : pair.second;
}

} // namespace

Q_DECLARE_METATYPE(Move)
Q_DECLARE_METATYPE(OtherCopy)

class TestTwoCopies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStaleRowIsNeverChanged_data()
    {
        QTest::addColumn<Move>("move");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("textColumn");
        QTest::addColumn<OtherCopy>("other");
        const std::pair<const char *, OtherCopy> others[] = {
            { "deleted", OtherCopy::DeletesRow },
            { "changed", OtherCopy::ChangesRow },
            { "row id reused", OtherCopy::ReusesRowId },
            { "store held", OtherCopy::HoldsStore },
        };
        for (const MoveCase &c : moveCases) {
            for (const auto &[otherName, other] : others) {
                QTest::addRow("%s, %s", c.name, otherName)
                    << c.move << QString(c.table) << QString(c.textColumn) << other;
            }
        }
    }

    void aStaleRowIsNeverChanged()
    {
        QFETCH(Move, move);
        QFETCH(QString, table);
        QFETCH(QString, textColumn);
        QFETCH(OtherCopy, other);

        test::ScriptedDialogs dialogs;
        test::LendingFixture copyA;
        for (int n : { 20, 21 })
            copyA.addBook("Liste", n);
        for (int n : { 101, 102 })
            copyA.addLoan(n, 5, "Ali Can", QDate(2026, 2, 1), QDate(2026, 2, 10 + n - 100));
        for (int n : { 201, 202 })
            copyA.addBook("Zayi", n);
        copyA.addMember(5, "Ali Can");
        copyA.addMember(6, "Veli Kaya");
        copyA.openShared();
        LibraryData &a = copyA.data();
        a.connection().setBusyTimeout(200);

        // The second copy of the program, on the same folder.
        LibraryData b(QFileInfo(a.connection().path()).absolutePath());
        Connection &store = b.connection();
        Dataset &source = sourceOf(a, move);
        QVERIFY(source.recordCount() >= 2);
        const qint64 rowId = source.currentRowId();
        const QVariantMap id { { "id", rowId } };

        const QString rowid = store.dialect().rowIdName();
        switch (other) {
        case OtherCopy::DeletesRow:
            store.exec(QString("DELETE FROM %1 WHERE %2 = :id").arg(table, rowid), id);
            break;
        case OtherCopy::ChangesRow:
            store.exec(
                QString("UPDATE %1 SET %2 = 'Başka' WHERE %3 = :id").arg(table, textColumn, rowid),
                id);
            break;
        case OtherCopy::ReusesRowId:
            // A row taken away and another put in under the same identity.
            store.exec(QString("DELETE FROM %1 WHERE %2 = :id").arg(table, rowid), id);
            store.exec(QString("INSERT INTO %1 (%3, %2) VALUES (:id, 'Başka')")
                           .arg(table, textColumn, rowid),
                id);
            break;
        case OtherCopy::HoldsStore:
            store.begin();
            store.exec(
                QString("UPDATE %1 SET %2 = %2 WHERE %3 = :id").arg(table, textColumn, rowid), id);
            break;
        }
        QList<bool> waits;
        setStoreWaitIndicator([&](bool waiting) { waits.append(waiting); });
        const QString before = dump(store);

        QVERIFY(!runGuarded([&] { run(a, move); }));
        setStoreWaitIndicator({});
        if (other == OtherCopy::HoldsStore)
            store.rollback();

        // Nothing of the move reached the store.
        QCOMPARE(dump(store), before);
        QCOMPARE(dialogs.shown().size(), 1);
        if (other == OtherCopy::HoldsStore) {
            QCOMPARE(dialogs.shown().first().icon, Dialogs::Icon::Critical);
            QVERIFY2(dialogs.lastText().contains("başka bir Belvira penceresinde kullanılıyor"),
                qPrintable(dialogs.lastText()));
            // A file's wait is shown as it happens; a server holds the statement in its own
            // wait (lock_timeout), which the program cannot watch.
            if (!store.isServer())
                QCOMPARE(waits, (QList<bool> { true, false }));
            // What the user asked for can be asked again, and succeeds once the store is free.
            QVERIFY(runGuarded([&] { run(a, move); }));
            return;
        }
        QCOMPARE(dialogs.shown().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(dialogs.lastText(), expectedStaleText(table, other == OtherCopy::DeletesRow));
        // The list was read again: it shows what the store holds.
        QCOMPARE(source.recordCount(),
            store.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt());
        QVERIFY(source.state() == Dataset::State::Browse);
    }

    void aStaleLendNeverDoublesALoan()
    {
        // Copy A lends book 0020 and takes back 0101; copy B, still showing its old lists,
        // lends 0020 too.
        test::ScriptedDialogs dialogs;
        test::LendingFixture copyB;
        copyB.addBook("Liste", 20);
        copyB.addLoan(101, 5, "Ali Can", QDate(2026, 2, 1), QDate(2026, 2, 10));
        copyB.openShared();
        // B's teacher has book 0020 chosen on the screen before A lends it.
        QVERIFY(copyB.data().query1().locate("DemirbasNo", "0020"));
        QCOMPARE(copyB.data().query1().asString("DemirbasNo"), QStringLiteral("0020"));
        LibraryData a(QFileInfo(copyB.data().connection().path()).absolutePath());
        a.openShared();
        const QDate day = test::LendingFixture::fixedToday();
        circulation::lend(a, 7, "Ayşe", day, day.addDays(15));
        a.qOdunc().locate("DemirbasNo", "0101");
        circulation::takeBack(a, day);
        QCOMPARE(copyB.numbers("Liste"), QStringList { "0101" });

        QCOMPARE(copyB.data().query1().asString("DemirbasNo"), QStringLiteral("0020"));
        QVERIFY(!runGuarded([&] { circulation::lend(copyB.data(), 8, "Veli", day, day); }));
        QCOMPARE(copyB.numbers("Liste"), QStringList { "0101" });
        QCOMPARE(copyB.numbers("Odunc"), QStringList { "0020" });
        // SQLite gives the returned book the lent one's freed row id (the row "changed"); a
        // server's identities never repeat (the row is gone).
        QCOMPARE(
            dialogs.lastText(), expectedStaleText("Liste", copyB.data().connection().isServer()));
        QCOMPARE(copyB.data().query1().recordCount(), 1);
        QCOMPARE(copyB.data().query1().asString("DemirbasNo"), QString("0101"));
    }
};

QTEST_MAIN(TestTwoCopies)
#include "test_twocopies.moc"
