/*
 * Tests the keyboard and paste helpers. turkishCapital maps one letter to its Turkish capital.
 * typedCharacter extracts the single printable character of a key event. CapitalizeFilter
 * capitalises the letter that starts a word in a QLineEdit or QPlainTextEdit, and DigitsOnlyFilter
 * refuses non-digit keys and pastes. guardEditText with refuseUntypableCharacters refuses pastes
 * holding control characters. Keys are sent through the typeText and pressKey helpers, and
 * ScriptedDialogs records the beeps and message texts that refusals produce.
 */
#include "capitalizefilter.h"
#include "digitsonlyfilter.h"
#include "editguard.h"
#include "scripteddialogs.h"
#include "widgetfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace belvira;
using belvira::test::pressKey;
using belvira::test::typeText;

class TestInputFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void turkishCapital_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("capital");
        // The Turkish pairs: i gets the dotted capital İ, and dotless ı becomes plain I. A letter
        // outside the Turkish alphabet, such as â, a digit, a hyphen or a letter that is already
        // capital comes back unchanged.
        QTest::newRow("i gets its dot") << u"i"_qs << u"İ"_qs;
        QTest::newRow("dotless i") << u"ı"_qs << u"I"_qs;
        QTest::newRow("ç") << u"ç"_qs << u"Ç"_qs;
        QTest::newRow("ğ") << u"ğ"_qs << u"Ğ"_qs;
        QTest::newRow("ö") << u"ö"_qs << u"Ö"_qs;
        QTest::newRow("ş") << u"ş"_qs << u"Ş"_qs;
        QTest::newRow("ü") << u"ü"_qs << u"Ü"_qs;
        QTest::newRow("a") << u"a"_qs << u"A"_qs;
        QTest::newRow("z") << u"z"_qs << u"Z"_qs;
        QTest::newRow("capital stays") << u"K"_qs << u"K"_qs;
        QTest::newRow("digit") << u"7"_qs << u"7"_qs;
        QTest::newRow("other code page letter") << u"â"_qs << u"â"_qs;
        QTest::newRow("hyphen") << u"-"_qs << u"-"_qs;
    }
    void turkishCapital()
    {
        QFETCH(QString, letter);
        QFETCH(QString, capital);
        // Only the first QChar of the data row is passed to turkishCapital.
        QCOMPARE(QString(belvira::turkishCapital(letter.at(0))), capital);
    }

    void typedCharacter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        // A character is returned only when the text is one printable character without Ctrl, Meta
        // or Ctrl+Alt. The text decides, not the key code: key 0 with "ş" still counts. Backspace
        // and Tab text, empty text or two characters give a null QChar.
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << u"a"_qs << u"a"_qs;
        QTest::newRow("Turkish letter") << 0 << int(Qt::NoModifier) << u"ş"_qs << u"ş"_qs;
        QTest::newRow("shifted") << int(Qt::Key_A) << int(Qt::ShiftModifier) << u"A"_qs << u"A"_qs;
        QTest::newRow("Ctrl+Alt") << int(Qt::Key_At) << int(Qt::AltModifier | Qt::ControlModifier)
                                  << u"@"_qs << QString();
        QTest::newRow("Ctrl+letter")
            << int(Qt::Key_C) << int(Qt::ControlModifier) << u"c"_qs << QString();
        QTest::newRow("Meta+letter")
            << int(Qt::Key_C) << int(Qt::MetaModifier) << u"c"_qs << QString();
        QTest::newRow("Backspace")
            << int(Qt::Key_Backspace) << int(Qt::NoModifier) << u"\b"_qs << QString();
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << u"\t"_qs << QString();
        QTest::newRow("no text") << int(Qt::Key_Left) << int(Qt::NoModifier) << QString()
                                 << QString();
        QTest::newRow("two characters") << 0 << int(Qt::NoModifier) << u"ab"_qs << QString();
    }
    void typedCharacter()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        const QChar c = belvira::typedCharacter(&event);
        // A null QChar is turned into an empty QString so that both outcomes compare as strings.
        QCOMPARE(c.isNull() ? QString() : QString(c), typed);
    }

    void capitalizeLineEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // A capital comes at the start of the text and after a blank or a full stop, but not after
        // a hyphen or a digit: "1a b" becomes "1a B".
        QTest::newRow("first letter") << u"ali"_qs << u"Ali"_qs;
        QTest::newRow("dotless i and blank") << u"ış ı"_qs << u"Iş I"_qs;
        QTest::newRow("after a full stop") << u"a.b"_qs << u"A.B"_qs;
        QTest::newRow("not after a hyphen") << u"a-b"_qs << u"A-b"_qs;
        QTest::newRow("every word") << u"çalı kuşu öykü"_qs << u"Çalı Kuşu Öykü"_qs;
        QTest::newRow("i becomes dotted capital") << u"ilk iş"_qs << u"İlk İş"_qs;
        QTest::newRow("digit then letter") << u"1a b"_qs << u"1a B"_qs;
    }
    void capitalizeLineEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QLineEdit edit;
        CapitalizeFilter filter;
        edit.installEventFilter(&filter);
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        typeText(&edit, typed);
        QCOMPARE(edit.text(), expected);
        // The capital arrives as typing, so bound editors see it like any other key.
        QCOMPARE(edited.count(), typed.size());
        // The last textEdited signal carries the finished, capitalised text.
        QCOMPARE(edited.last().at(0).toString(), expected);
    }

    void capitalizeLooksAtTheCaret()
    {
        QLineEdit edit;
        CapitalizeFilter filter;
        edit.installEventFilter(&filter);
        edit.setText(u"xy z"_qs);
        // Typing "a" after the blank gives "xy Az". At position 1, after "x", the "b" stays
        // lowercase: "xby Az".
        edit.setCursorPosition(3); // right after the blank
        typeText(&edit, u"a"_qs);
        QCOMPARE(edit.text(), u"xy Az"_qs);

        edit.setCursorPosition(1); // inside a word
        typeText(&edit, u"b"_qs);
        QCOMPARE(edit.text(), u"xby Az"_qs);

        // A selection that starts the text is replaced by a capital.
        edit.setSelection(0, 2);
        typeText(&edit, u"ş"_qs);
        QCOMPARE(edit.text(), u"Şy Az"_qs);
    }

    void capitalizeLeavesShortcutsAlone()
    {
        QLineEdit edit;
        CapitalizeFilter filter;
        edit.installEventFilter(&filter);
        edit.setText(u"kitap"_qs);
        // Ctrl+A carries the control character 1 as its text, and the filter lets it act as
        // select-all. Home then Delete remove the "k", so navigation keys pass unchanged.
        pressKey(&edit, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier); // select all
        QCOMPARE(edit.selectedText(), u"kitap"_qs);
        pressKey(&edit, Qt::Key_Home);
        pressKey(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), u"itap"_qs);
    }

    void capitalizePlainTextEdit()
    {
        QPlainTextEdit memo;
        CapitalizeFilter filter;
        memo.installEventFilter(&filter);
        // In the memo, "veli" is capitalised after the blank and "ayşe" after the full stop.
        typeText(&memo, u"ali veli.ayşe"_qs);
        QCOMPARE(memo.toPlainText(), u"Ali Veli.Ayşe"_qs);
    }

    void digitsOnly_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("refused");
        // Every data row starts from "12", and a refused key leaves that text as it is.
        const QString start = u"12"_qs;
        QTest::newRow("digit") << int(Qt::Key_5) << u"5"_qs << 0 << u"125"_qs << false;
        QTest::newRow("letter") << int(Qt::Key_A) << u"a"_qs << 0 << start << true;
        QTest::newRow("Turkish letter") << int(Qt::Key_unknown) << u"ş"_qs << 0 << start << true;
        QTest::newRow("blank") << int(Qt::Key_Space) << u" "_qs << 0 << start << true;
        QTest::newRow("minus") << int(Qt::Key_Minus) << u"-"_qs << 0 << start << true;
        // Editing and navigation keys pass untouched: Backspace removes the "2" to leave "1",
        // while Enter, Escape, arrows, Delete, Tab and a Ctrl shortcut leave "12".
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << u"\b"_qs << 0 << u"1"_qs << false;
        QTest::newRow("enter") << int(Qt::Key_Return) << u"\r"_qs << 0 << start << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << u"\x1b"_qs << 0 << start << false;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << QString() << 0 << start << false;
        QTest::newRow("delete") << int(Qt::Key_Delete) << QString() << 0 << start << false;
        QTest::newRow("tab") << int(Qt::Key_Tab) << u"\t"_qs << 0 << start << false;
        QTest::newRow("ctrl shortcut")
            << int(Qt::Key_A) << QString(QChar(1)) << int(Qt::ControlModifier) << start << false;
    }
    void digitsOnly()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        QFETCH(bool, refused);

        test::ScriptedDialogs dialogs;
        QLineEdit edit;
        DigitsOnlyFilter filter;
        edit.installEventFilter(&filter);
        edit.setText(u"12"_qs);
        pressKey(&edit, key, text, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(edit.text(), expected);
        QCOMPARE(dialogs.beeps(), refused ? 1 : 0);
        // Each refused key beeps once and shows the one digits-only message.
        QCOMPARE(dialogs.texts(),
            refused ? QStringList { u"Bu alana sadece rakam girebilirsiniz !"_qs } : QStringList());
    }

    void digitsOnlyBoxRefusesPastes_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message"); // empty: taken without a word
        // The expected messages come from the filter's own functions.
        const QString digitsOnly = DigitsOnlyFilter::refusalText();
        const QString tooLarge = DigitsOnlyFilter::tooLargeText();
        QTest::newRow("digits") << u"34"_qs << u"1234"_qs << QString();
        QTest::newRow("letters") << u"ab"_qs << u"12"_qs << digitsOnly;
        QTest::newRow("NUL") << QString(QChar(0)) << u"12"_qs << digitsOnly;
        QTest::newRow("minus") << u"-3"_qs << u"12"_qs << digitsOnly;
        // "12" plus "47483647" gives 1247483647, below 2147483647, so the paste is taken. "12"
        // plus "999999999" would pass that bound, so the too-large message is shown and "12"
        // stays.
        QTest::newRow("largest number") << u"47483647"_qs << u"1247483647"_qs << QString();
        QTest::newRow("too large") << u"999999999"_qs << u"12"_qs << tooLarge;
    }
    void digitsOnlyBoxRefusesPastes()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        test::ScriptedDialogs dialogs;
        QLineEdit edit;
        // Installed through DigitsOnlyFilter::install, the filter also acts on a Ctrl+V paste, not
        // only on keys.
        DigitsOnlyFilter::install(&edit);
        edit.setText(u"12"_qs);
        QGuiApplication::clipboard()->setText(pasted);
        // The character 22 is the control code that Ctrl+V produces. processEvents lets any queued
        // handling finish before the text is checked.
        pressKey(&edit, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(edit.text(), expected);
        QCOMPARE(dialogs.beeps(), message.isEmpty() ? 0 : 1);
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList { message });
        // Keys are still filtered as before.
        typeText(&edit, u"x"_qs);
        QCOMPARE(edit.text(), expected);
    }

    void untypableCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        // A paste of letters, digits and blanks is taken as it is. A NUL or a tab anywhere refuses
        // the whole paste: the edit stays empty, one beep sounds and no message appears.
        QTest::newRow("inventory number") << u"0042"_qs << u"0042"_qs;
        QTest::newRow("letters and blanks are typable") << u"A 1"_qs << u"A 1"_qs;
        QTest::newRow("NUL") << u"00"_qs + QChar(0) + u"42"_qs << QString();
        QTest::newRow("tab") << u"00\t42"_qs << QString();
    }
    void untypableCharactersAreRefused()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        test::ScriptedDialogs dialogs;
        QLineEdit edit;
        guardEditText(&edit, refuseUntypableCharacters);
        QGuiApplication::clipboard()->setText(pasted);
        edit.paste();
        QCoreApplication::processEvents();
        QCOMPARE(edit.text(), expected);
        QCOMPARE(dialogs.beeps(), expected.isEmpty() ? 1 : 0);
        QVERIFY(dialogs.texts().isEmpty());
    }
};

QTEST_MAIN(TestInputFilters)
#include "test_inputfilters.moc"
