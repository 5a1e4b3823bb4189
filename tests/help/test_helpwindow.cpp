/*
 * Checks the help window. It is frameless, with its own strip holding a title and an X button,
 * above read-only fixed-pitch text that is exactly helpText(). The text splits into thirteen
 * heading-and-paragraph blocks in a fixed order, and chosen sections mention what their headings
 * promise. Dragging the strip moves the window, dragging the text does not, and X or Escape hides
 * it. The drags use hand-built mouse events sent straight to the widget through sendMouse and
 * drag, with the held buttons set on each event.
 */
#include "helptext.h"
#include "helpwindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace belvira;

namespace {
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons held)
{
    const QPoint global = widget->mapToGlobal(local);
    // A move event reports no changed button while the held buttons still include Left, as Qt does
    // for a real drag. Press and release both report the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

/** Presses the left button at from inside widget, moves by delta and lets go. */
void drag(QWidget *widget, QPoint from, QPoint delta)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The widget may have moved with the window: go on from where the pointer is.
    const QPoint globalTarget = widget->mapToGlobal(from) + delta;
    sendMouse(widget, QEvent::MouseMove, widget->mapFromGlobal(globalTarget), Qt::LeftButton);
    // The release comes at the same point as the move, so the drag ends where the move left the
    // pointer, with no button still held.
    sendMouse(widget, QEvent::MouseButtonRelease, widget->mapFromGlobal(globalTarget), {});
}
} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksLikeItsOwnTitleBarAboveTheText()
    {
        HelpWindow window;
        QCOMPARE(window.objectName(), u"TFrmYardim"_qs);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        // The window must open at exactly 574 by 363.
        QCOMPARE(window.size(), QSize(574, 363));
        QCOMPARE(window.titleStrip()->findChild<QLabel *>(u"titleLabel"_qs)->text(), u"Yardım"_qs);
        auto *close = window.titleStrip()->findChild<QToolButton *>(u"closeButton"_qs);
        QCOMPARE(close->text(), u"X"_qs);
        QCOMPARE(close->toolTip(), u"Kapat"_qs);
        QVERIFY(close->autoRaise());

        QPlainTextEdit *text = window.textArea();
        QVERIFY(text->isReadOnly());
        QVERIFY(QFontInfo(text->font()).fixedPitch());
        QCOMPARE(text->palette().color(QPalette::Base), QColor(0xD6, 0xDF, 0xF7));
        // The text shown must match helpText() character for character.
        QCOMPARE(text->toPlainText(), helpText());
    }

    void theThirteenHeadingsStandInOrderEachWithAParagraph()
    {
        const QStringList expected = { u" PROGRAM KULLANIMI"_qs, u" YETKİ AYARLARI:"_qs,
            u" PROGRAMI BAŞLATMA:"_qs, u" SABİT BİLGİLER:"_qs, u" VERİTABANI İŞLEMLERİ:"_qs,
            u" PROGRAM AYARLARI:"_qs, u" DEMİRBAŞ KİTAP GİRİŞİ:"_qs, u" KİTAP ALIŞ VERİŞİ :"_qs,
            u" ÜYE KAYIT:"_qs, u" ÖDÜNÇTEKİ KİTAPLAR:"_qs, u" ARŞİV:"_qs, u" İSTATİSTİKLER:"_qs,
            u" YAZDIRMA:"_qs };

        // Read back from what the window shows: a heading line, its paragraph, a blank line.
        HelpWindow window;
        // Blocks are separated by one blank line. Exactly thirteen blocks also rules out doubled
        // blank lines and a trailing blank line, since either would add an extra block.
        const QStringList blocks = window.textArea()->toPlainText().split(u"\n\n"_qs);
        QCOMPARE(blocks.size(), expected.size());
        for (int i = 0; i < blocks.size(); ++i) {
            // The first line is the heading, and the rest, from the second line on, is the
            // paragraph.
            const QString heading = blocks[i].section(u'\n', 0, 0);
            const QString paragraph = blocks[i].section(u'\n', 1);
            QCOMPARE(heading, expected[i]);
            QVERIFY2(paragraph.size() > 200, qPrintable(heading));
            // Each paragraph is one long line of more than 200 characters.
            QVERIFY2(!paragraph.contains(u'\n'), qPrintable(heading));
        }
    }

    void paragraphsTellWhatTheirHeadingIsAbout_data()
    {
        // Indexes count from 0 in helpSections(), so 2 is " PROGRAMI BAŞLATMA:" and 12 is "
        // YAZDIRMA:" in the heading list above.
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("start") << 2 << QStringList { u"\"Başlat\""_qs, u"F9"_qs };
        QTest::newRow("school") << 3 << QStringList { u"boş bırakmayın"_qs };
        QTest::newRow("database") << 4 << QStringList { u"yeniden başlatın"_qs, u"Yedek"_qs };
        QTest::newRow("inventory numbers") << 6 << QStringList { u"dört karakter"_qs, u"0007"_qs };
        QTest::newRow("lending") << 7 << QStringList { u"\"Ödünç Kitap Ver\""_qs };
        QTest::newRow("members") << 8 << QStringList { u"beş haneye"_qs };
        QTest::newRow("loans") << 9 << QStringList { u"kırmızı"_qs, u"Eşit/Eski Tarihleri Süz"_qs };
        QTest::newRow("printing") << 12 << QStringList { u"bütün kullanıcılara"_qs };
    }

    void paragraphsTellWhatTheirHeadingIsAbout()
    {
        QFETCH(int, section);
        QFETCH(QStringList, mentions);
        // Reads the section body straight from helpSections(), without opening a window.
        const QString body = helpSections().at(section).body;
        for (const QString &mention : mentions)
            QVERIFY2(body.contains(mention), qPrintable(mention));
    }

    void dragsByItsStripOnly()
    {
        HelpWindow window;
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The start position is read after showing, because the window may not sit exactly where
        // it was moved.
        const QPoint start = window.pos();

        // Drags from (60, 10) inside the strip by (40, 30). The window must move by exactly that
        // delta.
        drag(window.titleStrip(), QPoint(60, 10), QPoint(40, 30));
        QCOMPARE(window.pos(), start + QPoint(40, 30));

        // Dragging in the text selects text; the window stays.
        drag(window.textArea()->viewport(), QPoint(60, 40), QPoint(40, 30));
        // The position must be unchanged after the drag in the text.
        QCOMPARE(window.pos(), start + QPoint(40, 30));
    }

    void closesWithItsXOrEscape_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("X") << false;
        QTest::newRow("Escape") << true;
    }

    void closesWithItsXOrEscape()
    {
        QFETCH(bool, byEscape);
        HelpWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (byEscape)
            QTest::keyClick(window.textArea(), Qt::Key_Escape);
        else
            QTest::mouseClick(window.findChild<QToolButton *>(u"closeButton"_qs), Qt::LeftButton);
        // Closing only hides the window here. It stays alive until the end of the test.
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
