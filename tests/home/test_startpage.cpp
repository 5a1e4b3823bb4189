// The start page over a library with known contents: its figures, its two short lists, the
// sentences for a library that has lent nothing yet and what it says about the last backup.
#include "holds.h"
#include "lendingfixture.h"
#include "scripteddialogs.h"
#include "startpage.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace belvira;
using namespace belvira::test;

namespace {
// The dates the tests expect are worked out from this day, for example three days before it is
// 26.02.2026.
const QDate kToday = LendingFixture::fixedToday(); // 1 March 2026

QString text(const StartPage &page, const QString &name)
{
    const QLabel *label = page.findChild<QLabel *>(name);
    // A missing label yields a text naming it, so QCOMPARE shows which one is absent instead of
    // crashing.
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

bool isRed(const StartPage &page, const QString &name)
{
    // Compares the label's text colour with pure red; the label must exist.
    return page.findChild<QLabel *>(name)->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

QStringList items(const StartPage &page, const QString &name)
{
    QStringList out;
    const QListWidget *list = page.findChild<QListWidget *>(name);
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Writes a finished reading into OkumaSayisi through the connection's own date format, always for
// member number 1.
void addReturn(LendingFixture &f, const QDate &day, const QString &title, const QString &member)
{
    f.data().connection().exec(
        QStringLiteral("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, BasimYeri, "
                       "Sayfa, Tarih) VALUES (1, :member, :title, 'Roman', 100, :day)"),
        { { QStringLiteral("member"), member }, { QStringLiteral("title"), title },
            { QStringLiteral("day"), f.data().connection().dialect().dateToStore(day) } });
}

/** Seven books on the shelf, two archived, four members, six loans: two due before today, one
 * today. */
void fillLibrary(LendingFixture &f)
{
    // Seven shelved books and, at 429, two in Zayi, which give the archive figure of 2.
    for (int n = 1; n <= 7; ++n)
        f.addBook(QStringLiteral("Liste"), n);
    f.addBook(QStringLiteral("Zayi"), 20);
    f.addBook(QStringLiteral("Zayi"), 21);
    f.addMember(1, QStringLiteral("Ayşe Yılmaz"));
    f.addMember(2, QStringLiteral("Ömer Çelik"));
    f.addMember(3, QStringLiteral("İpek Şahin"));
    f.addMember(4, QStringLiteral("Can Öz"));
    // Days from today each loan is due. Loan i uses book 30+i and member 1+i%4, begins 15 days
    // before it is due and is titled by its offset. For example, i=1 gives book 31, member 2, "Üye
    // 1" and "Kitap -3", due 26.02.2026.
    const QList<int> dueIn = { 5, -3, 0, 9, -1, 2 };
    for (int i = 0; i < dueIn.size(); ++i) {
        f.addLoan(30 + i, 1 + i % 4, QStringLiteral("Üye %1").arg(i), kToday.addDays(dueIn[i] - 15),
            kToday.addDays(dueIn[i]),
            { { QStringLiteral("KitapAdi"), QStringLiteral("Kitap %1").arg(dueIn[i]) } });
    }
    // Six returns on days −9 to −4, so "Okunan 6" falls on 25.02.2026 and is the newest.
    for (int day = 1; day <= 6; ++day)
        addReturn(f, kToday.addDays(-10 + day), QStringLiteral("Okunan %1").arg(day),
            QStringLiteral("Ayşe Yılmaz"));
}
} // namespace

class TestStartPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figuresOfAKnownLibrary()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        fillLibrary(f);
        StartPage page(f.data());
        // The school and class come from an injected source rather than the machine's settings.
        page.setSchoolSource([] {
            return std::make_pair(QStringLiteral("Atatürk İlkokulu"), QStringLiteral("4-B"));
        });
        page.show();

        QCOMPARE(text(page, "StartBooksCount"), QStringLiteral("7"));
        QCOMPARE(text(page, "StartMembersCount"), QStringLiteral("4"));
        QCOMPARE(text(page, "StartLoansCount"), QStringLiteral("6"));
        // Loans due on the day are counted as overdue along with those due before it.
        QCOMPARE(text(page, "StartOverdueCount"), QStringLiteral("3")); // -3, -1 and today
        QCOMPARE(text(page, "StartArchiveCount"), QStringLiteral("2"));
        QCOMPARE(text(page, "StartHoldsCount"), QStringLiteral("0"));
        // Open requests and holds are counted; one removed is not.
        Holds holds(f.data().connection());
        holds.place(1, QStringLiteral("0001"));
        // 0030 is the book of the first loan, so this is a request for a lent book.
        holds.request(2, QStringLiteral("Ömer Çelik"), QStringLiteral("0030"));
        // The hold is removed as soon as it is placed, so only two of the three are open.
        holds.remove(holds.place(3, QStringLiteral("0002")));
        // The page is already shown, so the new holds appear only after refresh.
        page.refresh();
        QCOMPARE(text(page, "StartHoldsCount"), QStringLiteral("2"));
        QVERIFY(isRed(page, "StartOverdueCount"));
        QVERIFY(!isRed(page, "StartLoansCount"));
        QCOMPARE(text(page, "startSchoolLabel"), QStringLiteral("Atatürk İlkokulu"));
        QCOMPARE(text(page, "startClassLabel"), QStringLiteral("4-B"));
        QVERIFY(page.findChild<QLabel *>("startGuide")->isHidden());

        // Five of six, the newest return first; the loans by due date, the due ones red.
        const QStringList returns = items(page, "startLatestReturns");
        // The list keeps five of six, so "Okunan 1", the oldest, drops out and "Okunan 2" is last.
        QCOMPARE(returns.size(), 5);
        QVERIFY2(returns.first().startsWith(QStringLiteral("25.02.2026   Okunan 6 — Ayşe Yılmaz")),
            qPrintable(returns.first()));
        QVERIFY(returns.last().contains(QStringLiteral("Okunan 2")));
        const QStringList due = items(page, "startDueSoonest");
        // By due date the rows run −3, −1, 0, 2, 5, and "Kitap 9" falls off the end.
        QCOMPARE(due.size(), 5);
        QVERIFY2(due.first().startsWith(QStringLiteral("26.02.2026   "))
                && due.first().contains(QStringLiteral("Kitap -3 — Üye 1")),
            qPrintable(due.first()));
        QVERIFY(due.at(1).contains(QStringLiteral("Kitap -1")));
        QVERIFY(due.at(2).contains(QStringLiteral("Kitap 0")));
        QVERIFY(due.at(4).contains(QStringLiteral("Kitap 5")));
        const QListWidget *dueList = page.findChild<QListWidget *>("startDueSoonest");
        // Row 2 is due today and red; row 3, due in two days, is not.
        QCOMPARE(dueList->item(2)->foreground().color(), QColor(Qt::red));
        QVERIFY(dueList->item(3)->foreground().color() != QColor(Qt::red));
    }

    // The figure of open holds follows the teacher's decisions on the list beside it.
    void aDecisionOnARequestUpdatesTheHoldsCount()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        fillLibrary(f);
        Holds holds(f.data().connection());
        holds.request(2, QStringLiteral("Ömer Çelik"), QStringLiteral("0001"));
        holds.request(3, QStringLiteral("İpek Şahin"), QStringLiteral("0002"));
        StartPage page(f.data());
        page.show();
        QCOMPARE(text(page, "StartHoldsCount"), QStringLiteral("2"));
        auto list = page.findChild<QListWidget *>("holdList");
        list->setCurrentRow(0);
        // The book is on the shelf, so this ready hold stays open and the figure stays 2.
        page.findChild<QPushButton *>("holdAccept")->click();
        QCOMPARE(text(page, "StartHoldsCount"), QStringLiteral("2")); // kept for Ömer: still open
        // The row is found by text, since accepting may reorder the list.
        list->setCurrentRow(items(page, "holdList").indexOf(QRegularExpression(".*İpek.*")));
        dialogs.answer(QMessageBox::Yes);
        page.findChild<QPushButton *>("holdDecline")->click();
        QCOMPARE(text(page, "StartHoldsCount"), QStringLiteral("1"));
        list->setCurrentRow(0);
        dialogs.answer(QMessageBox::Yes);
        page.findChild<QPushButton *>("holdRemove")->click();
        QCOMPARE(text(page, "StartHoldsCount"), QStringLiteral("0"));
        // Only the decline and the removal asked; accepting asked nothing.
        QCOMPARE(dialogs.texts().size(), 2);
    }

    // Requests that students send while the page is open appear on it without leaving it;
    // the row the teacher has chosen stays chosen.
    void requestsSentWhileShownAppear()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        fillLibrary(f);
        Holds holds(f.data().connection());
        holds.place(1, QStringLiteral("0003"));
        StartPage page(f.data());
        page.show();
        auto poll = page.findChild<QTimer *>("startHoldsPoll");
        QVERIFY(poll && poll->isActive());
        // While shown, the page reloads the hold list every 30 seconds.
        QCOMPARE(poll->interval(), 30000);
        auto list = page.findChild<QListWidget *>("holdList");
        QCOMPARE(list->count(), 1);
        list->setCurrentRow(0);
        // A request comes before the held book in the list.
        holds.request(2, QStringLiteral("Ömer Çelik"), QStringLiteral("0001"));
        // A short interval lets QTRY_COMPARE see the next reload within its wait.
        poll->setInterval(10);
        QTRY_COMPARE(list->count(), 2);
        QVERIFY2(items(page, "holdList").first().contains(QStringLiteral("Ömer Çelik")),
            qPrintable(items(page, "holdList").first()));
        // The chosen hold keeps its selection as the new request sorts above it, moving it to row
        // 1.
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(text(page, "StartHoldsCount"), QStringLiteral("2"));
        QVERIFY(page.findChild<QPushButton *>("holdRemove")->isEnabled());
        page.hide();
        // Hiding the page stops the polling.
        QVERIFY(!poll->isActive());
    }

    void figuresAreReadAgainAtEveryShowing()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        StartPage page(f.data());
        page.show();
        QCOMPARE(text(page, "StartBooksCount"), QStringLiteral("0"));
        QCOMPARE(text(page, "StartOverdueCount"), QStringLiteral("0"));
        QVERIFY(!isRed(page, "StartOverdueCount"));
        // An empty library: the first steps, in order.
        const QLabel *guide = page.findChild<QLabel *>("startGuide");
        QVERIFY(!guide->isHidden());
        const QString steps = guide->text();
        // The guide gives the first steps in order: adding a book, then the member list, then
        // lending.
        QVERIFY(steps.indexOf(QStringLiteral("Yeni Kayıt Ekle"))
            < steps.indexOf(QStringLiteral("Üye Listesi")));
        QVERIFY(steps.indexOf(QStringLiteral("Üye Listesi"))
            < steps.indexOf(QStringLiteral("Ödünç Kitap Ver")));

        // The changes are made while the page is hidden, and showing it again reads them with no
        // refresh call.
        page.hide();
        f.addBook(QStringLiteral("Liste"), 1);
        // A loan five days overdue turns the overdue figure red.
        f.addLoan(2, 1, QStringLiteral("Ayşe"), kToday.addDays(-20), kToday.addDays(-5));
        page.show();
        QCOMPARE(text(page, "StartBooksCount"), QStringLiteral("1"));
        QCOMPARE(text(page, "StartOverdueCount"), QStringLiteral("1"));
        QVERIFY(isRed(page, "StartOverdueCount"));
        QVERIFY(guide->isHidden());
    }

    void lastBackup_data()
    {
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<int>("warningDays");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("says");
        // With no backup at all there is always a warning.
        QTest::newRow("none") << QDateTime() << 7 << true << "hiç yedeği alınmadı";
        QTest::newRow("today") << QDateTime(kToday, QTime(9, 30)) << 7 << false
                               << "bugün (01.03.2026 09:30)";
        QTest::newRow("yesterday")
            << QDateTime(kToday.addDays(-1), QTime(17, 5)) << 7 << false << "dün";
        // Seven days old with a period of 7 gives no warning, eight days gives one, and a period
        // of 10 clears it again.
        QTest::newRow("seven days, period 7")
            << QDateTime(kToday.addDays(-7), QTime(8, 0)) << 7 << false << "7 gün önce";
        QTest::newRow("eight days, period 7")
            << QDateTime(kToday.addDays(-8), QTime(8, 0)) << 7 << true << "8 gün önce";
        QTest::newRow("eight days, period 10")
            << QDateTime(kToday.addDays(-8), QTime(8, 0)) << 10 << false << "8 gün önce";
    }
    void lastBackup()
    {
        QFETCH(QDateTime, last);
        QFETCH(int, warningDays);
        QFETCH(bool, warning);
        QFETCH(QString, says);
        ScriptedDialogs dialogs;
        LendingFixture f;
        StartPage page(f.data());
        // Captures the fetched values by reference; the source is called during show, while they
        // are still in scope.
        page.setBackupSource([&] {
            StartPage::BackupState state;
            state.last = last;
            state.warningDays = warningDays;
            return state;
        });
        page.show();
        const QLabel *label = page.findChild<QLabel *>("StartLastBackup");
        QVERIFY2(label->text().contains(says), qPrintable(label->text()));
        QCOMPARE(label->property("warning").toBool(), warning);
        QCOMPARE(isRed(page, "StartLastBackup"), warning);
        // With no failure set, the failure label stays hidden.
        QVERIFY(page.findChild<QLabel *>("startBackupFailure")->isHidden());
    }

    void lastBackupNamesItsFolder_data()
    {
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("says");
        const QString folder = QStringLiteral("/media/usb/Yedekler/2026-03-01");
        QTest::newRow("today, there") << QDateTime(kToday, QTime(17, 5)) << false << false
                                      << "Son yedek: bugün (01.03.2026 17:05).\nKlasör: " + folder;
        // A missing folder makes even today's backup a warning.
        QTest::newRow("today, gone") << QDateTime(kToday, QTime(17, 5)) << true << true
                                     << "Uyarı: son yedeğin alındığı klasör bulunamıyor: " + folder
                + " (bugün (01.03.2026 17:05)). Yedek alınması önerilir.";
        // Taken while the computer's date was ahead: never "today".
        QTest::newRow("after today")
            << QDateTime(QDate(2027, 3, 10), QTime(8, 0)) << false << true
            << "Son yedek: 10.03.2027 08:00 tarihli (bilgisayarın bugünkü tarihinden sonra; "
               "tarih ayarını denetleyin).\nKlasör: "
                + folder;
    }
    void lastBackupNamesItsFolder()
    {
        QFETCH(QDateTime, last);
        QFETCH(bool, gone);
        QFETCH(bool, warning);
        QFETCH(QString, says);
        ScriptedDialogs dialogs;
        LendingFixture f;
        StartPage page(f.data());
        // warningDays keeps its default here; only the folder fields vary.
        page.setBackupSource([&] {
            StartPage::BackupState state;
            state.last = last;
            state.folder = QStringLiteral("/media/usb/Yedekler/2026-03-01");
            state.folderGone = gone;
            return state;
        });
        page.show();
        const QLabel *label = page.findChild<QLabel *>("StartLastBackup");
        QCOMPARE(label->text(), says);
        QCOMPARE(label->property("warning").toBool(), warning);
        QCOMPARE(isRed(page, "StartLastBackup"), warning);
    }

    void aFailedAutomaticBackupIsAWarning()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        StartPage page(f.data());
        page.setBackupSource([] {
            StartPage::BackupState state;
            state.last = QDateTime(kToday.addDays(-2), QTime(15, 0));
            // The failure time is 28.02.2026 16:45, a day after the last backup, and the label
            // shows it with the failure text.
            state.failedAt = QDateTime(kToday.addDays(-1), QTime(16, 45));
            state.failure = QStringLiteral("/media/usb: yedek klasörüne yazılamıyor");
            return state;
        });
        page.show();
        const QLabel *failure = page.findChild<QLabel *>("startBackupFailure");
        QVERIFY(!failure->isHidden());
        QVERIFY2(failure->text().contains(QStringLiteral("28.02.2026 16:45")),
            qPrintable(failure->text()));
        QVERIFY(
            failure->text().contains(QStringLiteral("/media/usb: yedek klasörüne yazılamıyor")));
        QVERIFY(isRed(page, "startBackupFailure"));
    }

    void deniedButtonsAreHidden()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        StartPage page(f.data());
        page.show();
        // Denied buttons are hidden rather than disabled.
        page.setButtonAllowed(QStringLiteral("startArchiveButton"), false);
        page.setButtonAllowed(QStringLiteral("startLendingButton"), false);
        QVERIFY(page.button(QStringLiteral("startArchiveButton"))->isHidden());
        QVERIFY(!page.button(QStringLiteral("startBookListButton"))->isHidden());
        // Without the lending right the page says who can give it.
        QVERIFY(!page.findChild<QLabel *>("startRightsNote")->isHidden());
        page.setButtonAllowed(QStringLiteral("startLendingButton"), true);
        QVERIFY(page.findChild<QLabel *>("startRightsNote")->isHidden());
    }
};

// The start page is a widget, so a full application is started.
QTEST_MAIN(TestStartPage)
#include "test_startpage.moc"
