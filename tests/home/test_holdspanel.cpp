// The start page's requests and holds: a student's request is shown, the teacher accepts or
// declines it, a ready book is listed for its member, a hold is removed.
#include "holds.h"
#include "holdspanel.h"
#include "lendingfixture.h"
#include "scripteddialogs.h"
#include "startpage.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

namespace {
// Takes the texts of the child list named holdList in row order. It works on a StartPage or a bare
// HoldsPanel, and expects the list to exist.
QStringList items(const QWidget &page)
{
    QStringList out;
    const QListWidget *list = page.findChild<QListWidget *>("holdList");
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Reads Durum through the fixture's connection, past the panel, to see what a click really stored.
QString stateOf(LendingFixture &f, int number)
{
    return f.data().connection().scalar("SELECT Durum FROM Ayirtma WHERE AyirtmaNo = :n", { { "n", number } }).toString();
}
} // namespace

class TestHoldsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestAcceptedOnTheStartPage()
    {
        // Made before the page so the message boxes it opens are recorded and answered by script.
        ScriptedDialogs dialogs;
        LendingFixture f;
        f.addBook("Liste", 1, { { "KitapAdi", "Çalıkuşu" } });
        f.addMember(7, "Ayşe Işık");
        // What the catalogue does for a student's request.
        const int number = Holds(f.data().connection()).request(7, "AYŞE IŞIK", "0001");
        StartPage page(f.data());
        page.resize(1000, 700);
        page.show();
        QVERIFY(page.findChild<HoldsPanel *>("startHolds")->isVisible());
        const QStringList shown = items(page);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("İstek: Çalıkuşu (0001) — Ayşe Işık (7)"), qPrintable(shown.first()));

        auto *accept = page.findChild<QPushButton *>("holdAccept");
        // Accept stays off until a row is chosen.
        QVERIFY(!accept->isEnabled());
        page.findChild<QListWidget *>("holdList")->setCurrentRow(0);
        QVERIFY(accept->isEnabled());
        // Remove stays off while the chosen row is a request rather than a hold.
        QVERIFY(!page.findChild<QPushButton *>("holdRemove")->isEnabled());
        QTest::mouseClick(accept, Qt::LeftButton);
        // The book is on the shelf: ready for her at once, and listed so.
        QCOMPARE(stateOf(f, number), "hazir");
        QVERIFY2(items(page).first().contains("Hazır, üyeye verilecek: Çalıkuşu"), qPrintable(items(page).first()));
        // Accepting asks no question, unlike declining and removing.
        QVERIFY(dialogs.shown().isEmpty());
        // For a look at the page as the teacher sees it.
        if (qEnvironmentVariableIsSet("BELVIRA_SCREENSHOTS"))
            page.grab().save(qEnvironmentVariable("BELVIRA_SCREENSHOTS") + "/startpage-holds.png");
    }

    void declineAsksWithNoAsDefault()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        f.addBook("Liste", 1, { { "KitapAdi", "Çalıkuşu" } });
        f.addMember(7, "Ayşe Işık");
        const int number = Holds(f.data().connection()).request(7, "Ayşe Işık", "0001");
        // Built straight on the connection; refresh fills it, since nothing shows it.
        HoldsPanel panel(f.data().connection());
        panel.refresh();
        panel.findChild<QListWidget *>("holdList")->setCurrentRow(0);
        // The first answer is No, which leaves the request untouched at 341; the second click,
        // answered Yes, ends it.
        dialogs.answer(QMessageBox::No);
        QTest::mouseClick(panel.findChild<QPushButton *>("holdDecline"), Qt::LeftButton);
        QCOMPARE(stateOf(f, number), "istendi");
        QCOMPARE(dialogs.lastText(), "'Ayşe Işık' adlı üyenin 'Çalıkuşu' isteği reddedilsin mi?");
        dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(panel.findChild<QPushButton *>("holdDecline"), Qt::LeftButton);
        QCOMPARE(stateOf(f, number), "bitti");
        // With nothing open the list shows one placeholder line and the panel hides itself.
        QCOMPARE(items(panel), QStringList { "Bekleyen istek ya da ayırtma yok." });
        QVERIFY(panel.isHidden());
    }

    void removeAHold()
    {
        ScriptedDialogs dialogs;
        LendingFixture f;
        f.addBook("Liste", 1, { { "KitapAdi", "Çalıkuşu" } });
        f.addMember(7, "Ayşe Işık");
        // Placed on a shelved book, so the row is a ready hold with no request step.
        const int number = Holds(f.data().connection()).place(7, "0001");
        HoldsPanel panel(f.data().connection());
        panel.refresh();
        panel.findChild<QListWidget *>("holdList")->setCurrentRow(0);
        // Accept applies only to requests, so it stays off for a hold.
        QVERIFY(!panel.findChild<QPushButton *>("holdAccept")->isEnabled());
        // Without the right the buttons stay off, whatever is chosen.
        panel.setAllowed(false);
        QVERIFY(!panel.findChild<QPushButton *>("holdRemove")->isEnabled());
        panel.setAllowed(true);
        // Allowing again turns Remove back on for the row still chosen.
        QVERIFY(panel.findChild<QPushButton *>("holdRemove")->isEnabled());
        dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(panel.findChild<QPushButton *>("holdRemove"), Qt::LeftButton);
        QCOMPARE(stateOf(f, number), "bitti");
    }
};

// The panel and the page are widgets, so a full application is started.
QTEST_MAIN(TestHoldsPanel)
#include "test_holdspanel.moc"
