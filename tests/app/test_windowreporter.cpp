/*
 * Checks WindowReporter, installed as an application-wide event filter. It reports each window it
 * sees as one "window: " line through a callback, naming the window by its objectName, or by its
 * class name when it has none. Dialogs it reports are ended without user input: message boxes
 * finish before the guard timer, and a plain dialog ends Rejected. Other windows stay open, and
 * their child widgets are not reported. init makes a fresh reporter that collects lines into
 * m_lines, and cleanup deletes it so no filter outlives a test.
 */
#include "windowreporter.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace belvira;
using namespace Qt::StringLiterals;

class TestWindowReporter : public QObject
{
    Q_OBJECT

    QStringList m_lines;
    WindowReporter *m_reporter = nullptr;

    /** Runs a dialog's own loop; a dialog the reporter left open is ended with 42 later. */
    static int runDialog(QDialog &dialog)
    {
        // This is a guard against a dialog left open. The timer is parented to the dialog, so it
        // dies with it, and a result of 42 means the reporter did not end the dialog.
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(42); });
        return dialog.exec();
    }

private Q_SLOTS:
    void init()
    {
        m_lines.clear();
        m_reporter = new WindowReporter(qApp, [this](const QString &line) { m_lines << line; });
        qApp->installEventFilter(m_reporter);
    }

    void cleanup()
    {
        delete m_reporter;
        m_reporter = nullptr;
    }

    void dialogsAreNamedAndCancelled_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("reported");
        QTest::newRow("named dialog") << u"TLoginForm"_s << u"window: TLoginForm"_s;
        // An unnamed box is reported by its class name instead.
        QTest::newRow("unnamed box") << QString() << u"window: QMessageBox"_s;
    }

    void dialogsAreNamedAndCancelled()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, reported);
        QMessageBox box(QMessageBox::Information, u"Belvira"_s, u"Bilgi"_s, QMessageBox::Ok);
        box.setObjectName(objectName);
        const int result = runDialog(box);
        QCOMPARE(m_lines, QStringList { reported });
        QVERIFY(result != 42);
    }

    void loginLikeDialogEndsAsCancel()
    {
        QDialog dialog;
        dialog.setObjectName(u"TLoginForm"_s);
        QCOMPARE(runDialog(dialog), int(QDialog::Rejected));
        QCOMPARE(m_lines, QStringList { u"window: TLoginForm"_s });
    }

    void otherWindowsAreNamedAndStay()
    {
        QWidget window;
        window.setObjectName(u"TForm1"_s);
        auto *child = new QWidget(&window);
        child->setObjectName(u"Panel5"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The short wait gives the reporter time to act on the window. The window must still be
        // visible afterwards, and its child Panel5 must not appear in the lines.
        QTest::qWait(50);
        QVERIFY(window.isVisible());
        QCOMPARE(m_lines, QStringList { u"window: TForm1"_s });
    }
};

QTEST_MAIN(TestWindowReporter)
#include "test_windowreporter.moc"
