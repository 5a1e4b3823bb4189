#include "holds.h"
#include "lendingsetup.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace belvira;
using test::LendingSetup;

/** Holds at the counter: a held book asks before it is lent, "Ayırt" places one. */
class TestLendingHolds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldBookAsksFirstAndReturnNamesWhoWaits()
    {
        LendingSetup s;
        // Ayşe Kaya holds 0001 (on the shelf: ready for her); Mehmet Can waits for 0005 (on loan).
        Holds holds(s.fixture.data().connection());
        const int ayse = holds.place(12, "0001");
        const int mehmet = holds.place(7, "0005");
        s.enterMember("120");
        s.typeBook(s.lendBox(), "0001");
        s.dialogs.answer(QMessageBox::No);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Ali'nin Kitabı' kitabı Ayşe Kaya (12) için ayrılmış. Yine de \"Işıl Er\" "
                    "adlı üyeye verilsin mi?"));
        QVERIFY2(s.dialogs.shown().size() == 1, qPrintable(s.dialogs.texts().join(" | ")));
        QVERIFY(s.fixture.numbers("Liste").contains("0001"));

        // Lent to the member it is kept for: no question, and the hold ends.
        s.lendBox()->clear();
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.shown().size(), 2);
        QVERIFY(s.dialogs.lastText().contains("Onaylıyor musunuz?"));
        QVERIFY(!s.fixture.numbers("Liste").contains("0001"));
        QCOMPARE(s.fixture.data().connection().scalar("SELECT Durum FROM Ayirtma WHERE AyirtmaNo = :n",
                     { { "n", ayse } }).toString(), QString("bitti"));

        // 0005 comes back: Mehmet Can is named, and his hold is ready.
        s.typeBook(s.returnBox(), "0005");
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.returnButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Kuyucaklı Yusuf' kitabını Mehmet Can (7) bekliyor: rafa koymadan ona verilmek "
                    "üzere ayırın."));
        QCOMPARE(s.fixture.data().connection().scalar("SELECT Durum FROM Ayirtma WHERE AyirtmaNo = :n",
                     { { "n", mehmet } }).toString(), QString("hazir"));
    }

    void holdPlacedForAMember()
    {
        LendingSetup s;
        auto hold = s.get<QPushButton>("BtnAyirt");
        QCOMPARE(hold->text(), QString("Ayırt"));
        const auto state = [&s](int member, const char *book) {
            return s.fixture.data()
                .connection()
                .scalar("SELECT Durum FROM Ayirtma WHERE UyeNo = :m AND DemirbasNo = :b",
                    { { "m", member }, { "b", QString(book) } })
                .toString();
        };
        s.enterMember("7");
        s.idle();
        QVERIFY(!hold->isEnabled()); // a member, but no book

        // A book on loan: Mehmet Can waits for it.
        s.typeBook(s.returnBox(), "0005");
        s.idle();
        QVERIFY(hold->isEnabled());
        // For a look at the page as the teacher sees it.
        if (qEnvironmentVariableIsSet("BELVIRA_SCREENSHOTS"))
            s.page->grab().save(qEnvironmentVariable("BELVIRA_SCREENSHOTS") + "/lending-hold.png");
        QTest::mouseClick(hold, Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Kuyucaklı Yusuf' kitabı \"Mehmet Can\" (7) için ayrıldı. Kitap geri "
                    "geldiğinde ona ayrılacak."));
        QCOMPARE(state(7, "0005"), QString("ayrildi"));
        // Twice for the same member and book: refused, nothing added.
        QTest::mouseClick(hold, Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Kuyucaklı Yusuf' kitabı \"Mehmet Can\" adlı üye için zaten ayrılmış ya da "
                    "istenmiş."));
        QCOMPARE(s.fixture.data().connection().scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 1);

        // A book on the shelf, kept for Ayşe Kaya: ready for her at once.
        s.returnBox()->clear();
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        s.idle();
        QVERIFY(hold->isEnabled());
        QTest::mouseClick(hold, Qt::LeftButton);
        QVERIFY2(s.dialogs.lastText().contains("Kitap rafta"), qPrintable(s.dialogs.lastText()));
        QCOMPARE(state(12, "0001"), QString("hazir"));
        QCOMPARE(s.fixture.data().connection().scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 2);
    }

    void holdButtonFollowsTheRight()
    {
        LendingSetup s;
        auto hold = s.get<QPushButton>("BtnAyirt");
        s.page->setHoldsAllowed(false);
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        s.idle();
        QVERIFY(hold->isHidden());
        QVERIFY(!hold->isEnabled());
        s.page->BtnAyirtClick(); // a shortcut around the button places nothing either
        QCOMPARE(s.fixture.data().connection().scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 0);
        s.page->setHoldsAllowed(true);
        s.idle();
        QVERIFY(!hold->isHidden());
        QVERIFY(hold->isEnabled());
    }

};

QTEST_MAIN(TestLendingHolds)
#include "test_lendingholds.moc"
