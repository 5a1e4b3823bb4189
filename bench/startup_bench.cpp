// Start-up: from the program's entry to the login dialog shown (offscreen), and from OK
// pressed in it to the painted main window; on an empty data folder (first start: Data.mdb
// and User.dat created) and on libraries in use of the sizes given (100,000 books by default),
// with OK pressed at once and after two seconds of typing.
#include "application.h"
#include "benchutil.h"
#include "catalogue.h"
#include "dialogs.h"
#include "librarydata.h"
#include "logindialog.h"
#include "mainwindow.h"
#include "program.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace belvira;
using namespace belvira::bench;

namespace {
/** Message boxes that answer at once, so that only the program's own work is timed. */
class QuietDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton message(
        QWidget *, const QString &, const QString &, Icon, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    bool inputText(QWidget *, const QString &, const QString &, QString *, bool) override
    {
        return false;
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    void beep() override { }
};

struct StartTimes
{
    double toLoginDialog = 0;
    double okToShownWindow = 0;
    double applyRights = 0; ///< the best of 20 passes over the menu and the commands
};

/** typingMs: how long the user takes to type the login before OK. */
StartTimes startTimed(const QString &folder, int typingMs = 0)
{
    QElapsedTimer timer;
    StartTimes times;
    qint64 okPressed = 0;
    std::function<void()> answer = [&] {
        auto dialog = qobject_cast<LoginDialog *>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
            QTimer::singleShot(0, answer);
            return;
        }
        times.toLoginDialog = double(timer.nsecsElapsed()) / 1e6;
        QTest::qWait(typingMs);
        dialog->findChild<QLineEdit *>(QStringLiteral("EditUsuario"))
            ->setText(QStringLiteral("Admin"));
        dialog->findChild<QLineEdit *>(QStringLiteral("EditSenha"))
            ->setText(QStringLiteral("Vorek"));
        okPressed = timer.nsecsElapsed();
        dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
    };
    QTimer::singleShot(0, answer);
    timer.start();
    // With BELVIRA_BENCH_SERVER the store is the bench's database on that server, as
    // --database names it.
    auto window = Program::start(folder, nullptr, chosenStore());
    if (!window || !QTest::qWaitForWindowExposed(window.get()))
        qFatal("the main window did not show");
    QCoreApplication::processEvents();
    times.okToShownWindow = double(timer.nsecsElapsed() - okPressed) / 1e6;
    times.applyRights = 1e9;
    for (int i = 0; i < 20; ++i)
        times.applyRights = std::min(times.applyRights, timeMs([&] { window->applyRights(); }));
    window->hide();
    return times;
}
} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer process;
    process.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QuietDialogs dialogs;
    setDialogs(&dialogs);
    report(QStringLiteral("application object ready"), double(process.nsecsElapsed()) / 1e6, "ms");

    QTemporaryDir empty;
    StartTimes first;
    {
        BenchStore store;
        report(QStringLiteral("store: %1").arg(store.name()), 0, "");
        first = startTimed(empty.path());
    }
    report(QStringLiteral("first start on an empty folder, to the login dialog shown"),
        first.toLoginDialog, "ms");
    report(QStringLiteral("first start on an empty folder, OK to the shown main window"),
        first.okToShownWindow, "ms");

    for (int books : sizesFromArguments(argc, argv)) {
        QTemporaryDir dir;
        BenchStore store;
        {
            LibraryData data(dir.path());
            generateCatalogue(data.connection(), { books, 500, 1000, 5000 });
        }
        // A library in use has its users: the first start of its users (User.dat made, the
        // first administrator's box) is not timed.
        startTimed(dir.path());
        const StartTimes times = startTimed(dir.path());
        report(QStringLiteral("start with %1 books, to the login dialog shown").arg(books),
            times.toLoginDialog, "ms");
        report(QStringLiteral("start with %1 books, OK to the shown main window").arg(books),
            times.okToShownWindow, "ms");
        report(QStringLiteral("rights applied to the whole menu and command list"),
            times.applyRights, "ms");
        // A login typed in two seconds: the library's check of the start (on a thread of its
        // own meanwhile) is done by the time OK is pressed.
        const StartTimes typed = startTimed(dir.path(), 2000);
        report(QStringLiteral("start with %1 books, login typed in 2 s, to the login dialog shown")
                   .arg(books),
            typed.toLoginDialog, "ms");
        report(QStringLiteral("start with %1 books, login typed in 2 s, OK to the shown main window")
                   .arg(books),
            typed.okToShownWindow, "ms");
    }
    report(QStringLiteral("peak resident memory"), peakResidentMb(), "MB");
    setDialogs(nullptr);
    return 0;
}
