// The log viewer over a small log: whole days, levels, users (deleted ones and id 0
// included), filtering, deleting and the line the deletion leaves.
#include "accessfixture.h"
#include "logviewer.h"
#include "useradministration.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

namespace {
const QDate today = QDate::currentDate();
const QDate newYear(today.year(), 1, 1);

// Joins the date as yyyyMMdd with the given time digits, so 31 December with "235959" becomes an
// eight-digit date followed by 235959, fourteen characters in all.
QString stamp(const QDate &d, const char *time)
{
    return d.toString("yyyyMMdd") + QString::fromLatin1(time);
}

// Only id, name and login are filled, and the login is the lowercased name ("Zeki" gets "zeki");
// every other UserRow field keeps its default.
void addUser(AccessFixture &f, int id, const QString &name)
{
    UserRow u;
    u.id = id;
    u.name = name;
    u.login = name.toLower();
    f.store().insertUser(u);
}

/** The messages of the grid, top to bottom. */
QStringList messages(LogViewer &v)
{
    // Column 1 of the grid holds the message text, as the header check in opensOnTheWholeYear
    // confirms.
    auto grid = v.findChild<QTableWidget *>("DBGrid1");
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, 1)->text();
    return out;
}

// Reads the table directly in insertion order rather than through the viewer, so a test can see
// exactly what a deletion left behind, including lines outside the viewer's span.
QStringList storedMessages(AccessFixture &f)
{
    QStringList out;
    QSqlQuery q = f.connection().query("SELECT MSG FROM UCLog ORDER BY rowid");
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

class TestLogViewer : public QObject
{
    Q_OBJECT

    std::unique_ptr<AccessFixture> f;

private Q_SLOTS:
    // QtTest runs this before every test function, so each test starts from the same five log
    // lines: one a second before 1 January, one a second after its start, and three today for
    // users 9, 0 and 2.
    void init()
    {
        // Resetting first destroys the old fixture before the new one is constructed, so the two
        // never exist at once.
        f.reset(); // its dialogs go before the next ones are installed
        f = std::make_unique<AccessFixture>();
        f->control().settings().logActive = true;
        f->prepare();
        addUser(*f, 2, "Zeki");
        addUser(*f, 3, "Ayşe");
        QVERIFY(f->control().checkLogin("Admin", "Vorek"));
        UserStore &s = f->store();
        // The arguments are user id, message, stamp and level, as the later checks read them;
        // "hata" with level 3 shows 3 in the grid's UserRole data.
        s.appendLog(3, "dün akşam", stamp(newYear.addDays(-1), "235959"), 3);
        s.appendLog(3, "sabah", stamp(newYear, "000001"), 0);
        // Id 9 was never inserted as a user, so this line's name column stays empty.
        s.appendLog(9, "silinen", stamp(today, "100000"), 2);
        s.appendLog(0, "hata", stamp(today, "120000"), 3);
        // Falls on the last second of today, which tests that the span's end covers the whole day.
        s.appendLog(2, "gece", stamp(today, "235959"), 1);
        // Clearing here means a test's dialog checks see only what that test caused.
        f->dialogs().clear();
    }

    void opensOnTheWholeYear()
    {
        LogViewer v(f->control());
        QCOMPARE(v.objectName(), "TLogForm");
        QCOMPARE(v.windowTitle(), "Güvenlik");
        QCOMPARE(v.findChild<QDateEdit *>("data1")->date(), newYear);
        QCOMPARE(v.findChild<QDateEdit *>("data2")->date(), today);
        // The filter button stays disabled until a date, level or user changes; clicking it
        // disables it again.
        QVERIFY(!v.findChild<QPushButton *>("btfiltro")->isEnabled());
        // Newest first; "dün akşam" is missing because it falls one second before data1.
        QCOMPARE(messages(v), (QStringList { "gece", "hata", "silinen", "sabah" }));
        auto grid = v.findChild<QTableWidget *>("DBGrid1");
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), "Durum Detayları");
        QCOMPARE(grid->item(0, 2)->text(), "Zeki");
        QCOMPARE(grid->item(1, 2)->text(), ""); // id 0
        QCOMPARE(grid->item(2, 2)->text(), ""); // a deleted user
        // Column 3 shows the stamp as dd.MM.yyyy hh:mm:ss, so "235959" becomes 23:59:59.
        QCOMPARE(grid->item(0, 3)->text(), today.toString("dd.MM.yyyy") + " 23:59:59");
        // Row 1 is "hata", whose level 3 is kept in the first column's UserRole, next to an icon
        // for that level.
        QCOMPARE(grid->item(1, 0)->data(Qt::UserRole).toInt(), 3);
        QVERIFY(!grid->item(1, 0)->icon().isNull());

        auto users = v.findChild<QComboBox *>("ComboUsuario");
        QCOMPARE(users->count(), 4);
        QCOMPARE(users->itemText(0), "Genel");
        QStringList names;
        for (int i = 0; i < users->count(); ++i)
            names << users->itemText(i);
        // "Genel" comes first, then the users' names in alphabetical order.
        QCOMPARE(names, (QStringList { "Genel", "Ayşe", "Ornak", "Zeki" }));
        auto levels = v.findChild<QComboBox *>("ComboNivel");
        QCOMPARE(levels->count(), 4);
        QCOMPARE(levels->itemText(3), "Kritik");
        QVERIFY(!levels->itemIcon(2).isNull());

        // The grid follows the window.
        v.show();
        const int width = grid->width();
        v.resize(v.width() + 200, v.height() + 100);
        // The short wait lets the resize and layout events run before the width is read again.
        QTest::qWait(1);
        QVERIFY(grid->width() > width);
    }

    void aDeletedUsersLinesPassToNobodyAddedAfter()
    {
        // Ayşe (id 3) is the newest user: deleting her frees the highest id, and the next user
        // added must not take over her lines.
        UserAdministration admin(f->store());
        admin.deleteUser(3);
        UserRow deniz;
        // The id is taken after the deletion, so the check below shows that the freed id 3 is not
        // handed out again.
        deniz.id = f->store().nextId();
        deniz.name = "Deniz";
        deniz.login = "deniz";
        f->store().insertUser(deniz);
        QVERIFY(deniz.id > 3);

        LogViewer v(f->control());
        auto grid = v.findChild<QTableWidget *>("DBGrid1");
        QCOMPARE(messages(v), (QStringList { "gece", "hata", "silinen", "sabah" }));
        // Row 3 is "sabah", written under id 3, which now matches no user.
        QCOMPARE(grid->item(3, 2)->text(), ""); // Ayşe's line: no name
        v.findChild<QComboBox *>("ComboUsuario")->setCurrentText("Deniz");
        v.findChild<QPushButton *>("btfiltro")->click();
        // Deniz has a different id, so none of Ayşe's lines are listed under the new name.
        QCOMPARE(messages(v), QStringList());
    }

    void filterByLevelAndUser()
    {
        LogViewer v(f->control());
        auto filter = v.findChild<QPushButton *>("btfiltro");
        // Index 3 lists only "hata": "dün akşam" is also level 3 but lies before data1.
        v.findChild<QComboBox *>("ComboNivel")->setCurrentIndex(3);
        QVERIFY(filter->isEnabled());
        filter->click();
        QVERIFY(!filter->isEnabled());
        QCOMPARE(messages(v), QStringList { "hata" });

        v.findChild<QComboBox *>("ComboNivel")->setCurrentIndex(0);
        v.findChild<QComboBox *>("ComboUsuario")->setCurrentText("Ayşe");
        filter->click();
        QCOMPARE(messages(v), QStringList { "sabah" });

        // Moving the start back a day brings in "dün akşam", listed after "sabah" because it is
        // older.
        v.findChild<QDateEdit *>("data1")->setDate(newYear.addDays(-1));
        QVERIFY(filter->isEnabled());
        filter->click();
        QCOMPARE(messages(v), (QStringList { "sabah", "dün akşam" }));
    }

    void deleteUpToTheLevelAndLogIt()
    {
        LogViewer v(f->control());
        // Answering No leaves all five lines stored, after exactly one confirmation question.
        f->dialogs().answer(QMessageBox::No);
        v.findChild<QPushButton *>("btexclui")->click();
        QCOMPARE(f->dialogs().texts(), QStringList { "Kütük kayıtları tamamen silinsin mi ?" });
        QCOMPARE(storedMessages(*f).size(), 5);

        // Every user, levels 0 and 1, the span's whole days.
        v.findChild<QComboBox *>("ComboNivel")->setCurrentIndex(1);
        // Index 1 removes the levels at or below 1 inside the span for every user: "sabah" (level
        // 0) and "gece" (level 1) go, while "silinen" (2), "hata" (3) and the out-of-span line
        // stay.
        v.findChild<QPushButton *>("btexclui")->click();
        QVERIFY(!v.findChild<QPushButton *>("btfiltro")->isEnabled());
        // The record names the user choice, the span widened to whole days (00:00:00 to 23:59:59)
        // and the level text of index 1.
        const QString line = "Sisteme giriş kütük bilgisi : Kullanıcı Adı = \"Genel\" | Tarih = "
            + newYear.toString("dd.MM.yyyy") + " 00:00:00 a " + today.toString("dd.MM.yyyy")
            + " 23:59:59 | Durum <= Normal";
        QCOMPARE(storedMessages(*f), (QStringList { "dün akşam", "silinen", "hata", line }));
        // The deletion record is stored at level 2 under the logged-in user's id, 1.
        QCOMPARE(
            f->connection().scalar("SELECT Nivel FROM UCLog WHERE MSG LIKE 'Sisteme%'").toInt(), 2);
        QCOMPARE(
            f->connection().scalar("SELECT IdUser FROM UCLog WHERE MSG LIKE 'Sisteme%'").toInt(),
            1);
        // The grid lists what it listed before, as the store holds it now.
        QCOMPARE(messages(v).size(), 3);
        QVERIFY(messages(v).contains(line));

        // One user, "Kritik": that user's lines of every level.
        v.findChild<QComboBox *>("ComboUsuario")->setCurrentText("Ornak");
        v.findChild<QComboBox *>("ComboNivel")->setCurrentIndex(3);
        v.findChild<QPushButton *>("btexclui")->click();
        // The only in-span line left for this user is the earlier deletion record written under id
        // 1. It is removed and a new record takes its place, so the count stays at 4.
        QCOMPARE(storedMessages(*f).mid(0, 3), (QStringList { "dün akşam", "silinen", "hata" }));
        QVERIFY(storedMessages(*f).last().contains("Kullanıcı Adı = \"Ornak\""));
        QVERIFY(storedMessages(*f).last().endsWith("Durum <= Kritik"));
        QCOMPARE(storedMessages(*f).size(), 4);
    }
};

QTEST_MAIN(TestLogViewer)
#include "test_logviewer.moc"
