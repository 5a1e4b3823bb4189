/*
 * Tests for MemberNoteWindow, a tool window that shows the current member's note in a DBMemo bound
 * to QUye. Each test builds a MemberFixture and the window on its dataset. The tests check the
 * layout and that the memo follows the current row. They also check that typing puts the dataset
 * in Edit and that the close button posts a pending change to the store.
 */
#include "dataset.h"
#include "dbmemo.h"
#include "memberfixture.h"
#include "membernotewindow.h"

#include <QPushButton>
#include <QTest>

using namespace belvira;
using belvira::test::MemberFixture;

class TestMemberNoteWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowLayout()
    {
        MemberFixture fixture;
        // The window is bound to the fixture's QUye, so it shows whatever row that dataset is on.
        MemberNoteWindow window(fixture.members());
        window.show();
        QCOMPARE(window.objectName(), QString("TForm6"));
        QCOMPARE(window.windowTitle(), QString(" Üye Hakkında Görüşler"));
        QVERIFY(window.windowFlags() & Qt::Tool);
        DBMemo *note = window.noteField();
        QCOMPARE(note->frameShape(), QFrame::NoFrame);
        QCOMPARE(note->palette().color(QPalette::Base), QColor(227, 234, 249));
        QCOMPARE(note->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!note->isReadOnly());
        auto close = window.findChild<QPushButton *>("closeButton");
        QVERIFY(close);
        QCOMPARE(close->text(), QString("Kapat"));
        // The button spans the full width and sits below the note.
        QCOMPARE(close->width(), window.width()); // full width, below the note
        QVERIFY(close->y() >= note->geometry().bottom());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void showsAndEditsTheCurrentMembersNote()
    {
        MemberFixture fixture;
        Dataset &members = fixture.members();
        MemberNoteWindow window(members);
        // The row is moved before showing, so the memo opens on member 512's note.
        QVERIFY(members.locate("UyeNo", 512));
        window.show();
        DBMemo *note = window.noteField();
        QCOMPARE(note->toPlainText(), QString("Not 512"));
        // Moves the cursor to the end so the typed text is appended.
        note->moveCursor(QTextCursor::End);
        test::typeText(note, ": kitabı yırttı");
        QCOMPARE(members.state(), Dataset::State::Edit);
        QCOMPARE(members.asString("UyeAciklama"), QString("Not 512: kitabı yırttı"));
        // Posted explicitly here; closingWritesTheNote covers posting by closing.
        members.post();
        QCOMPARE(fixture.stored(512, "UyeAciklama").toString(), QString("Not 512: kitabı yırttı"));

        // Moving the dataset to another row refreshes the memo without further calls.
        QVERIFY(members.locate("UyeNo", 12));
        QCOMPARE(note->toPlainText(), QString("Not 12"));
    }

    void closingWritesTheNote()
    {
        MemberFixture fixture;
        Dataset &members = fixture.members();
        MemberNoteWindow window(members);
        QVERIFY(members.locate("UyeNo", 12));
        window.show();
        window.noteField()->moveCursor(QTextCursor::End);
        test::typeText(window.noteField(), " geç getirir");
        // Closing posts the pending edit, so the state is back to Browse and the store holds the
        // new note.
        QTest::mouseClick(window.findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(members.state(), Dataset::State::Browse);
        QCOMPARE(fixture.stored(12, "UyeAciklama").toString(), QString("Not 12 geç getirir"));
    }
};

QTEST_MAIN(TestMemberNoteWindow)
#include "test_membernotewindow.moc"
