/*
 * Tests the data-aware controls DBEdit, DBText and DBMemo, which setField binds to one field of a
 * fixture Dataset, under the Turkish locale. The controls show the current row, follow navigation,
 * outside edits, cancel and close, and write typed text into the row. The first key moves the
 * dataset into Edit, or into Insert when the list is empty. Escape puts back the row's value. An
 * integer field filters keys, and any value the dataset refuses, typed or pasted, beeps and leaves
 * the control showing exactly what the row holds. ScriptedDialogs counts the beeps and collects
 * message texts.
 */
#include "capitalizefilter.h"
#include "dbedit.h"
#include "dbmemo.h"
#include "dbtext.h"
#include "fieldtext.h"
#include "scripteddialogs.h"
#include "widgetfixture.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>

using namespace belvira;
using belvira::test::pressKey;
using belvira::test::typeText;

class TestDbControls : public QObject
{
    Q_OBJECT

private:
    // A fresh fixture per test function, and per data row, because init and cleanup run around
    // each one. Every test therefore starts from newly filled rows.
    std::unique_ptr<test::WidgetFixture> m_fixture;

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init() { m_fixture = std::make_unique<test::WidgetFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void showTheCurrentRow()
    {
        Dataset &items = m_fixture->openWith(3);
        DBEdit name;
        name.setField(&items, u"Ad"_qs);
        DBText date;
        date.setField(&items, u"Tarih"_qs);
        DBMemo note;
        note.setField(&items, u"Notlar"_qs);
        DBEdit number;
        number.setField(&items, u"Sayi"_qs);

        QCOMPARE(name.text(), u"Öğe 1"_qs);
        QCOMPARE(date.text(), u"01.03.2024"_qs);
        QCOMPARE(note.toPlainText(), u"Not 1"_qs);
        QCOMPARE(number.text(), u"1"_qs);
        // The text column's size, 10, becomes the edit's maxLength. The integer column gives none,
        // so the edit keeps the QLineEdit default of 32767.
        QCOMPARE(name.maxLength(), 10); // the column's size
        QCOMPARE(number.maxLength(), 32767);

        // Moving the dataset updates all three bound controls without any call on the controls.
        items.last();
        QCOMPARE(name.text(), u"Öğe 3"_qs);
        QCOMPARE(date.text(), u"03.03.2024"_qs);
        QCOMPARE(note.toPlainText(), u"Not 3"_qs);

        // A change made elsewhere shows at once.
        items.setValue(u"Ad"_qs, u"Başka"_qs);
        QCOMPARE(name.text(), u"Başka"_qs);
        items.cancel();
        QCOMPARE(name.text(), u"Öğe 3"_qs);

        items.close();
        QCOMPARE(name.text(), QString());
        QCOMPARE(date.text(), QString());
        QCOMPARE(note.toPlainText(), QString());
    }

    void typingEditsTheRow()
    {
        Dataset &items = m_fixture->openWith(2);
        DBEdit name;
        name.setField(&items, u"Ad"_qs);
        // With the caret at the end, the typed "x" is appended ("Öğe 1" becomes "Öğe 1x"), and the
        // keystroke puts the dataset into Edit.
        name.setCursorPosition(name.text().size());
        typeText(&name, u"x"_qs);
        QCOMPARE(items.state(), Dataset::State::Edit);
        QCOMPARE(items.asString(u"Ad"_qs), u"Öğe 1x"_qs);
        items.post();
        QCOMPARE(m_fixture->connection().scalar(u"SELECT Ad FROM Ogeler WHERE Sayi = 1"_qs),
            QVariant(u"Öğe 1x"_qs));
    }

    void capitalisedTypingReachesTheRow()
    {
        Dataset &items = m_fixture->openWith(1);
        DBEdit name;
        // The filter's capitals arrive as typed text, so the bound edit writes them to the row.
        // Dotless ı becomes I, and the letter after the blank is capitalised.
        CapitalizeFilter capitalize;
        name.installEventFilter(&capitalize);
        name.setField(&items, u"Ad"_qs);
        name.clear();
        typeText(&name, u"ışık ev"_qs);
        QCOMPARE(name.text(), u"Işık Ev"_qs);
        QCOMPARE(items.asString(u"Ad"_qs), u"Işık Ev"_qs);
    }

    void escapePutsBackTheRowsValue()
    {
        Dataset &items = m_fixture->openWith(2);
        DBEdit name;
        name.setField(&items, u"Ad"_qs);
        name.setCursorPosition(name.text().size());
        typeText(&name, u"abc"_qs);
        QCOMPARE(items.asString(u"Ad"_qs), u"Öğe 1abc"_qs);

        // Escape restores the stored "Öğe 1", selects all of it and resets the dataset's value, so
        // the later post stores the original text.
        pressKey(&name, Qt::Key_Escape, u"\x1b"_qs);
        QCOMPARE(name.text(), u"Öğe 1"_qs);
        QCOMPARE(name.selectedText(), u"Öğe 1"_qs);
        QCOMPARE(items.asString(u"Ad"_qs), u"Öğe 1"_qs);
        items.post();
        QCOMPARE(m_fixture->connection().scalar(u"SELECT Ad FROM Ogeler WHERE Sayi = 1"_qs),
            QVariant(u"Öğe 1"_qs));
    }

    void escapeInTheMemo()
    {
        Dataset &items = m_fixture->openWith(1);
        DBMemo note;
        note.setField(&items, u"Notlar"_qs);
        // The caret is moved to the end so that " ek" is appended. Escape then restores and
        // selects the memo's text just as it does in the edit.
        note.moveCursor(QTextCursor::End);
        typeText(&note, u" ek"_qs);
        QCOMPARE(items.asString(u"Notlar"_qs), u"Not 1 ek"_qs);
        pressKey(&note, Qt::Key_Escape, u"\x1b"_qs);
        QCOMPARE(note.toPlainText(), u"Not 1"_qs);
        QCOMPARE(note.textCursor().selectedText(), u"Not 1"_qs);
        QCOMPARE(items.asString(u"Notlar"_qs), u"Not 1"_qs);
    }

    void readOnlyMemoWritesNothing()
    {
        Dataset &items = m_fixture->openWith(1);
        DBMemo note;
        // Read-only is set before binding. Typing then changes nothing, and the dataset stays in
        // Browse with no edit begun.
        note.setReadOnly(true);
        note.setField(&items, u"Notlar"_qs);
        typeText(&note, u"x"_qs);
        QCOMPARE(note.toPlainText(), u"Not 1"_qs);
        QCOMPARE(items.state(), Dataset::State::Browse);
    }

    void integerFieldKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        // An integer field takes digits and a leading plus but refuses minus, so a negative value
        // cannot be typed. Each refused character beeps once: "1 ,2" refuses the blank and the
        // comma (2 beeps) and shows "12".
        QTest::newRow("digits") << u"42"_qs << u"42"_qs << 0;
        QTest::newRow("signs") << u"+7"_qs << u"+7"_qs << 0;
        QTest::newRow("minus refused") << u"-3"_qs << u"3"_qs << 1;
        QTest::newRow("letter refused") << u"4a2"_qs << u"42"_qs << 1;
        QTest::newRow("blank and comma refused") << u"1 ,2"_qs << u"12"_qs << 2;
        QTest::newRow("Turkish letter refused") << u"ş5"_qs << u"5"_qs << 1;
    }
    void integerFieldKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        Dataset &items = m_fixture->openWith(1);
        DBEdit number;
        number.setField(&items, u"Sayi"_qs);
        number.clear();
        test::ScriptedDialogs dialogs;
        typeText(&number, typed);
        QCOMPARE(number.text(), shown);
        QCOMPARE(dialogs.beeps(), beeps);
        // The row's value follows the shown text, so "+7" is stored as 7 and the shown "3" as 3.
        QCOMPARE(items.value(u"Sayi"_qs).toInt(), shown.toInt());
    }

    void textFieldTakesAnyKey()
    {
        Dataset &items = m_fixture->openWith(1);
        DBEdit name;
        name.setField(&items, u"Ad"_qs);
        name.clear();
        test::ScriptedDialogs dialogs;
        typeText(&name, u"a-1 ş"_qs);
        QCOMPARE(name.text(), u"a-1 ş"_qs);
        QCOMPARE(dialogs.beeps(), 0);
    }

    void loneSignWaitsForDigits()
    {
        Dataset &items = m_fixture->openWith(1);
        DBEdit number;
        number.setField(&items, u"Sayi"_qs);
        number.clear();
        test::ScriptedDialogs dialogs;
        // A lone "+" is not yet a number, so it is neither refused nor stored. Once "8" follows,
        // the row holds 8.
        typeText(&number, u"+"_qs);
        QCOMPARE(dialogs.beeps(), 0);
        QCOMPARE(number.text(), u"+"_qs);
        typeText(&number, u"8"_qs);
        QCOMPARE(items.value(u"Sayi"_qs).toInt(), 8);
        QCOMPARE(dialogs.beeps(), 0);
        // The typed form stays while typing; a post shows the row's own form.
        QCOMPARE(number.text(), u"+8"_qs);
        items.post();
        QCOMPARE(number.text(), u"8"_qs);

        // A sign left alone never became a number: leaving the field says so and shows
        // what the row holds.
        number.selectAll();
        typeText(&number, u"+"_qs);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&number, &focusOut);
        QCOMPARE(dialogs.beeps(), 1);
        QCOMPARE(number.text(), u"8"_qs);
        QCOMPARE(items.value(u"Sayi"_qs).toInt(), 8);
    }

    void refusedValueBeepsAndPutsBackTheText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        // Each typed string is one character too many: 11 letters for a 10-character column.
        // "3000000000" passes 2147483647 only at its last digit, so 300000000 is kept.
        // "12345678901" keeps 1234567890, which still fits.
        QTest::newRow("longer than the column")
            << u"Ad"_qs << u"abcdefghijk"_qs << QVariant(u"abcdefghij"_qs);
        QTest::newRow("beyond 32 bits") << u"Sayi"_qs << u"3000000000"_qs << QVariant(300000000);
        QTest::newRow("eleven digits") << u"Sayi"_qs << u"12345678901"_qs << QVariant(1234567890);
    }
    void refusedValueBeepsAndPutsBackTheText()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        Dataset &items = m_fixture->openWith(1);
        DBEdit edit;
        // With a limit of 20, the edit's own length never cuts the text, so any refusal comes from
        // the dataset.
        edit.setCharLimit(20); // more than the column takes, so the dataset is what refuses
        edit.setField(&items, field);
        edit.clear();
        test::ScriptedDialogs dialogs;
        typeText(&edit, typed);
        QCOMPARE(dialogs.beeps(), 1); // the last character only
        // The edit shows exactly what the row holds, and a post stores just that.
        QCOMPARE(edit.text(), stored.toString());
        QCOMPARE(items.value(field), stored);
        // The refusal is only a beep: no message text is shown.
        QVERIFY(dialogs.texts().isEmpty());
        items.post();
        QCOMPARE(m_fixture->connection().scalar(u"SELECT %1 FROM Ogeler"_qs.arg(field)), stored);
    }

    void pastedTextIsWhatTheRowHolds_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        // A Ctrl+V paste into an empty list is taken or refused whole. Letters, 99999999999 (past
        // the 32-bit range), a negative number, a non-date or an embedded NUL each give one beep
        // and leave the control empty. Overlong text is cut to the 10-character column without a
        // beep.
        QTest::newRow("number") << u"Sayi"_qs << u"123"_qs << u"123"_qs << 0;
        QTest::newRow("letters into a number") << u"Sayi"_qs << u"abc"_qs << QString() << 1;
        QTest::newRow("number too large") << u"Sayi"_qs << u"99999999999"_qs << QString() << 1;
        QTest::newRow("negative number") << u"Sayi"_qs << u"-5"_qs << QString() << 1;
        QTest::newRow("letters into a date") << u"Tarih"_qs << u"dün"_qs << QString() << 1;
        QTest::newRow("NUL into text")
            << u"Ad"_qs << u"ab"_qs + QChar(0) + u"c"_qs << QString() << 1;
        QTest::newRow("text cut at the column")
            << u"Ad"_qs << u"abcdefghijkl"_qs << u"abcdefghij"_qs << 0;
        // The emoji would need the 10th and 11th place: it is left out whole, not halved.
        QTest::newRow("emoji across the limit")
            << u"Ad"_qs << u"abcdefghi\U0001F600"_qs << u"abcdefghi"_qs << 0;
        // The emoji is a surrogate pair taking two UTF-16 places, so 8 letters plus 2 fill the
        // limit of 10 exactly and it is kept.
        QTest::newRow("emoji within the limit")
            << u"Ad"_qs << u"abcdefgh\U0001F600"_qs << u"abcdefgh\U0001F600"_qs << 0;
    }
    void pastedTextIsWhatTheRowHolds()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        Dataset &items = m_fixture->openWith(0);
        DBEdit edit;
        edit.setField(&items, field);
        test::ScriptedDialogs dialogs;
        QGuiApplication::clipboard()->setText(pasted);
        pressKey(&edit, Qt::Key_V, QString(), Qt::ControlModifier);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(dialogs.beeps(), beeps);
        // Formatting the row's own value gives the same text as the edit, so the edit shows
        // exactly what the row holds.
        QCOMPARE(
            fieldDisplayText(items.field(items.fieldIndex(field)).type, items.value(field)), shown);
        // Post only when the paste changed the row. After a refusal the table stays empty, the
        // scalar is null, and its string form is the expected empty string.
        if (items.isModified())
            items.post();
        const QVariant stored
            = m_fixture->connection().scalar(u"SELECT %1 FROM Ogeler"_qs.arg(field));
        QCOMPARE(stored.toString(), shown);
        if (!shown.isEmpty())
            QCOMPARE(stored.toString().toUtf8(), shown.toUtf8()); // no half character stored
    }

    void charLimitWinsOverTheFieldSize()
    {
        Dataset &items = m_fixture->openWith(1);
        DBEdit name;
        // A character limit below the column size (4 against 10) becomes maxLength, so the fifth
        // typed character is dropped.
        name.setCharLimit(4);
        name.setField(&items, u"Ad"_qs);
        QCOMPARE(name.maxLength(), 4);
        name.clear();
        typeText(&name, u"12345"_qs);
        QCOMPARE(name.text(), u"1234"_qs);
        QCOMPARE(items.asString(u"Ad"_qs), u"1234"_qs);
    }

    void typingIntoAnEmptyListAppends()
    {
        Dataset &items = m_fixture->openWith(0);
        DBEdit name;
        name.setField(&items, u"Ad"_qs);
        // Typing into an empty dataset starts Insert, so the first keystroke appends a row, and
        // the post inserts "İlk".
        typeText(&name, u"İlk"_qs);
        QCOMPARE(items.state(), Dataset::State::Insert);
        items.post();
        QCOMPARE(m_fixture->connection().scalar(u"SELECT Ad FROM Ogeler"_qs), QVariant(u"İlk"_qs));
    }
};

QTEST_MAIN(TestDbControls)
#include "test_dbcontrols.moc"
