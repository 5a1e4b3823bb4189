// Every page, sub-page and run window of the program on a 1024 × 768 screen, as school
// computers and projectors still run: nothing cut, nothing off the edge.
#include "appfixture.h"
#include "backupwindow.h"
#include "bookeditor.h"
#include "membereditor.h"
#include "membernotewindow.h"
#include "page.h"
#include "repairwindow.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "startpage.h"
#include "startupwindows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace belvira;
using namespace Qt::StringLiterals;
using belvira::test::AppFixture;

class TestScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPageFitsA1024By768Screen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("subPage"); // a statistics sub-page's button, or none
        QTest::newRow("book list") << u"BtnMenu1"_s << QString();
        QTest::newRow("archive") << u"BtnMenu2"_s << QString();
        QTest::newRow("lending") << u"BtnMenu3"_s << QString();
        QTest::newRow("statistics") << u"BtnMenu4"_s << QString();
        QTest::newRow("readers") << u"BtnMenu4"_s << u"Button3"_s;
        QTest::newRow("books read") << u"BtnMenu4"_s << u"Button5"_s;
        QTest::newRow("reading list") << u"BtnMenu4"_s << u"Button6"_s;
        QTest::newRow("one member's readings") << u"BtnMenu4"_s << u"Button9"_s;
        QTest::newRow("members") << u"BtnMenu5"_s << QString();
        QTest::newRow("members' books") << u"BtnMenu6"_s << QString();
    }
    void everyPageFitsA1024By768Screen()
    {
        QFETCH(QString, button);
        QFETCH(QString, subPage);
        AppFixture f;
        f.start();
        f.click(f.find<QPushButton>(button));
        if (!subPage.isEmpty())
            f.find<QPushButton>(subPage)->click();
        // A maximised window on a 1024 × 768 screen, less its frame and a task bar.
        f.window().resize(1024, 700);
        f.idle();
        f.window().layout()->activate();
        QVERIFY2(f.window().minimumSizeHint().width() <= 1024,
            qPrintable(QString::number(f.window().minimumSizeHint().width())));
        QCOMPARE(f.window().width(), 1024);
        // Every button and box on the page is whole and inside the window.
        const QRect inside = f.window().rect();
        for (QWidget *w : f.window().visiblePage()->findChildren<QWidget *>()) {
            if (!w->isVisible()
                || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)))
                continue;
            const QRect at(w->mapTo(&f.window(), QPoint(0, 0)), w->size());
            QVERIFY2(inside.contains(at), qPrintable(w->objectName()));
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        }
        // The statistics lists show all their columns: no chart or list beside them squeezes
        // them into scrolling.
        for (const QString &name : { u"DBGrid2"_s, u"DBGrid4"_s, u"SrDBGrid2"_s, u"SrDBGrid4"_s }) {
            auto *grid = f.window().findChild<QAbstractScrollArea *>(name);
            if (grid && grid->isVisible())
                QVERIFY2(grid->horizontalScrollBar()->maximum() == 0, qPrintable(name));
        }
    }

    void theStartPageFitsA1024By768Screen_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("before Başlat") << false;
        QTest::newRow("beside the left menu") << true;
    }
    void theStartPageFitsA1024By768Screen()
    {
        QFETCH(bool, started);
        AppFixture f;
        if (started)
            f.start();
        // Its tallest form: the first steps on an empty library and the note on rights.
        StartPage *start = f.window().startPage();
        start->setButtonAllowed(u"startLendingButton"_s, false);
        f.window().resize(1024, 700);
        f.idle();
        f.window().layout()->activate();
        QVERIFY(start->isVisible());
        QVERIFY2(f.window().minimumSizeHint().width() <= 1024,
            qPrintable(QString::number(f.window().minimumSizeHint().width())));
        QVERIFY2(start->minimumSizeHint().height() <= start->height(),
            qPrintable(QStringLiteral("%1 > %2")
                           .arg(start->minimumSizeHint().height())
                           .arg(start->height())));
        const QRect inside = f.window().rect();
        for (QWidget *w : start->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const QRect at(w->mapTo(&f.window(), QPoint(0, 0)), w->size());
            QVERIFY2(inside.contains(at), qPrintable(w->objectName()));
            if (qobject_cast<QAbstractButton *>(w))
                QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        }
    }

    void everyRunWindowFitsA1024By768Screen()
    {
        AppFixture f;
        const RunWindows &windows = f.window().runWindows();
        const QList<QDialog *> dialogs
            = { windows.bookEditor, windows.memberEditor, windows.memberNote, windows.settings,
                  windows.schoolInfo, windows.repair, windows.backup };
        for (QDialog *window : dialogs) {
            if (!window)
                continue;
            window->ensurePolished();
            const QSize size = window->sizeHint().expandedTo(window->minimumSize());
            QVERIFY2(
                size.width() <= 1024 && size.height() <= 700, qPrintable(window->objectName()));
        }
    }
};

BELVIRA_APP_TEST_MAIN(TestScreenFit)
#include "test_screenfit.moc"
