/*
 * Checks the about box. It shows the school, class and program lines in growing bold sizes, and an
 * empty school leaves the program line where it was. Each ShadowLabel draws a shadow two pixels
 * down and right of its text. Address links turn red under the mouse and open through
 * QDesktopServices. Clicks are caught by UrlCatcher, which is registered as the handler for the
 * link's scheme, so no browser or mailer starts. The rendering test turns antialiasing off so that
 * text and shadow pixels have exact colours that boundsOf can match.
 */
#include "aboutbox.h"
#include "shadowlabel.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace belvira;

namespace {
const QString school = u"Yeşilvadi İlköğretim Okulu"_qs;
const QString className = u"8 / B"_qs;

/** The smallest rectangle holding the pixels that pass keep. */
QRect boundsOf(const QImage &image, const std::function<bool(QColor)> &keep)
{
    // Starts as a null rect. Uniting a null rect with a pixel's rect yields that pixel's rect, so
    // the first match seeds it. With no matching pixel the result stays empty, which the shadow
    // test checks against.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (keep(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
} // namespace

/** Receives the addresses the links open, in place of the desktop's browser and mailer. */
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every address received, in order. One click must leave exactly one entry.
    QList<QUrl> urls;

public Q_SLOTS:
    // Its name "open" is the method name passed to setUrlHandler, so QDesktopServices::openUrl
    // invokes it with the clicked address.
    void open(const QUrl &url) { urls.append(url); }
};

class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheSchoolTheClassAndTheProgram()
    {
        // The empty braces give no links.
        AboutBox box(school, className, {});
        QCOMPARE(box.objectName(), u"TForm7"_qs);
        QCOMPARE(box.windowTitle(), u" Hakkında"_qs);
        // Only the window type bits are compared, so other flags the box sets do not matter.
        QCOMPARE(box.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(box.schoolText(), school);
        QCOMPARE(box.classText(), className);
        QCOMPARE(box.programText(), u"Belvira 1.2"_qs);
        // Larger from line to line, all bold.
        const auto *schoolLine = box.findChild<ShadowLabel *>(u"schoolLabel"_qs);
        const auto *classLine = box.findChild<ShadowLabel *>(u"classLabel"_qs);
        const auto *programLine = box.findChild<ShadowLabel *>(u"programLabel"_qs);
        // The sizes rise from line to line: 16, 19, then 24 pixels.
        QCOMPARE(schoolLine->font().pixelSize(), 16);
        QCOMPARE(classLine->font().pixelSize(), 19);
        QCOMPARE(programLine->font().pixelSize(), 24);
        QVERIFY(programLine->font().bold());
        // No addresses given: no empty link panel either.
        QVERIFY(!box.findChild<QFrame *>(u"linkPanel"_qs));
    }

    void anEmptySchoolLeavesOnlyItsLineEmpty()
    {
        AboutBox withSchool(school, className, {});
        AboutBox without(QString(), className, {});
        // Both boxes are shown and exposed so that their layouts have run and the geometry is real
        // before it is compared.
        for (AboutBox *box : { &withSchool, &without }) {
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box));
        }
        QCOMPARE(without.schoolText(), QString());
        QCOMPARE(without.programText(), u"Belvira 1.2"_qs);
        const auto programY = [](const AboutBox &box) {
            return box.findChild<ShadowLabel *>(u"programLabel"_qs)->geometry().top();
        };
        // Equal tops mean an empty school line still keeps its place in the layout.
        QCOMPARE(programY(without), programY(withSchool));
    }

    void linesHaveAShadowBelowAndRight()
    {
        ShadowLabel line(u"İİ"_qs, 24);
        QFont sharp = line.font();
        // With antialiasing off, every painted pixel is exactly one palette colour, so the pixel
        // tests can use plain equality.
        sharp.setStyleStrategy(QFont::NoAntialias);
        line.setFont(sharp);
        QPalette colours = line.palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
        // Gray is set only as the disabled text colour, so any gray pixel in the rendered image is
        // shadow.
        colours.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
        line.setPalette(colours);
        line.resize(line.sizeHint());
        QImage image(line.size(), QImage::Format_RGB32);
        // Unpainted pixels stay white, which matches neither the text test nor the shadow test.
        image.fill(Qt::white);
        line.render(&image);

        const QRect text = boundsOf(image, [](QColor c) { return c == QColor(Qt::black); });
        const QRect shadow = boundsOf(image, [](QColor c) { return c == QColor(Qt::gray); });
        QVERIFY(!text.isEmpty());
        QVERIFY(!shadow.isEmpty());
        // The bottom-right corners are compared because the text covers part of the shadow's
        // top-left area but never its far corner. The comparison fixes the offset at (2, 2).
        QCOMPARE(shadow.bottomRight(), text.bottomRight() + QPoint(2, 2));
    }

    void linksAreBlueRedUnderTheMouseAndOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<AddressLabel::Kind>("kind");
        QTest::addColumn<QUrl>("opened");
        // A web address opens unchanged, while a mail address opens with "mailto:" in front.
        QTest::newRow("web") << u"https://kitaplik.okul.test/belvira"_qs << AddressLabel::Kind::Web
                             << QUrl(u"https://kitaplik.okul.test/belvira"_qs);
        QTest::newRow("mail") << u"kitaplik@okul.test"_qs << AddressLabel::Kind::Mail
                              << QUrl(u"mailto:kitaplik@okul.test"_qs);
    }

    void linksAreBlueRedUnderTheMouseAndOpen()
    {
        QFETCH(QString, address);
        QFETCH(AddressLabel::Kind, kind);
        QFETCH(QUrl, opened);
        // One link entry, made of a caption, the address and its kind.
        AboutBox box(school, className, { { u"Web :"_qs, address, kind } });
        QCOMPARE(box.linkLabels().size(), 1);
        AddressLabel *link = box.linkLabels().first();
        QCOMPARE(link->text(), address);
        const auto colour = [link] {
            return link->palette().color(QPalette::WindowText);
        };
        QCOMPARE(colour(), QColor(Qt::blue));

        // A synthetic enter event at (1, 1) triggers the hover colour without moving the real
        // pointer. The matching leave event brings back blue.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(link, &enter);
        QCOMPARE(colour(), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        QCOMPARE(colour(), QColor(Qt::blue));

        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(opened.scheme(), &catcher, "open");
        box.show();
        // The box is shown first so the click lands on a visible, exposed widget.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(link, Qt::LeftButton);
        // The handler is removed before the comparison, because a failing QCOMPARE returns at once
        // and would leave the handler pointing at the catcher after it is destroyed.
        QDesktopServices::unsetUrlHandler(opened.scheme());
        QCOMPARE(catcher.urls, QList<QUrl> { opened });
    }

    void onlyGivenAddressesAreShown()
    {
        // The program is built without addresses of its own unless they are given; it never
        // shows a made-up one.
        for (const AboutBox::Link &link : AboutBox::programLinks()) {
            // Each built-in link needs a real address, with no blanks and no placeholder
            // containing "example".
            QVERIFY(!link.address.trimmed().isEmpty());
            QVERIFY(!link.address.contains(u"example"_qs));
        }
        AboutBox box(school, className, AboutBox::programLinks());
        // Each given link gets its own label.
        QCOMPARE(box.linkLabels().size(), AboutBox::programLinks().size());
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
