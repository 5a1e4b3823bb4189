/*
 * Tests the lending page end to end through LendingSetup. A member number typed in the member box
 * enables the lend box. A book number is looked up once the caret sits after its fourth character,
 * which fills the book fields and enables the lend or return button. A click answered Yes then
 * writes the loan or return into the fixture's Liste, Odunc and OkumaSayisi tables. Each test
 * builds a fresh LendingSetup, drives widgets with QTest key and mouse events, and calls idle()
 * before checking enabled states. Dialog answers are scripted through s.dialogs before the click
 * that asks the question.
 */
#include "dataset.h"
#include "lendingsetup.h"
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

using test::LendingSetup;

// Each private slot is one Qt Test case. A slot ending in _data supplies rows, and the slot of the
// same name runs once for each row.
class TestLendingPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh page with no member typed has the lend box disabled and painted in the page's Button
    // colour. All three speed buttons and both action buttons are disabled, Label26 shows the
    // fixture's today and the due date label shows "...".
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

    // Lends book 0001 to member 12 and returns it. The lend moves the book from Liste to Odunc,
    // and the return moves it back to Liste and adds one OkumaSayisi row. After each action the
    // boxes are emptied and the buttons disabled again.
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

        // The answer must be scripted before the click, because the question is shown during the
        // click.
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        // The question doubles the apostrophe of the title inside single quotes and puts the
        // member name in double quotes, while lendTitleText shows the title with a single
        // apostrophe.
        QCOMPARE(s.dialogs.lastText(),
            QString("'Ali''nin Kitabı' adlı kitap \"Ayşe Kaya\" adlı üyeye verilecek. "
                    "\r\r Onaylıyor musunuz?"));
        QCOMPARE(s.dialogs.shown().last().icon, Dialogs::Icon::Warning);
        QCOMPARE(s.fixture.numbers("Liste"), QStringList({ "0002", "1234", "12340" }));
        QSqlQuery loan = s.loan();
        QVERIFY(loan.isValid());
        QCOMPARE(loan.value("OgrenciNo").toInt(), 12);
        QCOMPARE(loan.value("OgrenciAdi").toString(), QString("Ayşe Kaya"));
        // ATarih is today and VTarih is today plus 15 days, the same due date as the 15-day row of
        // dueDateFollowsTheLoanPeriod.
        QCOMPARE(loan.value("ATarih").toString(), QString("2026-03-01"));
        QCOMPARE(loan.value("VTarih").toString(), QString("2026-03-16"));
        QCOMPARE(loan.value("KitapAdi").toString(), QString("Ali'nin Kitabı"));
        // A lend empties the member box as well as the book box, so the next lend needs the member
        // typed again.
        QVERIFY(s.lendBox()->text().isEmpty());
        QVERIFY(s.member()->text().isEmpty());
        s.idle();
        QVERIFY(!s.lendButton()->isEnabled());
        QCOMPARE(s.text("lendTitleText"), QString());
        QCOMPARE(s.text("Label27"), QString("..."));

        // A book typed in the return box is looked up among the loans, so DBText13 and DBText14
        // show the borrower's name and number taken from the loan.
        s.typeBook(s.returnBox(), "0001");
        QCOMPARE(s.text("returnTitleText"), QString("Ali'nin Kitabı"));
        QCOMPARE(s.text("DBText13"), QString("Ayşe Kaya"));
        QCOMPARE(s.text("DBText14"), QString("12"));
        QVERIFY(s.returnButton()->isEnabled());
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.returnButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Ali''nin Kitabı' adlı kitap iade edilecek. Onaylıyor musunuz?"));
        // Only the fixture's own loan of 0005 is left in Odunc, and 0001 is back in Liste with its
        // title.
        QCOMPARE(s.fixture.numbers("Odunc"), QStringList({ "0005" }));
        QCOMPARE(
            s.fixture.stored("Liste", "0001", "KitapAdi").toString(), QString("Ali'nin Kitabı"));
        // The return adds exactly one reading row, holding the member number and today's date.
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

    // A No answer shows no further message, keeps the typed book number, and leaves Liste and
    // Odunc as the fixture made them. A No on a return leaves OkumaSayisi empty.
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

        // 0005 is the book the fixture already holds on loan, so the return box finds it without a
        // lend first.
        s.typeBook(s.returnBox(), "0005");
        s.dialogs.answer(QMessageBox::No);
        QTest::mouseClick(s.returnButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
            QString("'Kuyucaklı Yusuf' adlı kitap iade edilecek. Onaylıyor musunuz?"));
        QCOMPARE(s.fixture.numbers("Odunc"), QStringList({ "0005" }));
        QCOMPARE(s.fixture.count("OkumaSayisi"), 0);
    }

    // Rows name the three line edits by object name: Edit2 is the lend box, Edit5 the return box
    // and Edit3 the member box.
    void pastedControlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("lend") << "Edit2";
        QTest::newRow("return") << "Edit5";
        QTest::newRow("member") << "Edit3";
    }
    // Pasting text that holds a NUL character beeps once and leaves no NUL in the edit. A second
    // paste of plain digits over a full selection still replaces the text.
    void pastedControlCharactersAreRefused()
    {
        QFETCH(QString, box);
        LendingSetup s;
        // The lend box is disabled while the member box is empty (see initialState), so a member
        // number is set first.
        s.member()->setText("7");
        s.idle();
        auto *edit = s.get<QLineEdit>(box.toLatin1());
        edit->setFocus();
        // The clipboard holds "12", a NUL character and "34".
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

    // Rows set query1's sort, which decides which of 1234 and 12340 the prefix "1234" finds. In
    // inventory order 1234 comes first. With "DemirbasNo DESC" 12340 comes first, so the lookup
    // takes the first row, in query1's order, that starts with the typed digits.
    void lookupAtTheFourthCharacter_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("found");
        QTest::newRow("inventory order") << ""
                                         << "1234";
        QTest::newRow("descending order") << "DemirbasNo DESC"
                                          << "12340";
    }
    // Three digits leave query1 where it is. The fourth moves it and fills lendNumberText. A fifth
    // digit clears the book fields and disables the lend button without any message. Moving the
    // caret back to the fourth position enables the button again, so the lookup follows the caret
    // position rather than the text length.
    void lookupAtTheFourthCharacter()
    {
        QFETCH(QString, sort);
        QFETCH(QString, found);
        LendingSetup s;
        Dataset &query1 = s.fixture.data().query1();
        // An empty sort row keeps query1's own order.
        if (!sort.isEmpty())
            query1.setSort(sort);
        s.enterMember("12");
        // The spy is set up after the member lookup, so it counts only the moves caused by book
        // digits.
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

    // Rows give the loan period in days, the due date Label27 shows (dd.MM.yyyy) and the VTarih
    // stored in the loan (yyyy-MM-dd).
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
    // The period is set before the book is typed, since Label27 already shows the due date after
    // the lookup. The stored VTarih must agree with that label.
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

    // With no loan period, the book lookup beeps, shows the refusal and leaves Label27 at "...". A
    // lend click then shows only the refusal, with no question, and Liste keeps all 4 rows. Once
    // the period is set, the same click lends without the book being retyped, so the period is
    // read again when the button is clicked.
    void emptyLoanPeriodIsRefused()
    {
        LendingSetup s;
        s.period.reset(); // the settings field is empty
        s.enterMember("12");
        s.typeBook(s.lendBox(), "0001");
        QCOMPARE(s.dialogs.beeps(), 1);
        QCOMPARE(s.dialogs.lastText(), LendingPage::loanPeriodRefusalText());
        QCOMPARE(s.text("Label27"), QString("..."));

        // The earlier messages are cleared so that texts() holds only what the click shows.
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

    // Rows pair each book box with its refusal: Edit2 looks in the shelf list and Edit5 among the
    // loans.
    void bookNotFound_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("shelf") << "Edit2" << LendingPage::bookNotFoundText();
        QTest::newRow("loans") << "Edit5" << LendingPage::loanNotFoundText();
    }
    // An unknown number 9999 shows one message with only an OK button, empties the box and leaves
    // both action buttons disabled.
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

    // The row "1" shows that the member lookup needs the whole number: member 12 exists, yet the
    // prefix is refused, unlike the book lookup.
    void memberNotFound_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("no such member") << "99";
        QTest::newRow("only the start of a number") << "1";
    }
    // A refused member number empties the member box and keeps focus there, so the lend box stays
    // disabled.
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

    // SpeedButton1 runs the member lookup on what is typed, here 120, without moving focus out of
    // the member box and without any message.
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

    // Rows pair the answer to the note question with the number of times the note should be shown.
    void memberNoteQuestion_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("shown");
        QTest::newRow("yes") << QMessageBox::Yes << 1;
        QTest::newRow("no") << QMessageBox::No << 0;
    }
    // Member 7 has a note, so entering it asks an Information question with Yes and No buttons.
    // Only Yes shows the note, and QUye ends on member 7 either way.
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

    // The note question depends on the member typed, not on QUye's current row.
    void noteOfAnotherMemberIsNotOffered()
    {
        LendingSetup s;
        // QUye stands on member 7, whose note exists; the member typed has none.
        QCOMPARE(s.fixture.data().qUye().asInteger("UyeNo"), 7);
        s.enterMember("12");
        QVERIFY(s.dialogs.shown().isEmpty());
        QCOMPARE(s.notesShown, 0);
    }

    // Rows hold texts that are not whole numbers in the 32-bit int range: letters, a fraction and
    // an 11-digit number.
    void memberNumberMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "12a";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("beyond 32 bits") << "99999999999";
    }
    // A bad number shows the refusal with one beep, keeps focus in the member box and leaves QUye
    // where it was.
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
        // The text is set directly without a lookup, so the lend button stays enabled, and the
        // click must refuse the number before asking anything; Liste keeps 4 rows and Odunc 1.
        s.member()->setText(typed);
        s.idle();
        QVERIFY(s.lendButton()->isEnabled());
        QTest::mouseClick(s.lendButton(), Qt::LeftButton);
        QCOMPARE(s.dialogs.texts(), QStringList({ LendingPage::memberNumberRefusalText() }));
        QCOMPARE(s.fixture.count("Liste"), 4);
        QCOMPARE(s.fixture.count("Odunc"), 1);
    }

    // The question and the Odunc row both name member 12 after QUye has moved to 7, so the lend
    // does not take the member from QUye's current row.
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

    // A scanner ends each number with Enter. Enter after the member number moves focus to the lend
    // box. Enter after a book number keeps the caret at 4 with the lookup in place and asks
    // nothing. Key_Enter in the return box likewise leaves the loan found and the return button
    // enabled.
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

    // Emptying the member box disables the lend box and lend button and clears the member fields.
    // The book number and title stay as they were.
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

    // SpeedButton2 empties the lend box and SpeedButton3 the return box. Both buttons are enabled
    // once their box holds a number, and clicking them disables the action buttons and clears the
    // borrower name from DBText13.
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

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need and runs every slot.
QTEST_MAIN(TestLendingPage)
#include "test_lendingpage.moc"
