#include "dataset.h"
#include "holds.h"
#include "lendingfixture.h"
#include "lendingpage.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <optional>

using namespace belvira;

namespace {
/**
 * The lending page over a small library, shown and active so that focus moves are real:
 * books 0001 "Ali'nin Kitabı", 0002, 1234 and 12340 on the shelf, 0005 on loan to member 3,
 * members 7 Mehmet Can (with a note), 12 Ayşe Kaya and 120 Işıl Er.
 */
struct LendingSetup
{
    test::LendingFixture fixture;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<LendingPage> page;
    std::optional<int> period = 15;
    int notesShown = 0;

    LendingSetup()
    {
        fixture.addBook("Liste", 1, { { "KitapAdi", "Ali'nin Kitabı" } });
        fixture.addBook("Liste", 2);
        fixture.addBook("Liste", 1234);
        fixture.addBook("Liste", 12340);
        fixture.addLoan(5, 3, "Deniz Ak", QDate(2026, 2, 1), QDate(2026, 2, 16),
            { { "KitapAdi", "Kuyucaklı Yusuf" } });
        fixture.addMember(7, "Mehmet Can", "Kitapları geç getirir.");
        fixture.addMember(12, "Ayşe Kaya");
        fixture.addMember(120, "Işıl Er");
        fixture.openShared();
        page = std::make_unique<LendingPage>(fixture.data());
        page->setLoanPeriod([this] { return period; });
        page->setShowMemberNote([this] { ++notesShown; });
        page->resize(900, 600);
        page->show();
        page->activateWindow();
        // Focus moves need an active window; the focus checks below fail without one.
        if (!QTest::qWaitForWindowActive(page.get()))
            qWarning("the lending page did not become active");
        page->activate();
    }

    template<typename T>
    T *get(const char *name) const
    {
        T *w = page->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit *member() const { return get<QLineEdit>("Edit3"); }
    QLineEdit *lendBox() const { return get<QLineEdit>("Edit2"); }
    QLineEdit *returnBox() const { return get<QLineEdit>("Edit5"); }
    QPushButton *lendButton() const { return get<QPushButton>("Button1"); }
    QPushButton *returnButton() const { return get<QPushButton>("Button2"); }
    QString text(const char *label) const { return get<QLabel>(label)->text(); }
    /** What the main window's idle pass does once the events have been handled. */
    void idle()
    {
        QCoreApplication::processEvents();
        page->updateIdleState();
    }

    /** Types a member number and leaves the box with Tab, as a user does. */
    void enterMember(const QString &number)
    {
        member()->setFocus(Qt::MouseFocusReason);
        member()->clear();
        QTest::keyClicks(member(), number);
        idle();
        QTest::keyClick(member(), Qt::Key_Tab);
        idle();
    }
    void typeBook(QLineEdit *box, const QString &number)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, number);
        idle();
    }
    QSqlQuery loan()
    {
        QSqlQuery q
            = fixture.data().connection().query("SELECT * FROM Odunc WHERE DemirbasNo = '0001'");
        q.next();
        return q;
    }
};
} // namespace

class TestLendingPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialState()
    {
        LendingSetup s;
        QVERIFY(s.page->isActiveWindow());
        auto tabs = s.get<QTabWidget>("lendingTabs");
        QCOMPARE(tabs->tabText(0), QString("ÜYE ÖDÜNÇ KİTAP"));
        QCOMPARE(s.text("Label26"), QString("01.03.2026"));
        QCOMPARE(s.text("Label27"), QString("..."));
        QCOMPARE(s.lendBox()->maxLength(), 7);
        QCOMPARE(s.returnBox()->maxLength(), 7);
        QVERIFY(!s.get<QWidget>("DBMemo2")->isVisible());
        s.idle();
        QVERIFY(!s.lendBox()->isEnabled());
        QCOMPARE(s.lendBox()->palette().color(QPalette::Base),
            s.page->palette().color(QPalette::Button));
        for (const char *name : { "SpeedButton1", "SpeedButton2", "SpeedButton3" })
            QVERIFY2(!s.get<QToolButton>(name)->isEnabled(), name);
        QVERIFY(!s.lendButton()->isEnabled());
        QVERIFY(!s.returnButton()->isEnabled());
        QCOMPARE(s.text("DBText16"), QString()); // no member typed: no member shown
    }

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

    void lendAndReturnRoundTrip()
    {
        LendingSetup s;
        s.enterMember("12");
        QVERIFY(s.lendBox()->isEnabled());
        QCOMPARE(
            s.lendBox()->palette().color(QPalette::Base), s.page->palette().color(QPalette::Base));
        QVERIFY(s.lendBox()->hasFocus());
        QCOMPARE(s.text("DBText16"), QString("Ayşe Kaya"));
        QCOMPARE(s.text("DBText20"), QString("12"));

        s.typeBook(s.lendBox(), "0001");
        QCOMPARE(s.text("lendTitleText"), QString("Ali'nin Kitabı"));
        QCOMPARE(s.text("lendNumberText"), QString("0001"));
        QCOMPARE(s.text("Label27"), QString("16.03.2026"));
        QVERIFY(s.lendButton()->isEnabled());

        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Ali''nin Kitabı' adlı kitap \"Ayşe Kaya\" adlı üyeye verilecek. "
                    "\r\r Onaylıyor musunuz?"));
        QCOMPARE(s.dialogs.shown().last().icon, Dialogs::Icon::Warning);
        QCOMPARE(s.fixture.numbers("Liste"), QStringList({ "0002", "1234", "12340" }));
        QSqlQuery loan = s.loan();
        QVERIFY(loan.isValid());
        QCOMPARE(loan.value("OgrenciNo").toInt(), 12);
        QCOMPARE(loan.value("OgrenciAdi").toString(), QString("Ayşe Kaya"));
        QCOMPARE(loan.value("ATarih").toString(), QString("2026-03-01"));
        QCOMPARE(loan.value("VTarih").toString(), QString("2026-03-16"));
        QCOMPARE(loan.value("KitapAdi").toString(), QString("Ali'nin Kitabı"));
        QVERIFY(s.lendBox()->text().isEmpty());
        QVERIFY(s.member()->text().isEmpty());
        s.idle();
        QVERIFY(!s.lendButton()->isEnabled());
        QCOMPARE(s.text("lendTitleText"), QString());
        QCOMPARE(s.text("Label27"), QString("..."));

        s.typeBook(s.returnBox(), "0001");
        QCOMPARE(s.text("returnTitleText"), QString("Ali'nin Kitabı"));
        QCOMPARE(s.text("DBText13"), QString("Ayşe Kaya"));
        QCOMPARE(s.text("DBText14"), QString("12"));
        QVERIFY(s.returnButton()->isEnabled());
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.returnButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Ali''nin Kitabı' adlı kitap iade edilecek. Onaylıyor musunuz?"));
        QCOMPARE(s.fixture.numbers("Odunc"), QStringList({ "0005" }));
        QCOMPARE(
            s.fixture.stored("Liste", "0001", "KitapAdi").toString(), QString("Ali'nin Kitabı"));
        QSqlQuery reading = s.fixture.data().connection().query("SELECT * FROM OkumaSayisi");
        QVERIFY(reading.next());
        QCOMPARE(reading.value("OgrenciNo").toInt(), 12);
        QCOMPARE(reading.value("Tarih").toString(), QString("2026-03-01"));
        QVERIFY(!reading.next());
        QVERIFY(s.returnBox()->text().isEmpty());
        s.idle();
        QVERIFY(!s.returnButton()->isEnabled());
        QCOMPARE(s.text("returnTitleText"), QString());
    }

    void answeringNoChangesNothing()
    {
        LendingSetup s;
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        s.dialogs.answer(QMessageBox::No);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.shown().size(), 1);
        QCOMPARE(s.fixture.numbers("Liste"), QStringList({ "0001", "0002", "1234", "12340" }));
        QCOMPARE(s.fixture.numbers("Odunc"), QStringList({ "0005" }));
        QCOMPARE(s.lendBox()->text(), QString("0001"));

        s.typeBook(s.returnBox(), "0005");
        s.dialogs.answer(QMessageBox::No);
        QTest::mouseClick(s.returnButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Kuyucaklı Yusuf' adlı kitap iade edilecek. Onaylıyor musunuz?"));
        QCOMPARE(s.fixture.numbers("Odunc"), QStringList({ "0005" }));
        QCOMPARE(s.fixture.count("OkumaSayisi"), 0);
    }

    void pastedControlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("lend") << "Edit2";
        QTest::newRow("return") << "Edit5";
        QTest::newRow("member") << "Edit3";
    }
    void pastedControlCharactersAreRefused()
    {
        QFETCH(QString, box);
        LendingSetup s;
        s.member()->setText("7");
        s.idle();
        auto *edit = s.get<QLineEdit>(box.toLatin1());
        edit->setFocus();
        QApplication::clipboard()->setText(QString("12") + QChar(0) + "34");
        edit->paste();
        QCoreApplication::processEvents();
        QVERIFY2(!edit->text().contains(QChar(0)), qPrintable(edit->text()));
        QCOMPARE(s.dialogs.beeps(), 1);
        // Text keys could type is taken as before.
        QApplication::clipboard()->setText("000");
        edit->selectAll();
        edit->paste();
        QCoreApplication::processEvents();
        QCOMPARE(edit->text(), QString("000"));
    }

    void lookupAtTheFourthCharacter_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("found");
        QTest::newRow("inventory order") << ""
                                         << "1234";
        QTest::newRow("descending order") << "DemirbasNo DESC"
                                          << "12340";
    }
    void lookupAtTheFourthCharacter()
    {
        QFETCH(QString, sort);
        QFETCH(QString, found);
        LendingSetup s;
        Dataset &query1 = s.fixture.data().query1();
        if (!sort.isEmpty())
            query1.setSort(sort);
        s.enterMember("12");
        QSignalSpy moves(&query1, &Dataset::currentChanged);
        s.typeBook(s.lendBox(), "123");
        QCOMPARE(moves.count(), 0);
        QVERIFY(!s.lendButton()->isEnabled());
        QCOMPARE(s.text("lendNumberText"), QString());
        s.typeBook(s.lendBox(), "4");
        QVERIFY(moves.count() >= 1);
        QCOMPARE(query1.asString("DemirbasNo"), found);
        QCOMPARE(s.text("lendNumberText"), found);
        QVERIFY(s.lendButton()->isEnabled());

        s.typeBook(s.lendBox(), "0"); // a fifth character
        QVERIFY(!s.lendButton()->isEnabled());
        QCOMPARE(s.text("lendNumberText"), QString());
        QCOMPARE(s.text("lendTitleText"), QString());
        QCOMPARE(s.text("Label27"), QString("..."));
        QVERIFY(s.dialogs.shown().isEmpty());

        QTest::keyClick(s.lendBox(), Qt::Key_Left); // caret back after the fourth character
        s.idle();
        QVERIFY(s.lendButton()->isEnabled());
    }

    void dueDateFollowsTheLoanPeriod_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("15 days") << 15 << "16.03.2026"
                                 << "2026-03-16";
        QTest::newRow("30 days") << 30 << "31.03.2026"
                                 << "2026-03-31";
    }
    void dueDateFollowsTheLoanPeriod()
    {
        QFETCH(int, period);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        LendingSetup s;
        s.period = period;
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        QCOMPARE(s.text("Label27"), shown);
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.loan().value("VTarih").toString(), stored);
    }

    void emptyLoanPeriodIsRefused()
    {
        LendingSetup s;
        s.period.reset(); // the settings field is empty
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        QCOMPARE(s.dialogs.beeps(), 1);
        QCOMPARE(s.dialogs.lastText(), LendingPage::loanPeriodRefusalText());
        QCOMPARE(s.text("Label27"), QString("..."));

        s.dialogs.clear();
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.texts(), QStringList({ LendingPage::loanPeriodRefusalText() }));
        QCOMPARE(s.fixture.numbers("Odunc"), QStringList({ "0005" }));
        QCOMPARE(s.fixture.count("Liste"), 4);

        s.period = 15; // corrected in the settings window: the lend goes ahead
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.loan().value("VTarih").toString(), QString("2026-03-16"));
    }

    void bookNotFound_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("shelf") << "Edit2" << LendingPage::bookNotFoundText();
        QTest::newRow("loans") << "Edit5" << LendingPage::loanNotFoundText();
    }
    void bookNotFound()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        LendingSetup s;
        s.enterMember("12");
        auto edit = s.get<QLineEdit>(box.toLatin1().constData());
        s.typeBook(edit, "9999");
        QCOMPARE(s.dialogs.texts(), QStringList({ message }));
        QCOMPARE(s.dialogs.shown().first().buttons, QMessageBox::Ok);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!s.lendButton()->isEnabled());
        QVERIFY(!s.returnButton()->isEnabled());
    }

    void memberNotFound_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("no such member") << "99";
        QTest::newRow("only the start of a number") << "1";
    }
    void memberNotFound()
    {
        QFETCH(QString, number);
        LendingSetup s;
        s.enterMember(number);
        QCOMPARE(s.dialogs.texts(), QStringList({ LendingPage::memberNotFoundText() }));
        QVERIFY(s.member()->text().isEmpty());
        QVERIFY(s.member()->hasFocus());
        QVERIFY(!s.lendBox()->isEnabled());
    }

    void findButtonLooksTheMemberUp()
    {
        LendingSetup s;
        s.member()->setFocus();
        QTest::keyClicks(s.member(), "120");
        s.idle();
        QTest::mouseClick(s.get<QToolButton>("SpeedButton1"), Qt::LeftButton);
        s.idle();
        QVERIFY(s.member()->hasFocus()); // the speed button takes no focus
        QCOMPARE(s.text("DBText16"), QString("Işıl Er"));
        QVERIFY(s.dialogs.shown().isEmpty());
    }

    void memberNoteQuestion_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("shown");
        QTest::newRow("yes") << QMessageBox::Yes << 1;
        QTest::newRow("no") << QMessageBox::No << 0;
    }
    void memberNoteQuestion()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, shown);
        LendingSetup s;
        s.dialogs.answer(answer);
        s.enterMember("7");
        QCOMPARE(s.dialogs.texts(), QStringList({ LendingPage::memberNoteQuestion() }));
        QCOMPARE(s.dialogs.shown().first().icon, Dialogs::Icon::Information);
        QCOMPARE(s.dialogs.shown().first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(s.notesShown, shown);
        QCOMPARE(s.fixture.data().qUye().asInteger("UyeNo"), 7);
    }

    void noteOfAnotherMemberIsNotOffered()
    {
        LendingSetup s;
        // QUye stands on member 7, whose note exists; the member typed has none.
        QCOMPARE(s.fixture.data().qUye().asInteger("UyeNo"), 7);
        s.enterMember("12");
        QVERIFY(s.dialogs.shown().isEmpty());
        QCOMPARE(s.notesShown, 0);
    }

    void memberNumberMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "12a";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("beyond 32 bits") << "99999999999";
    }
    void memberNumberMustBeAWholeNumber()
    {
        QFETCH(QString, typed);
        LendingSetup s;
        s.enterMember(typed);
        QCOMPARE(s.dialogs.texts(), QStringList({ LendingPage::memberNumberRefusalText() }));
        QCOMPARE(s.dialogs.beeps(), 1);
        QVERIFY(s.member()->hasFocus());
        QCOMPARE(s.fixture.data().qUye().asInteger("UyeNo"), 7); // QUye did not move

        // Changed after the member was found, the number is refused before any question.
        s.dialogs.clear();
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        s.member()->setText(typed);
        s.idle();
        QVERIFY(s.lendButton()->isEnabled());
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.texts(), QStringList({ LendingPage::memberNumberRefusalText() }));
        QCOMPARE(s.fixture.count("Liste"), 4);
        QCOMPARE(s.fixture.count("Odunc"), 1);
    }

    void lendGoesToTheMemberTyped()
    {
        LendingSetup s;
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        s.fixture.data().qUye().first(); // another page moved QUye to member 7 meanwhile
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QVERIFY(s.dialogs.lastText().contains("\"Ayşe Kaya\""));
        QCOMPARE(s.loan().value("OgrenciNo").toInt(), 12);
        QCOMPARE(s.loan().value("OgrenciAdi").toString(), QString("Ayşe Kaya"));
    }

    void scannerEnterKeepsTheLookup()
    {
        LendingSetup s;
        s.member()->setFocus();
        QTest::keyClicks(s.member(), "12");
        QTest::keyClick(s.member(), Qt::Key_Return);
        s.idle();
        QVERIFY(s.lendBox()->hasFocus()); // Enter after the member number leads to the book
        QCOMPARE(s.text("DBText16"), QString("Ayşe Kaya"));

        QTest::keyClicks(s.lendBox(), "0001");
        QTest::keyClick(s.lendBox(), Qt::Key_Return);
        s.idle();
        QCOMPARE(s.lendBox()->cursorPosition(), 4);
        QVERIFY(s.lendButton()->isEnabled());
        QCOMPARE(s.text("lendNumberText"), QString("0001"));
        QVERIFY(s.dialogs.shown().isEmpty());
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.fixture.numbers("Odunc"), QStringList({ "0001", "0005" }));

        s.returnBox()->setFocus();
        QTest::keyClicks(s.returnBox(), "0005");
        QTest::keyClick(s.returnBox(), Qt::Key_Enter);
        s.idle();
        QVERIFY(s.returnButton()->isEnabled());
        QCOMPARE(s.text("returnNumberText"), QString("0005"));
    }

    void emptyMemberBoxClosesTheLend()
    {
        LendingSetup s;
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        QVERIFY(s.lendButton()->isEnabled());
        s.member()->clear();
        s.idle();
        QCOMPARE(s.lendBox()->cursorPosition(), 4); // the book box still holds its number
        QVERIFY(!s.lendButton()->isEnabled());
        QVERIFY(!s.lendBox()->isEnabled());
        QCOMPARE(s.text("DBText16"), QString());
        QCOMPARE(s.text("DBText20"), QString());
        QCOMPARE(s.text("lendTitleText"), QString("Ali'nin Kitabı"));
    }

    void clearButtonsEmptyTheBoxes()
    {
        LendingSetup s;
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        s.typeBook(s.returnBox(), "0005");
        QVERIFY(s.get<QToolButton>("SpeedButton2")->isEnabled());
        QVERIFY(s.get<QToolButton>("SpeedButton3")->isEnabled());
        QTest::mouseClick(s.get<QToolButton>("SpeedButton2"), Qt::LeftButton);
        QTest::mouseClick(s.get<QToolButton>("SpeedButton3"), Qt::LeftButton);
        s.idle();
        QVERIFY(s.lendBox()->text().isEmpty());
        QVERIFY(s.returnBox()->text().isEmpty());
        QVERIFY(!s.lendButton()->isEnabled());
        QVERIFY(!s.returnButton()->isEnabled());
        QCOMPARE(s.text("DBText13"), QString());
    }
};

QTEST_MAIN(TestLendingPage)
#include "test_lendingpage.moc"
