/*
 * Drives the book editor dialog through EditorFixture, which opens a library holding three stored
 * books, binds the editor to query1 and records every beep and message in its scripted dialogs.
 * Each test types keys or clicks the numbered tool buttons as a user would. It then checks three
 * layers: the edit's text, the dataset's state and values, and what the store holds through
 * stored() and storedCount(). The button hints checked in windowAndFields fix each number's
 * meaning: 1 new, 3 delete, 4 save, 5 cancel, 7 to 10 first, previous, next and last. Each
 * data-driven test pairs a _data method with the slot of the same name, as QTest requires.
 */
#include "bookeditor.h"
#include "connection.h"
#include "dbedit.h"
#include "editorfixture.h"
#include "isbnfield.h"
#include "keyinput.h"
#include "librarydata.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace belvira;
using test::pressKey;
using test::typeKeys;

using test::Columns;
using test::EditorFixture;

class TestBookEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The eleven field edits must come in test::Columns order, each with its object name, each
    // reachable by findChild, and each labelled by the QLabel whose buddy it is.
    void windowAndFields()
    {
        EditorFixture f;
        QCOMPARE(f.editor->objectName(), QString("TForm2"));
        QCOMPARE(f.editor->windowTitle(), QString("Kayıt Ekle / Düzenle"));
        const QStringList labels
            = { "Demirbaş No :", "Katabın Adı :", "Yazarı :", "Çeviren :", "Türü :", "Sayfası :",
                  "Cilt Sayısı :", "Adet :", "Basım Yılı :", "Fiyatı :", "Ebatları :" };
        const QStringList names
            = { "inventoryNumberEdit", "titleEdit", "authorEdit", "translatorEdit", "kindEdit",
                  "pagesEdit", "volumesEdit", "copiesEdit", "yearEdit", "priceEdit", "sizeEdit" };
        QCOMPARE(f.editor->fieldEdits().size(), 11);
        for (int i = 0; i < 11; ++i) {
            DBEdit *edit = f.editor->fieldEdits().at(i);
            QCOMPARE(edit->fieldName(), Columns[i]);
            QCOMPARE(edit->objectName(), names[i]);
            QCOMPARE(f.editor->findChild<DBEdit *>(names[i]), edit);
            // The label is matched through its buddy, not its name, so a label tied to the wrong
            // edit fails the text check below.
            QLabel *label = nullptr;
            for (QLabel *l : f.editor->findChildren<QLabel *>()) {
                if (l->buddy() == edit)
                    label = l;
            }
            QVERIFY(label);
            QCOMPARE(label->text(), labels[i]);
        }
        // Maximum lengths follow the column widths; the inventory number takes at most 4
        // characters, which the zero-fill tests rely on.
        QCOMPARE(f.field("DemirbasNo")->maxLength(), 4);
        QCOMPARE(f.field("KitapAdi")->maxLength(), 50);
        QCOMPARE(f.field("BasimYeri")->maxLength(), 30);
        QCOMPARE(f.field("Fiyat")->maxLength(), 20);
        // The editor opens on the fixture's first row: "Kitap 1", 101 pages.
        QCOMPARE(f.field("KitapAdi")->text(), QString("Kitap 1"));
        QCOMPARE(f.field("Sayfa")->text(), QString("101"));

        // The hints are indexed by button number minus one; buttons 2 and 6 have empty entries and
        // the loop below skips them.
        const QStringList hints = { "Yeni Kayıt", "", "Kayıt Sil", "Kaydet", "İptal", "",
            "İlk Kayıt", "Önceki Kayıt", "Sonraki Kayıt", "Son Kayıt" };
        for (int n : { 1, 3, 4, 5, 7, 8, 9, 10 }) {
            QVERIFY2(f.button(n), qPrintable(QString::number(n)));
            QCOMPARE(f.button(n)->toolTip(), hints[n - 1]);
        }
        QCOMPARE(f.editor->findChild<QPushButton *>("closeButton")->text(), QString("Kapat"));
    }

    // Focus begins on the inventory number, and Tab walks the field edits in table order, painting
    // the focused edit yellow and the one it left white.
    void focusStartsOnTheNumberAndTabFollowsTheTable()
    {
        EditorFixture f;
        QVERIFY(f.show());
        DBEdit *edit = f.field("DemirbasNo");
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::yellow));
        for (int i = 1; i < 11; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            DBEdit *next = f.editor->fieldEdits().at(i);
            QVERIFY2(next->hasFocus(), qPrintable(Columns[i]));
            QCOMPARE(next->palette().color(QPalette::Base), QColor(Qt::yellow));
            QCOMPARE(f.editor->fieldEdits().at(i - 1)->palette().color(QPalette::Base),
                QColor(Qt::white));
        }
        // After the eleventh field, Tab reaches the ISBN box and then the close button, so the
        // ISBN box is in the tab chain without being one of fieldEdits.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.editor->findChild<QLineEdit *>("EditISBN"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.editor->findChild<QPushButton *>("closeButton"));

        // Shown again, the focus is back on the number and no other field stays yellow.
        f.field("Fiyat")->setFocus();
        // Hiding, letting another window take activation and showing again forces a fresh
        // activation, which must put the focus back on the number rather than on Fiyat.
        f.editor->hide();
        QWidget mainWindow; // takes the activation meanwhile, as the main window does
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        QVERIFY(f.show());
        QVERIFY(edit->hasFocus());
        QCOMPARE(f.field("Fiyat")->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // The number is padded with zeros on the left to four characters when the field is left; "5"
    // becomes "0005". The 4-character limit stops a fifth key. Letters count as characters and
    // come out capitalised, so "a7" becomes "00A7".
    void zeroFillOnLeavingTheNumber_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one character") << "5"
                                       << "0005";
        QTest::newRow("two") << "42"
                             << "0042";
        QTest::newRow("three") << "123"
                               << "0123";
        QTest::newRow("four stay") << "1234"
                                   << "1234";
        QTest::newRow("a fifth cannot be typed") << "12345"
                                                 << "1234";
        QTest::newRow("letters count as characters") << "a7"
                                                     << "00A7";
    }
    void zeroFillOnLeavingTheNumber()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        EditorFixture f;
        QVERIFY(f.show());
        // Button 1 appends a row in Insert state.
        f.click(1); // a new record, with the focus in the number
        QCOMPARE(f.query1().state(), Dataset::State::Insert);
        DBEdit *number = f.field("DemirbasNo");
        QVERIFY(number->hasFocus());
        typeKeys(number, keys);

        // Padding happens when the focus leaves the field, so the dataset value read below already
        // holds the padded text.
        QTest::keyClick(number, Qt::Key_Tab);

        QVERIFY(f.field("KitapAdi")->hasFocus());
        QCOMPARE(number->text(), expected);
        QCOMPARE(f.query1().asString("DemirbasNo"), expected);
        // Button 4 saves the new row. It has no title, so "KitapAdi IS NULL" finds it among the
        // stored books.
        f.click(4);
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(f.stored("DemirbasNo", "KitapAdi IS NULL").toString(), expected);
    }

    // Each row names a way that would write the new row.
    void bookWithoutInventoryNumberIsRefused_data()
    {
        // How the new row would be written: save, a move to another row, closing.
        QTest::addColumn<QString>("how");
        QTest::newRow("save") << "save";
        QTest::newRow("first row") << "first";
        QTest::newRow("close") << "close";
    }
    // Whichever way is taken, a new row with a title but no number brings exactly one message and
    // keeps the editor open in Insert state with nothing stored. The same row is then completed
    // and goes in.
    void bookWithoutInventoryNumberIsRefused()
    {
        QFETCH(QString, how);
        EditorFixture f;
        QVERIFY(f.show());
        f.click(1);
        f.field("KitapAdi")->setFocus();
        // Typed in lower case, the title is kept capitalised word by word, as the check below
        // shows.
        typeKeys(f.field("KitapAdi"), "numarasız kitap");
        if (how == "save")
            f.click(4);
        else if (how == "first")
            f.click(7);
        else
            QTest::mouseClick(f.editor->findChild<QPushButton *>("closeButton"), Qt::LeftButton);

        QCOMPARE(f.dialogs.texts().size(), 1);
        QVERIFY2(f.dialogs.lastText().contains("Demirbaş numarası girilmeden kitap kaydedilemez"),
            qPrintable(f.dialogs.lastText()));
        QVERIFY(f.editor->isVisible());
        QCOMPARE(f.query1().state(), Dataset::State::Insert);
        QCOMPARE(f.field("KitapAdi")->text(), QString("Numarasız Kitap")); // kept as typed
        QCOMPARE(f.storedCount(), 3);

        // With its number the same row goes in.
        f.field("DemirbasNo")->setFocus();
        typeKeys(f.field("DemirbasNo"), "0042");
        f.click(4);
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(
            f.stored("KitapAdi", "DemirbasNo = '0042'").toString(), QString("Numarasız Kitap"));
    }

    // A row stored directly with the short number "42" is shown unpadded until the focus leaves
    // any field, not only the number field. Padding then changes the row, and it is written on the
    // next move.
    void leavingAnotherFieldPadsTheNumber()
    {
        EditorFixture f;
        test::insertBook(
            f.data->connection(), "Liste", { { "DemirbasNo", "42" }, { "KitapAdi", "Kısa" } });
        // Reopening query1 makes it read the row just inserted through the connection.
        f.query1().close();
        f.query1().open();
        QVERIFY(f.show());
        f.field("Yazari")->setFocus();
        // The test expects the inserted row to be the last one, so button 10 lands on it.
        f.click(10); // the record buttons leave the focus where it is
        QVERIFY(f.field("Yazari")->hasFocus());
        QCOMPARE(f.field("DemirbasNo")->text(), QString("42"));

        QTest::keyClick(f.field("Yazari"), Qt::Key_Tab);

        QCOMPARE(f.field("DemirbasNo")->text(), QString("0042"));
        // Padding alone puts the row into Edit, so the move to the first row with button 7 posts
        // it.
        QCOMPARE(f.query1().state(), Dataset::State::Edit);
        f.click(7);
        QCOMPARE(f.stored("DemirbasNo", "KitapAdi = 'Kısa'").toString(), QString("0042"));
    }

    // Saving while the focus is still in the number field pads the number as well: "7" is stored
    // once, as "0007".
    void numberTypedThenPostedDirectlyIsPadded()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.click(1);
        typeKeys(f.field("DemirbasNo"), "7");
        f.click(4); // the focus never left the field
        QCOMPARE(f.field("DemirbasNo")->text(), QString("0007"));
        QCOMPARE(f.stored("COUNT(*)", "DemirbasNo = '0007'").toInt(), 1);
    }

    // Integer columns accept digits and a plus sign. Each refused key beeps once, so in "19. 9"
    // the full stop and the blank give 2 beeps and "199". Fiyat is a text column, so "1a.+" is
    // kept as a string value.
    void integerFieldsTakeDigitsAndSigns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << "Sayfa"
                                << "250"
                                << "250" << QVariant(250) << 0;
        QTest::newRow("a letter is refused") << "Sayfa"
                                             << "12a3"
                                             << "123" << QVariant(123) << 1;
        QTest::newRow("plus sign") << "Adet"
                                   << "+5"
                                   << "+5" << QVariant(5) << 0;
        QTest::newRow("minus sign refused") << "CiltSayisi"
                                            << "-2"
                                            << "2" << QVariant(2) << 1;
        QTest::newRow("full stop and blank") << "BasimYili"
                                             << "19. 9"
                                             << "199" << QVariant(199) << 2;
        QTest::newRow("text field takes anything") << "Fiyat"
                                                   << "1a.+"
                                                   << "1a.+" << QVariant("1a.+") << 0;
    }
    void integerFieldsTakeDigitsAndSigns()
    {
        QFETCH(QString, column);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QVariant, value);
        QFETCH(int, beeps);
        EditorFixture f;
        QVERIFY(f.show());
        f.retype(qPrintable(column), keys);
        QCOMPARE(f.field(qPrintable(column))->text(), shown);
        QCOMPARE(f.dialogs.beeps(), beeps);
        // The value is compared as a QVariant, so its type counts too: the int 5 for "+5", a
        // string for Fiyat.
        QCOMPARE(f.query1().value(column), value);
        // Typing alone puts the row in Edit; nothing is posted yet.
        QCOMPARE(f.query1().state(), Dataset::State::Edit);
    }

    // Word starts are capitalised by Turkish rules, so "ı" becomes "I" and "ç" becomes "Ç". A full
    // stop starts a new word but a hyphen does not, as "Çizgi-roman" shows. The capitalised text
    // also reaches the dataset value, as the Ebat check shows.
    void everyFieldCapitalisesWordStarts()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.retype("KitapAdi", "ışık ve gölge.çizgi-roman");
        QCOMPARE(f.field("KitapAdi")->text(), QString("Işık Ve Gölge.Çizgi-roman"));
        f.retype("Ebat", "büyük");
        QCOMPARE(f.query1().asString("Ebat"), QString("Büyük"));
    }

    // Escape restores the value the row held before editing, not the dataset's current value:
    // "Yeni Ad" was already in the dataset, and both the field and the dataset return to "Kitap
    // 1", with the text selected.
    void escapePutsTheRowValueBack()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.retype("KitapAdi", "yeni ad");
        QCOMPARE(f.query1().asString("KitapAdi"), QString("Yeni Ad"));

        QTest::keyClick(f.field("KitapAdi"), Qt::Key_Escape);

        QCOMPARE(f.field("KitapAdi")->text(), QString("Kitap 1"));
        QCOMPARE(f.field("KitapAdi")->selectedText(), QString("Kitap 1"));
        QCOMPARE(f.query1().asString("KitapAdi"), QString("Kitap 1"));
        QVERIFY(f.editor->isVisible()); // Escape in a field does not close the window
    }

    // Moving to the next row with button 9 posts both changed fields of the first row before
    // leaving it. recNo counts from 1.
    void movingPostsTheRow()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.retype("KitapAdi", "değişti");
        f.retype("Sayfa", "77");

        f.click(9);

        QCOMPARE(f.query1().recNo(), 2);
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(f.field("KitapAdi")->text(), QString("Kitap 2"));
        QCOMPARE(f.stored("KitapAdi", "DemirbasNo = '0001'").toString(), QString("Değişti"));
        QCOMPARE(f.stored("Sayfa", "DemirbasNo = '0001'").toInt(), 77);
    }

    // Button 1 appends a fourth row (recordCount 4, recNo 4). Left untouched, it is dropped by the
    // move with button 8 instead of being written, and the previous row, the third, becomes
    // current.
    void untouchedNewRowIsDroppedOnMove()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.click(1);
        QCOMPARE(f.query1().recordCount(), 4);
        QCOMPARE(f.query1().recNo(), 4);
        QCOMPARE(f.field("KitapAdi")->text(), QString());

        f.click(8);

        QCOMPARE(f.query1().recordCount(), 3);
        QCOMPARE(f.storedCount(), 3);
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(f.query1().recNo(), 3);
        QCOMPARE(f.field("KitapAdi")->text(), QString("Kitap 3"));
    }

    // Button 1 while editing posts the edited row first, then starts the new row with the focus on
    // its number.
    void newRecordWritesTheRowBeingEdited()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.retype("Yazari", "başka yazar");
        f.click(1);
        QCOMPARE(f.stored("Yazari", "DemirbasNo = '0001'").toString(), QString("Başka Yazar"));
        QCOMPARE(f.query1().state(), Dataset::State::Insert);
        QVERIFY(f.field("DemirbasNo")->hasFocus());
    }

    void deleteAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    // The answer is queued before button 3 because the confirmation is shown during the click.
    // Button 9 first moves to "Kitap 2", whose title the question quotes.
    void deleteAsks()
    {
        QFETCH(bool, yes);
        EditorFixture f;
        QVERIFY(f.show());
        f.click(9);
        f.dialogs.answer(yes ? QMessageBox::Yes : QMessageBox::No);

        f.click(3);

        QCOMPARE(f.dialogs.texts(),
            QStringList("'Kitap 2' adlı kitap kaydı silinecek. Onaylıyor musunuz?"));
        QCOMPARE(f.dialogs.shown().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(f.dialogs.shown().first().buttons, QMessageBox::Yes | QMessageBox::No);
        // Yes deletes one of the three stored books; No keeps all three.
        QCOMPARE(f.storedCount(), yes ? 2 : 3);
        QVERIFY(f.editor->isVisible());
        // On Yes the window stands on the row that followed.
        QCOMPARE(f.field("KitapAdi")->text(), QString(yes ? "Kitap 3" : "Kitap 2"));
    }

    // An over-long text is cut at the column's 50 characters without a beep. An integer stops at
    // the last digit that still fits: 999999999 fits in a 32-bit int (max 2147483647), a tenth 9
    // would not, so the tenth and eleventh keys are refused.
    void tooLongOrRefusedValuesShowWhatTheRowHolds()
    {
        EditorFixture f;
        QVERIFY(f.show());
        // A text field takes at most its column's length.
        f.retype("KitapAdi", QString(55, 'k'));
        QCOMPARE(f.field("KitapAdi")->text().size(), 50);
        QCOMPARE(f.query1().asString("KitapAdi").size(), 50);
        QCOMPARE(f.dialogs.beeps(), 0);

        // An integer beyond the column's range beeps and the digit is refused: the edit shows
        // exactly the number the row holds and a save stores.
        f.retype("Sayfa", "99999999999");
        QVERIFY(f.dialogs.beeps() >= 1);
        QCOMPARE(f.field("Sayfa")->text(), QString("999999999"));
        QCOMPARE(f.query1().state(), Dataset::State::Edit);
        QCOMPARE(f.query1().value("Sayfa"), QVariant(999999999));
        f.click(4);
        QCOMPARE(f.stored("Sayfa", "DemirbasNo = '0001'").toInt(), 999999999);
    }

    // The trigger aborts any update that sets the title to 'Yasak', with the reason 'refused'.
    // Typing "yasak" is capitalised to "Yasak", so the trigger fires.
    void writeRefusedByTheStoreStaysInEdit()
    {
        EditorFixture f;
        f.data->connection().exec(
            "CREATE TRIGGER refuse_title BEFORE UPDATE ON Liste WHEN NEW.KitapAdi = 'Yasak' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY(f.show());
        f.retype("KitapAdi", "yasak");
        // Clearing drops whatever typing recorded, so the counts below start at zero.
        f.dialogs.clear();

        f.click(4);
        // A save that did not happen is said in words, with the store's reason.
        QCOMPARE(f.dialogs.beeps(), 0);
        QCOMPARE(f.dialogs.texts().size(), 1);
        QVERIFY(f.dialogs.lastText().startsWith("İstenen değişiklik kaydedilemedi."));
        QVERIFY(f.dialogs.lastText().contains("refused"));
        QCOMPARE(f.query1().state(), Dataset::State::Edit);
        QCOMPARE(f.field("KitapAdi")->text(), QString("Yasak"));

        // Moving needs the same write: refused as well, and the row stays where it was.
        f.click(9);
        // The refused move adds a second message and stays on row 1, and the store still has the
        // old title.
        QCOMPARE(f.dialogs.texts().size(), 2);
        QCOMPARE(f.query1().recNo(), 1);
        QCOMPARE(f.field("KitapAdi")->text(), QString("Yasak"));
        QCOMPARE(f.stored("KitapAdi", "DemirbasNo = '0001'").toString(), QString("Kitap 1"));

        // Button 5 (cancel) throws the edit away and shows the stored title again.
        f.click(5);
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(f.field("KitapAdi")->text(), QString("Kitap 1"));
    }

    void buttonStatesFollowTheRow()
    {
        EditorFixture f;
        QVERIFY(f.show());
        // One character per button 1, 3, 4, 5, 7, 8, 9, 10, '1' when enabled. "11000011" on the
        // first row means: new and delete on, save and cancel off, first and previous off, next
        // and last on.
        const auto enabled = [&f] {
            QString s;
            for (int n : { 1, 3, 4, 5, 7, 8, 9, 10 })
                s += f.button(n)->isEnabled() ? '1' : '0';
            return s;
        };
        // ToolButton 1 3 4 5 7 8 9 10
        QCOMPARE(enabled(), QString("11000011")); // first row, browsing
        f.retype("KitapAdi", "x");
        QCOMPARE(enabled(), QString("11110011")); // editing
        f.click(5);
        f.click(9);
        QCOMPARE(enabled(), QString("11001111")); // middle row
        f.click(10);
        QCOMPARE(enabled(), QString("11001100")); // last row
        f.click(1);
        QCOMPARE(enabled(), QString("11111100")); // new row at the end
    }

    void closingWritesPendingChanges_data()
    {
        QTest::addColumn<bool>("closeBox"); // else "Kapat"
        QTest::newRow("Kapat") << false;
        QTest::newRow("close box") << true;
    }
    // Both the Kapat button and close() post a pending edit before the window hides.
    void closingWritesPendingChanges()
    {
        QFETCH(bool, closeBox);
        EditorFixture f;
        QVERIFY(f.show());
        const auto close = [&] {
            if (closeBox)
                f.editor->close();
            else
                QTest::mouseClick(
                    f.editor->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        };
        f.retype("Ceviren", "yeni çevirmen");
        close();
        QVERIFY(!f.editor->isVisible());
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(f.stored("Ceviren", "DemirbasNo = '0001'").toString(), QString("Yeni Çevirmen"));

        // A new row typed into is written with its padded number; one left empty is dropped.
        QVERIFY(f.show());
        // A new row with "7" typed is written on closing as "0007"; a new row left empty is
        // dropped, so the count stays 4.
        f.click(1);
        typeKeys(f.field("DemirbasNo"), "7");
        close();
        QCOMPARE(f.storedCount(), 4);
        QCOMPARE(f.stored("COUNT(*)", "DemirbasNo = '0007'").toInt(), 1);
        QVERIFY(f.show());
        f.click(1);
        close();
        QCOMPARE(f.storedCount(), 4);
        QCOMPARE(f.query1().recordCount(), 4);
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
    }

    // With the store refusing the write, close() leaves the editor visible in Edit with the reason
    // shown; only after cancelling does it close.
    void refusedWriteKeepsTheWindowOpen()
    {
        EditorFixture f;
        f.data->connection().exec(
            "CREATE TRIGGER refuse_title BEFORE UPDATE ON Liste WHEN NEW.KitapAdi = 'Yasak' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY(f.show());
        f.retype("KitapAdi", "yasak");
        f.editor->close();
        QVERIFY(f.editor->isVisible());
        // The refusal is told with the store's reason, not just a beep.
        QVERIFY(f.dialogs.lastText().contains("refused"));
        QCOMPARE(f.query1().state(), Dataset::State::Edit);
        f.click(5); // "İptal": nothing is left to write
        f.editor->close();
        QVERIFY(!f.editor->isVisible());
    }

    // Escape on a new row empties the number and clears the modified flag, so the later move drops
    // the row instead of writing an empty one.
    void escapeOnANewRowLeavesItUntouched()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.click(1);
        typeKeys(f.field("DemirbasNo"), "5");
        QVERIFY(f.query1().isModified());
        QTest::keyClick(f.field("DemirbasNo"), Qt::Key_Escape);
        QCOMPARE(f.field("DemirbasNo")->text(), QString());
        QVERIFY(!f.query1().isModified());
        f.click(7); // "İlk Kayıt": the untouched row is dropped, not written empty
        QCOMPARE(f.storedCount(), 3);
        QCOMPARE(f.data->connection()
                     .scalar("SELECT COUNT(*) FROM Liste WHERE KitapAdi IS NULL")
                     .toInt(),
            0);
        QCOMPARE(f.query1().recordCount(), 3);
        QCOMPARE(f.query1().recNo(), 1);
    }

    // An untouched new row is removed by delete without a question, even though a Yes answer is
    // queued; nothing stored changes.
    void deleteOnAnUntouchedNewRowAsksNothing()
    {
        EditorFixture f;
        QVERIFY(f.show());
        f.click(1);
        f.dialogs.answer(QMessageBox::Yes);
        f.click(3);
        QVERIFY(f.dialogs.texts().isEmpty());
        QCOMPARE(f.storedCount(), 3);
        QCOMPARE(f.query1().recordCount(), 3);
    }
};

// QTEST_MAIN builds main() with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestBookEditor)
#include "test_bookeditor.moc"
