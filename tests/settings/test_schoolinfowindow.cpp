/*
 * Tests the school and class information window through its four line edits, Edit1 to Edit4. It
 * checks the texts the window starts with and the word-start capitals applied as keys arrive. It
 * checks that characters the settings file's code page cannot hold are refused, and that the
 * accessors read back what the edits show. It also covers closing by the button and copying the
 * four values into and out of a LocalSettings. Each test builds its own window, and typing goes
 * through synthesized key events so the edits' own input handling runs. The refusal test installs
 * ScriptedDialogs, so the refusal message is recorded instead of waiting for a user.
 */
#include "cp1254validator.h"
#include "localsettings.h"
#include "schoolinfowindow.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace belvira;

namespace {
// Sends one press and one release per UTF-16 unit, with the upper-cased code point as the key and
// the unit itself as the event text, so a widget reading either one sees what a keyboard would
// send; for example 'ş' goes as key 'Ş' with text "ş". A character outside the basic plane would
// arrive as two separate surrogate halves, which is why the emoji row below sends its own event.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
} // namespace

class TestSchoolInfoWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithItsInitialTexts()
    {
        SchoolInfoWindow window;
        // Every lookup in these tests goes by object name, so the window and edit names are part
        // of what is tested.
        QCOMPARE(window.objectName(), u"TForm3"_qs);
        QCOMPARE(window.windowTitle(), u"Okul / Sınıf Bilgileri"_qs);
        auto *tabs = window.findChild<QTabWidget *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), u"  Okul Bilgileri  "_qs);
        QCOMPARE(
            window.findChild<QLineEdit *>(u"Edit2"_qs)->text(), u"Yeşilvadi İlköğretim Okulu"_qs);
        QCOMPARE(window.findChild<QLineEdit *>(u"Edit1"_qs)->text(), u"8 / B"_qs);
        QCOMPARE(window.findChild<QLineEdit *>(u"Edit3"_qs)->text(), u"Selin ORMANCI"_qs);
        // The librarian edit is the only one that starts empty.
        QCOMPARE(window.findChild<QLineEdit *>(u"Edit4"_qs)->text(), QString());
        QCOMPARE(window.schoolName(), u"Yeşilvadi İlköğretim Okulu"_qs);
        QCOMPARE(window.className(), u"8 / B"_qs);
        QCOMPARE(window.principal(), u"Selin ORMANCI"_qs);
        QCOMPARE(window.librarian(), QString());
    }

    void everyFieldCapitalisesWordStarts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The school row expects capitals after full stops as well as after blanks, with Turkish
        // casing: "i.ö.o." becomes "İ.Ö.O.", the dotless-capital rule turning 'i' into 'İ' rather
        // than 'I'.
        QTest::newRow("school") << u"Edit2"_qs << u"atatürk i.ö.o."_qs << u"Atatürk İ.Ö.O."_qs;
        QTest::newRow("class") << u"Edit1"_qs << u"8 / b"_qs << u"8 / B"_qs;
        QTest::newRow("head teacher") << u"Edit3"_qs << u"ali veli"_qs << u"Ali Veli"_qs;
        QTest::newRow("librarian") << u"Edit4"_qs << u"ışık çelik"_qs << u"Işık Çelik"_qs;
    }
    void everyFieldCapitalisesWordStarts()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        SchoolInfoWindow window;
        window.show();
        auto *edit = window.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        // Clearing first removes the initial text, so the comparison sees only what was typed.
        edit->clear();
        typeText(edit, typed);
        QCOMPARE(edit->text(), expected);
    }

    void textTheSettingsFileCannotHoldIsRefusedWhereTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("refused");
        // The emoji row types it as a single key event, while the others insert as a paste would.
        // The Arabic row expects only the first character, 'ص', to be named in the refusal. The
        // NUL row expects the refusal to name the invisible character as "NUL".
        QTest::newRow("emoji typed") << u"Edit2"_qs << u"📚"_qs << false << u"📚"_qs;
        QTest::newRow("Arabic pasted") << u"Edit1"_qs << u"صف"_qs << true << u"ص"_qs;
        QTest::newRow("NUL pasted") << u"Edit3"_qs << QString(QChar(0)) << true << u"NUL"_qs;
    }
    void textTheSettingsFileCannotHoldIsRefusedWhereTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(QString, refused);
        test::ScriptedDialogs dialogs;
        SchoolInfoWindow window;
        window.show();
        auto *edit = window.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        const QString before = edit->text();
        // Moving the cursor to the end without selecting makes the attempt an append, so an
        // unchanged text proves nothing went in.
        edit->end(false);
        if (pasted) {
            edit->insert(text);
        } else {
            // Key 0 with the whole string as text carries both surrogate halves in one event, as
            // an input method would, which typeText's per-unit loop cannot do.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
            QApplication::sendEvent(edit, &press);
        }
        QCOMPARE(edit->text(), before);
        // QTRY_COMPARE polls for a while, so the refusal dialog may appear after the event or
        // insert call has returned.
        QTRY_COMPARE(dialogs.shown().size(), 1);
        // The expected wording comes from the validator itself, so the test does not copy the
        // message text.
        QCOMPARE(dialogs.lastText(), Cp1254Validator::refusalText(refused));
        // Turkish letters still go in.
        edit->insert(u" Şığ"_qs);
        // After a refusal the same edit still accepts code page 1254 letters, so one refusal does
        // not lock the field.
        QCOMPARE(edit->text(), before + u" Şığ"_qs);
    }

    void whatIsTypedIsWhatOthersRead()
    {
        SchoolInfoWindow window;
        window.show();
        auto *school = window.findChild<QLineEdit *>(u"Edit2"_qs);
        school->clear();
        typeText(school, u"cumhuriyet ortaokulu"_qs);
        QCOMPARE(window.schoolName(), u"Cumhuriyet Ortaokulu"_qs);
        window.findChild<QLineEdit *>(u"Edit1"_qs)->clear();
        // A cleared edit reads back as an empty string, not as its initial text.
        QCOMPARE(window.className(), QString());
    }

    void kapatClosesAndKeepsTheValues()
    {
        SchoolInfoWindow window;
        window.show();
        // Set through the setter rather than typed, so this checks that a value set in code
        // survives the window being hidden.
        window.setLibrarian(u"Ayşe Öğretmen"_qs);
        auto *close = window.findChild<QPushButton *>(u"BitBtn1"_qs);
        QCOMPARE(close->text(), u"Kapat"_qs);
        QTest::mouseClick(close, Qt::LeftButton);
        // The button only hides the window; the object and its values stay readable afterwards.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.librarian(), u"Ayşe Öğretmen"_qs);
    }

    void localSettingsGoInAndOut()
    {
        LocalSettings settings;
        // The column widths are filled only so the settings object is complete; loadFrom is
        // checked on the four text fields alone.
        settings.columnWidths.fill(33);
        settings.className = u"6 / C"_qs;
        settings.schoolName = u"Gazi Okulu"_qs;
        settings.principal = u"Veli Bey"_qs;
        settings.librarian = u"Zeynep"_qs;
        SchoolInfoWindow window;
        window.loadFrom(settings);
        QCOMPARE(window.findChild<QLineEdit *>(u"Edit1"_qs)->text(), u"6 / C"_qs);
        QCOMPARE(window.findChild<QLineEdit *>(u"Edit2"_qs)->text(), u"Gazi Okulu"_qs);
        QCOMPARE(window.findChild<QLineEdit *>(u"Edit3"_qs)->text(), u"Veli Bey"_qs);
        QCOMPARE(window.findChild<QLineEdit *>(u"Edit4"_qs)->text(), u"Zeynep"_qs);

        window.findChild<QLineEdit *>(u"Edit4"_qs)->setText(u"Mehmet"_qs);
        LocalSettings out;
        // Filled with 44 so the last check can prove storeTo writes only the four text fields and
        // leaves the widths alone.
        out.columnWidths.fill(44);
        window.storeTo(out);
        QCOMPARE(out.librarian, u"Mehmet"_qs);
        QCOMPARE(out.schoolName, u"Gazi Okulu"_qs);
        QCOMPARE(out.className, u"6 / C"_qs);
        QCOMPARE(out.principal, u"Veli Bey"_qs);
        QCOMPARE(out.columnWidths[0], 44); // left alone
    }
};

QTEST_MAIN(TestSchoolInfoWindow)
#include "test_schoolinfowindow.moc"
