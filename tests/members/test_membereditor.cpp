/*
 * Widget tests for MemberEditor. Each test builds an EditorSetup that fills a fresh database, puts
 * QUye on its first row (member 3) and shows the editor. A test drives the editor through numbered
 * tool buttons, synthetic keys and the close button. It then checks the dataset state, the field
 * texts and, through the fixture, what actually reached the store. ScriptedDialogs records message
 * texts and beeps and can script the answer to a question. Data-driven tests cover leaving an
 * unnumbered row, delete answers, refused keys, capitalisation per field and the navigation
 * limits.
 */
#include "dataset.h"
#include "dbedit.h"
#include "dbmemo.h"
#include "membereditor.h"
#include "memberfixture.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace belvira;
using belvira::test::MemberFixture;
using belvira::test::pressKey;
using belvira::test::typeText;

namespace {

/** The editor shown on QUye of a fresh database, as the members page shows it. */
struct EditorSetup
{
    explicit EditorSetup(
        const QList<MemberFixture::Member> &members = MemberFixture::standardMembers())
        : fixture(members)
        , editor(fixture.members())
    {
        // first() selects member 3, the lowest number, which is the row the tests expect the
        // fields to show at start.
        fixture.members().first();
        editor.show();
        editor.activateWindow();
        // Stores whether the window really became active; tests that check focus or focus colours
        // verify this first.
        active = QTest::qWaitForWindowActive(&editor);
    }

    template<typename T>
    T *find(const QString &name)
    {
        T *child = editor.findChild<T *>(name);
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }
    DBEdit *number() { return find<DBEdit>("memberNumberEdit"); }
    DBEdit *name() { return find<DBEdit>("memberNameEdit"); }
    DBEdit *address() { return find<DBEdit>("memberAddressEdit"); }
    DBMemo *note() { return find<DBMemo>("memberNoteEdit"); }
    // The tooltips checked in windowAndFields map these numbers: 1 new, 3 delete, 4 save, 5 undo,
    // 7 to 10 first, previous, next and last.
    QToolButton *tool(int n) { return find<QToolButton>(QString("ToolButton%1").arg(n)); }
    void click(int n) { QTest::mouseClick(tool(n), Qt::LeftButton); }
    Dataset &members() { return fixture.members(); }

    // Declared before editor, so QUye exists when the editor is built on it, and the editor is
    // destroyed before the database.
    MemberFixture fixture;
    MemberEditor editor;
    bool active = false;
};

} // namespace

class TestMemberEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once, before any test function runs, so every editor is built under the Turkish default
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void windowAndFields()
    {
        EditorSetup s;
        QCOMPARE(s.editor.objectName(), QString("TForm5"));
        QCOMPARE(s.editor.windowTitle(), QString("Üye Ekle / Düzenle"));
        QVERIFY(s.editor.windowFlags() & Qt::Tool);
        QCOMPARE(s.number()->fieldName(), QString("UyeNo"));
        QCOMPARE(s.name()->fieldName(), QString("UyeAdi"));
        QCOMPARE(s.address()->fieldName(), QString("UyeAdres"));
        QCOMPARE(s.note()->fieldName(), QString("UyeAciklama"));
        QCOMPARE(s.note()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Values of member 3, the row that first() selected.
        QCOMPARE(s.number()->text(), QString("3"));
        QCOMPARE(s.name()->text(), QString("İsmail"));
        QCOMPARE(s.address()->text(), QString("Adres 3"));
        QCOMPARE(s.note()->toPlainText(), QString("Not 3"));

        QStringList labels;
        QLabel *heading = nullptr;
        for (QLabel *label : s.editor.findChildren<QLabel *>()) {
            labels.append(label->text());
            if (label->text() == "ÜYENİN:")
                heading = label;
        }
        for (const char *text : { "Üye No :", "Adı Soyadı :", "Adresi :",
                 "Bu alana sadece üye hakkındaki kritik notları yazınız." })
            QVERIFY2(labels.contains(QString(text)), text);
        QVERIFY(heading && heading->font().bold());

        const QList<QPair<int, QString>> hints = { { 1, "Yeni Kayıt" }, { 3, "Kayıt Sil" },
            { 4, "Değişiklikleri Kaydet" }, { 5, "Geri Al" }, { 7, "İlk Kayıt" },
            { 8, "Önceki Kayıt" }, { 9, "Sonraki Kayıt" }, { 10, "Son Kayıt" } };
        int previousX = -1;
        for (const auto &[n, hint] : hints) {
            QCOMPARE(s.tool(n)->toolTip(), hint);
            // Strictly increasing x means the buttons sit left to right in the order of this list;
            // buttons 2 and 6 are not part of it.
            QVERIFY(s.tool(n)->x() > previousX); // left to right in this order
            previousX = s.tool(n)->x();
        }
        QVERIFY(s.editor.findChild<QPushButton *>("closeButton"));
        QCOMPARE(s.editor.findChild<QPushButton *>("closeButton")->text(), QString("Kapat"));
    }

    void showFocusesTheNumberAndTabFollowsTheFields()
    {
        EditorSetup s;
        QVERIFY(s.active);
        QCOMPARE(QApplication::focusWidget(), s.number());
        const QList<QWidget *> order
            = { s.name(), s.address(), s.note(), s.editor.findChild<QPushButton *>("closeButton") };
        for (QWidget *next : order) {
            // The Tab goes to whichever widget holds focus, so each step checks the next link of
            // the chain: name, address, note, close.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void focusColours()
    {
        EditorSetup s;
        QVERIFY(s.active);
        const auto base = [](QWidget *w) {
            return w->palette().color(QPalette::Base);
        };
        // Only the focused field has a yellow Base colour; the others are white.
        QCOMPARE(base(s.number()), QColor(Qt::yellow));
        QCOMPARE(base(s.name()), QColor(Qt::white));
        QTest::keyClick(s.number(), Qt::Key_Tab);
        QCOMPARE(base(s.number()), QColor(Qt::white));
        QCOMPARE(base(s.name()), QColor(Qt::yellow));
        // setFocus, not Tab, shows that the colour follows any focus change and not just keyboard
        // moves.
        s.note()->setFocus();
        QCOMPARE(base(s.name()), QColor(Qt::white));
        QCOMPARE(base(s.note()), QColor(Qt::yellow));
    }

    void aStaleYellowIsClearedWhenTheWindowOpens()
    {
        EditorSetup s;
        QVERIFY(s.active);
        // While the window is hidden the palette is changed directly, with no focus event. On
        // reactivation the editor must reset that field and highlight the focused number field.
        s.editor.hide();
        // A field left yellow by a focus change the window never heard of.
        QPalette stale = s.address()->palette();
        stale.setColor(QPalette::Base, Qt::yellow);
        s.address()->setPalette(stale);
        s.editor.show();
        s.editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.editor));
        QCOMPARE(s.address()->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(s.number()->palette().color(QPalette::Base), QColor(Qt::yellow));
    }

    void addMember()
    {
        EditorSetup s;
        QVERIFY(s.active);
        // Focus starts on the name, so the check below proves that New moves it back to the
        // number.
        s.name()->setFocus();
        s.click(1);
        QCOMPARE(QApplication::focusWidget(), s.number());
        QCOMPARE(s.members().state(), Dataset::State::Insert);
        QCOMPARE(s.number()->text(), QString());
        QVERIFY(s.tool(4)->isEnabled());
        QVERIFY(s.tool(5)->isEnabled());
        // Name and address are typed in lower case; the stored values below show they are
        // capitalised while the note is kept as typed.
        typeText(s.number(), "77");
        typeText(s.name(), "zeynep kaya");
        typeText(s.address(), "gül sok. no 5");
        typeText(s.note(), "geç getiriyor");
        s.click(4);
        QCOMPARE(s.members().state(), Dataset::State::Browse);
        QVERIFY(!s.tool(4)->isEnabled());
        QVERIFY(!s.tool(5)->isEnabled());
        // Read from the store, so these checks prove the save posted the row.
        QCOMPARE(s.fixture.stored(77, "UyeAdi").toString(), QString("Zeynep Kaya"));
        QCOMPARE(s.fixture.stored(77, "UyeAdres").toString(), QString("Gül Sok. No 5"));
        QCOMPARE(s.fixture.stored(77, "UyeAciklama").toString(), QString("geç getiriyor"));
    }

    void memberWithoutNumberIsRefused_data()
    {
        // How the new row would be written: save, a move to another row, closing.
        QTest::addColumn<QString>("how");
        QTest::newRow("save") << "save";
        QTest::newRow("first row") << "first";
        QTest::newRow("close") << "close";
    }
    void memberWithoutNumberIsRefused()
    {
        QFETCH(QString, how);
        test::ScriptedDialogs dialogs;
        EditorSetup s;
        QVERIFY(s.active);
        s.click(1);
        typeText(s.name(), "numarasız üye");
        // Each branch tries to write the new row: Save (4), First (7), or the close button.
        if (how == "save")
            s.click(4);
        else if (how == "first")
            s.click(7);
        else
            QTest::mouseClick(s.editor.findChild<QPushButton *>("closeButton"), Qt::LeftButton);

        // Exactly one message appears, whichever way was tried.
        QCOMPARE(dialogs.texts().size(), 1);
        QVERIFY2(dialogs.lastText().contains("Üye numarası girilmeden üye kaydedilemez"),
            qPrintable(dialogs.lastText()));
        QVERIFY(s.editor.isVisible());
        QCOMPARE(s.members().state(), Dataset::State::Insert);
        QCOMPARE(s.name()->text(), QString("Numarasız Üye")); // kept as typed
        // Six is the standard member count, so nothing was written.
        QCOMPARE(s.fixture.storedCount(), 6);

        // With its number the same row goes in.
        typeText(s.number(), "88");
        s.click(4);
        QCOMPARE(s.members().state(), Dataset::State::Browse);
        QCOMPARE(s.fixture.stored(88, "UyeAdi").toString(), QString("Numarasız Üye"));
    }

    void changeIsWrittenWhenTheRowMoves()
    {
        EditorSetup s;
        // Typing into a browsed row puts the dataset in Edit. Next (9) posts it before moving, so
        // member 3 becomes "İsmailx", and the next row by number is 12.
        typeText(s.name(), "x");
        QCOMPARE(s.members().state(), Dataset::State::Edit);
        QVERIFY(s.tool(4)->isEnabled());
        s.click(9);
        QCOMPARE(s.members().state(), Dataset::State::Browse);
        QCOMPARE(s.fixture.stored(3, "UyeAdi").toString(), QString("İsmailx"));
        QCOMPARE(s.number()->text(), QString("12"));
    }

    void undoDropsTheChange()
    {
        EditorSetup s;
        typeText(s.address(), " Yeni");
        // Undo cancels the edit, so both the field and the store keep "Adres 3".
        s.click(5);
        QCOMPARE(s.members().state(), Dataset::State::Browse);
        QCOMPARE(s.address()->text(), QString("Adres 3"));
        QCOMPARE(s.fixture.stored(3, "UyeAdres").toString(), QString("Adres 3"));
    }

    void untouchedNewRowIsDroppedOnMove()
    {
        EditorSetup s;
        // New adds a seventh row. Leaving it untouched with First drops it instead of refusing it,
        // unlike memberWithoutNumberIsRefused, where a name had been typed.
        s.click(1);
        QCOMPARE(s.members().recordCount(), 7);
        s.click(7);
        QCOMPARE(s.members().recordCount(), 6);
        QCOMPARE(s.members().recNo(), 1);
        QCOMPARE(s.fixture.storedCount(), 6);
    }

    void closingWritesThePendingChange()
    {
        EditorSetup s;
        typeText(s.name(), "y");
        // The close button posts the pending Edit before hiding the window.
        QTest::mouseClick(s.editor.findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QVERIFY(!s.editor.isVisible());
        QCOMPARE(s.members().state(), Dataset::State::Browse);
        QCOMPARE(s.members().asString("UyeAdi"), QString("İsmaily"));
        QCOMPARE(s.fixture.stored(3, "UyeAdi").toString(), QString("İsmaily"));
    }

    void deleteAsksAndObeys_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("left");
        // Yes removes 120 and No keeps all six; both lists follow number order.
        QTest::newRow("No") << int(QMessageBox::No) << QList<int> { 3, 12, 21, 120, 512, 1234 };
        QTest::newRow("Yes") << int(QMessageBox::Yes) << QList<int> { 3, 12, 21, 512, 1234 };
    }
    void deleteAsksAndObeys()
    {
        QFETCH(int, answer);
        QFETCH(QList<int>, left);
        EditorSetup s;
        QVERIFY(s.members().locate("UyeNo", 120));
        test::ScriptedDialogs dialogs;
        // The answer is scripted before the click, so the question returns it.
        dialogs.answer(QMessageBox::StandardButton(answer));
        s.click(3);
        QCOMPARE(dialogs.shown().size(), 1);
        const auto shown = dialogs.shown().first();
        QCOMPARE(
            shown.text, QString("'ışıl' adlı üyeye ait kayıtlar silinecek. Onaylıyor musunuz?"));
        QCOMPARE(shown.icon, Dialogs::Icon::Warning);
        QCOMPARE(shown.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(s.fixture.storedNumbers(), left);
        QCOMPARE(s.fixture.shownNumbers(), left);
        // Yes leaves the window on the member that followed.
        QCOMPARE(s.number()->text(), answer == QMessageBox::Yes ? QString("512") : QString("120"));
    }

    void deleteOfAMemberWithLoansNamesTheBooks_data()
    {
        // answer: the button pressed; 0 presses none (Enter takes the default).
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Enter") << 0 << false;
        QTest::newRow("Hayır") << int(QMessageBox::No) << false;
        QTest::newRow("Evet") << int(QMessageBox::Yes) << true;
    }
    void deleteOfAMemberWithLoansNamesTheBooks()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        EditorSetup s;
        Connection &db = s.fixture.data().connection();
        // Adds one Odunc row for that member number; OgrenciAdi is a placeholder and is never
        // checked.
        const auto lend = [&db](int member, const QString &inventory, const QString &title) {
            db.exec("INSERT INTO Odunc (OgrenciNo, OgrenciAdi, DemirbasNo, KitapAdi)"
                    " VALUES (:m, 'x', :d, :k)",
                { { "m", member }, { "d", inventory }, { "k", title } });
        };
        lend(120, "0042", "Çalıkuşu");
        lend(120, "0007", "Kuyucaklı Yusuf");
        // This loan belongs to member 12, so it must not appear in the question about 120.
        lend(12, "0099", "Saatleri Ayarlama Enstitüsü"); // another member's loan
        QVERIFY(s.members().locate("UyeNo", 120));
        test::ScriptedDialogs dialogs;
        // With 0 nothing is scripted, so the dialog's default button decides, and that default is
        // No.
        if (answer)
            dialogs.answer(QMessageBox::StandardButton(answer));
        s.click(3);
        QCOMPARE(dialogs.shown().size(), 1);
        const auto shown = dialogs.shown().first();
        QVERIFY2(shown.text.startsWith("'ışıl' adlı üyede henüz geri getirilmemiş 2 kitap var:"),
            qPrintable(shown.text));
        QVERIFY(shown.text.contains("Kuyucaklı Yusuf (D.baş No: 0007)"));
        QVERIFY(shown.text.contains("Çalıkuşu (D.baş No: 0042)"));
        // 0007 is listed before 0042 even though 0042 was lent first.
        QVERIFY(shown.text.indexOf("0007") < shown.text.indexOf("0042"));
        QVERIFY(!shown.text.contains("Saatleri"));
        QCOMPARE(shown.icon, Dialogs::Icon::Warning);
        QCOMPARE(shown.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(shown.defaultButton, QMessageBox::No);
        QCOMPARE(s.fixture.storedNumbers().contains(120), !deleted);
        // The loans stay either way: the question is about the member row alone.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Odunc").toInt(), 3);
    }

    void deleteOfAMemberWithoutLoansAsksAsBefore()
    {
        EditorSetup s;
        // The only loan belongs to member 12, so deleting 512 gets the plain question with no
        // default button. No answer is scripted, yet the test expects 512 to be removed.
        s.fixture.data().connection().exec(
            "INSERT INTO Odunc (OgrenciNo, OgrenciAdi, DemirbasNo, KitapAdi)"
            " VALUES (12, 'Ayşe', '0001', 'Kitap')");
        QVERIFY(s.members().locate("UyeNo", 512));
        test::ScriptedDialogs dialogs;
        s.click(3);
        QCOMPARE(dialogs.texts(),
            QStringList { "'ismet' adlı üyeye ait kayıtlar silinecek. Onaylıyor musunuz?" });
        QCOMPARE(dialogs.shown().first().defaultButton, QMessageBox::NoButton);
        QVERIFY(!s.fixture.storedNumbers().contains(512));
    }

    void deleteOnAnEmptyListOnlyBeeps()
    {
        // An empty member list: delete shows no dialog and only beeps once.
        EditorSetup s(QList<MemberFixture::Member> {});
        test::ScriptedDialogs dialogs;
        s.click(3);
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(dialogs.beeps(), 1);
    }

    void memberNumberKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // Each refused key beeps once and leaves the text unchanged. For example, "4a0b" keeps
        // "40" with 2 beeps, and "1 .," keeps "1" with 3 beeps.
        QTest::newRow("digits") << "405"
                                << "405" << 0;
        QTest::newRow("letters refused") << "4a0b"
                                         << "40" << 2;
        QTest::newRow("plus sign") << "+5"
                                   << "+5" << 0;
        QTest::newRow("minus sign refused") << "-5"
                                            << "5" << 1;
        QTest::newRow("blank, dot, comma") << "1 .,"
                                           << "1" << 3;
        // 'ş' arrives as Key_unknown carrying its text and is refused like any other letter.
        QTest::newRow("Turkish letter") << "ş7"
                                        << "7" << 1;
    }
    void memberNumberKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        EditorSetup s;
        s.click(1);
        test::ScriptedDialogs dialogs;
        typeText(s.number(), typed);
        QCOMPARE(s.number()->text(), text);
        QCOMPARE(dialogs.beeps(), beeps);
        QVERIFY(dialogs.shown().isEmpty());
        // The dataset follows the edit; "+5".toInt() is 5, so the plus-sign row expects 5.
        QCOMPARE(s.members().asInteger("UyeNo"), text.toInt());
    }

    void capitalisationScope_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << "memberNameEdit"
                              << "ışık öz"
                              << "Işık Öz";
        // A letter after a full stop is capitalised, but one after a hyphen is not, so "a.b-c" is
        // stored as "A.B-c".
        QTest::newRow("name, after a full stop") << "memberNameEdit"
                                                 << "a.b-c"
                                                 << "A.B-c";
        QTest::newRow("address") << "memberAddressEdit"
                                 << "çınar cad. ilk"
                                 << "Çınar Cad. İlk";
        QTest::newRow("note keeps what is typed") << "memberNoteEdit"
                                                  << "ilk uyarı. geç"
                                                  << "ilk uyarı. geç";
    }
    void capitalisationScope()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        EditorSetup s;
        s.click(1);
        // A number is typed first, so that saving is not refused.
        typeText(s.number(), "88");
        QWidget *edit = s.find<QWidget>(field);
        typeText(edit, typed);
        s.click(4);
        // Maps each field's object name to the column it writes.
        const QString column = field == "memberNameEdit" ? "UyeAdi"
            : field == "memberAddressEdit"               ? "UyeAdres"
                                                         : "UyeAciklama";
        QCOMPARE(s.fixture.stored(88, column).toString(), stored);
    }

    void escapePutsBackTheRowsValue()
    {
        EditorSetup s;
        typeText(s.name(), " Can");
        QCOMPARE(s.name()->text(), QString("İsmail Can"));
        // Escape in a field puts back the row's value and selects it. The dataset also still holds
        // "İsmail".
        pressKey(s.name(), Qt::Key_Escape);
        QCOMPARE(s.name()->text(), QString("İsmail"));
        QCOMPARE(s.name()->selectedText(), QString("İsmail"));
        QCOMPARE(s.members().asString("UyeAdi"), QString("İsmail"));
        QVERIFY(s.editor.isVisible()); // Escape does not close the window
        // An Escape sent to the window itself does not close it either.
        QTest::keyClick(&s.editor, Qt::Key_Escape);
        QVERIFY(s.editor.isVisible());
    }

    void enterInAFieldDoesNotClose()
    {
        EditorSetup s;
        QVERIFY(s.active);
        // Return inside a field leaves the window open.
        QTest::keyClick(s.name(), Qt::Key_Return);
        QVERIFY(s.editor.isVisible());
    }

    void navigationButtons_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("recNo");
        // Each row lists the enabled state of First, Previous, Next and Last.
        QTest::addColumn<QList<bool>>("enabled"); // ToolButton7, 8, 9, 10
        QTest::newRow("first row") << 6 << 1 << QList<bool> { false, false, true, true };
        QTest::newRow("middle row") << 6 << 3 << QList<bool> { true, true, true, true };
        QTest::newRow("last row") << 6 << 6 << QList<bool> { true, true, false, false };
        QTest::newRow("only row") << 1 << 1 << QList<bool> { false, false, false, false };
        QTest::newRow("empty list") << 0 << 0 << QList<bool> { false, false, false, false };
    }
    void navigationButtons()
    {
        QFETCH(int, members);
        QFETCH(int, recNo);
        QFETCH(QList<bool>, enabled);
        // mid(0, n) keeps the first n standard members, so 1 leaves only Ayşe. With 0, recNo stays
        // 0 and setRecNo is skipped.
        EditorSetup s(MemberFixture::standardMembers().mid(0, members));
        if (recNo > 0)
            s.members().setRecNo(recNo);
        const QList<int> buttons = { 7, 8, 9, 10 };
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(s.tool(buttons[i])->isEnabled(), enabled[i]);
        // In Browse state Save and Undo are disabled on every row.
        QVERIFY(!s.tool(4)->isEnabled());
        QVERIFY(!s.tool(5)->isEnabled());
    }

    void navigationMoves()
    {
        EditorSetup s;
        // Last gives 6, Previous 5, First 1, and Next 2, which is member 12, Ayşe.
        s.click(10);
        QCOMPARE(s.members().recNo(), 6);
        s.click(8);
        QCOMPARE(s.members().recNo(), 5);
        s.click(7);
        QCOMPARE(s.members().recNo(), 1);
        s.click(9);
        QCOMPARE(s.members().recNo(), 2);
        QCOMPARE(s.name()->text(), QString("Ayşe"));
    }

    void numberBeyond32BitsIsRefusedAndTheRowKept()
    {
        EditorSetup s;
        s.click(1);
        typeText(s.name(), "Deniz");
        test::ScriptedDialogs dialogs;
        // 3000000000 is above 2147483647, so the tenth digit is refused with one beep, leaving
        // 300000000.
        typeText(s.number(), "3000000000");
        QCOMPARE(dialogs.beeps(), 1); // the digit that goes beyond 32 bits
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(s.members().state(), Dataset::State::Insert);
        QCOMPARE(s.members().asInteger("UyeNo"), 300000000);
        QCOMPARE(s.members().asString("UyeAdi"), QString("Deniz"));
        s.click(4);
        QCOMPARE(s.fixture.stored(300000000, "UyeAdi").toString(), QString("Deniz"));
    }

    void tooLongTextIsRefusedAndTheRowKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("size");
        QTest::newRow("name") << "memberNameEdit"
                              << "UyeAdi" << 30;
        QTest::newRow("address") << "memberAddressEdit"
                                 << "UyeAdres" << 70;
    }
    void tooLongTextIsRefusedAndTheRowKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(int, size);
        EditorSetup s;
        auto edit = s.find<DBEdit>(field);
        typeText(s.note(), "önemli");
        // Typing into the note first puts the row in Edit. The check on UyeAciklama then shows
        // that this edit survives the refused keys.
        edit->selectAll(); // the first key replaces the old text
        test::ScriptedDialogs dialogs;
        const QString full = QString("X").repeated(size);
        // Filling the field to its size succeeds; Y and Z each go beyond it, giving the two beeps.
        typeText(edit, full + "YZ");
        QCOMPARE(dialogs.beeps(), 2);
        QCOMPARE(edit->text(), full);
        QCOMPARE(s.members().state(), Dataset::State::Edit);
        QCOMPARE(s.members().asString(column), full);
        // The note was typed at the start of the memo, so its text reads "önemliNot 3".
        QCOMPARE(s.members().asString("UyeAciklama"), QString("önemliNot 3"));
        s.click(4);
        QCOMPARE(s.fixture.stored(3, column).toString(), full);
    }
};

QTEST_MAIN(TestMemberEditor)
#include "test_membereditor.moc"
