// The automatic backup at exit: after the question, at each exit into the day's folder,
// remembered in Settings.ini with its folder; a failure is told in one message, never keeps
// the program open, and the next start's start page shows it; a clock set back behind the
// kept backups neither removes the backup just taken nor names one that is gone.
#include "appfixture.h"
#include "autobackup.h"
#include "backupsettingsfile.h"
#include "clock.h"
#include "databasefile.h"
#include "inifile.h"
#include "librarydata.h"
#include "lockholder.h"
#include "readonlyfolder.h"
#include "startpage.h"
#include "startupwindows.h"
#include "testdata.h"
#include "testlogin.h"
#include "teststore.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QThread>
#include <atomic>

using namespace belvira;
using namespace belvira::test;

namespace {
const QDate kToday(2026, 3, 2);

QStringList datedFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

BackupRecord record(const QString &dataFolder)
{
    return readBackupRecord(IniFile(QDir(dataFolder).filePath("Settings.ini")));
}
} // namespace

class TestExitBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        setTodayProvider([] { return kToday; });
    }
    void cleanup() { setTodayProvider({}); }

    void exitTakesTheDaysBackupOnce()
    {
        AppFixture f;
        const QString backups = QDir(f.folder()).filePath("Yedekler");
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        QCOMPARE(f.dialogs().texts(), QStringList { "Programdan çıkmak istiyor musunuz?" });
        if (f.window().data().connection().isServer()) {
            // The folder's database files are not what the run used: nothing is copied, and
            // no backup is recorded as taken.
            QVERIFY(!QDir(backups).exists());
            QVERIFY(!record(f.folder()).last.isValid());
            return;
        }
        QCOMPARE(datedFolders(backups), QStringList { "2026-03-02" });
        QCOMPARE(QDir(QDir(backups).filePath("2026-03-02")).entryList(QDir::Files, QDir::Name),
            (QStringList { "Belvira.ini", "Data.mdb", "Settings.ini", "User.dat" }));
        QCOMPARE(record(f.folder()).last.date(), kToday);
        QCOMPARE(record(f.folder()).folder, QDir(backups).filePath("2026-03-02"));
        QVERIFY(record(f.folder()).failure.isEmpty());

        // The teacher opens the program again and lends thirty books until the afternoon: the
        // next exit puts them into the day's backup.
        f.window().show();
        for (int n = 1; n <= 30; ++n)
            insertBook(f.window().data().connection(), "Liste", fullBook(n));
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        QCOMPARE(datedFolders(backups), QStringList { "2026-03-02" });
        QCOMPARE(
            databasefile::rowCounts(QDir(backups).filePath("2026-03-02/Data.mdb")).value("Liste"),
            30);
    }

    void aClockSetBackKeepsTheBackupJustTakenAndNamesIt()
    {
        if (test::onTestServer())
            QSKIP("the automatic backup copies the data folder's files; none on a server");
        AppFixture f;
        const QString backups = QDir(f.folder()).filePath("Yedekler");
        // Ten exits in March 2027; then the computer's date is set back.
        for (int day = 1; day <= 10; ++day) {
            setTodayProvider([day] { return QDate(2027, 3, day); });
            f.window().show();
            f.dialogs().answer(QMessageBox::Yes);
            QVERIFY(f.window().close());
        }
        QCOMPARE(datedFolders(backups).size(), 10);
        const QDate setBack(2026, 12, 13);
        setTodayProvider([setBack] { return setBack; });
        f.window().show();
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        const QString taken = QDir(backups).filePath("2026-12-13");
        QVERIFY(QFileInfo(QDir(taken).filePath("Data.mdb")).isFile());
        QCOMPARE(datedFolders(backups).size(), 10);
        QVERIFY(!datedFolders(backups).contains("2027-03-01"));
        QCOMPARE(record(f.folder()).folder, taken);

        // The next start names the backup just taken, in the folder where it is.
        MainWindow next(f.folder());
        QVERIFY(logIn(next));
        next.setRunWindows(StartupWindows::createAll(next));
        next.resize(1024, 700);
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        const QLabel *last = next.startPage()->findChild<QLabel *>("StartLastBackup");
        QVERIFY2(last->text().startsWith("Son yedek: bugün (13.12.2026"), qPrintable(last->text()));
        QVERIFY2(last->text().contains(QDir::toNativeSeparators(taken)), qPrintable(last->text()));

        // That folder removed by hand: the page names the newest one that is there.
        QVERIFY(QDir(taken).removeRecursively());
        next.startPage()->refresh();
        QVERIFY2(
            last->text().contains(QDir::toNativeSeparators(QDir(backups).filePath("2027-03-10"))),
            qPrintable(last->text()));
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(next.close());
    }

    void anotherCopyTakingTheBackupIsWaitedFor()
    {
        if (test::onTestServer())
            QSKIP("the automatic backup copies the data folder's files; none on a server");
        AppFixture f;
        const QString backups = QDir(f.folder()).filePath("Yedekler");
        QVERIFY(QDir().mkpath(backups));
        // Another copy of the program on this folder is taking its backup at this moment.
        test::LockHolder other(QDir(backups).filePath(AutoBackup::lockFileName()), 700);
        other.start();
        QTRY_VERIFY(other.locked || other.isFinished());
        QVERIFY(other.locked);
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        other.wait();
        // Nothing but the exit question: no failure is told, and this copy's backup is there.
        QCOMPARE(f.dialogs().texts(), QStringList { "Programdan çıkmak istiyor musunuz?" });
        QCOMPARE(datedFolders(backups), QStringList { "2026-03-02" });
        QCOMPARE(record(f.folder()).folder, QDir(backups).filePath("2026-03-02"));
        QVERIFY(record(f.folder()).failure.isEmpty());
    }

    void noBackupWhenStayingOrSwitchedOff()
    {
        AppFixture f;
        const QString backups = QDir(f.folder()).filePath("Yedekler");
        f.dialogs().answer(QMessageBox::No);
        QVERIFY(!f.window().close());
        QVERIFY(!QFileInfo::exists(backups));
        f.find<QCheckBox>("autoBackupBox")->setChecked(false);
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        QVERIFY(!QFileInfo::exists(backups));
    }

    void aReadOnlyFolderIsToldAndTheProgramStillCloses()
    {
        if (test::onTestServer())
            QSKIP("the automatic backup copies the data folder's files; none on a server");
        ReadOnlyFolder readOnly;
        if (!readOnly.isUsable())
            QSKIP("no folder can be made read-only here");
        const QString locked = readOnly.path();
        AppFixture f;
        f.find<QLineEdit>("autoBackupFolderEdit")->setText(locked);
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        const QList<ScriptedDialogs::Shown> shown = f.dialogs().shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(1).text.startsWith(
                     "Otomatik yedekleme yapılamadı; program yine de kapanacak."),
            qPrintable(shown.at(1).text));
        QVERIFY(shown.at(1).text.contains(QDir::toNativeSeparators(locked)));
        QCOMPARE(shown.at(1).icon, Dialogs::Icon::Critical);
        QVERIFY(datedFolders(locked).isEmpty());
        QVERIFY(record(f.folder()).failure.contains(QDir::toNativeSeparators(locked)));

        // The next start says so on its start page.
        MainWindow next(f.folder());
        QVERIFY(logIn(next));
        next.setRunWindows(StartupWindows::createAll(next));
        next.resize(1024, 700);
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        const QLabel *failure = next.startPage()->findChild<QLabel *>("startBackupFailure");
        QVERIFY(failure->isVisible());
        QVERIFY2(failure->text().contains(QDir::toNativeSeparators(locked)),
            qPrintable(failure->text()));
        const QLabel *last = next.startPage()->findChild<QLabel *>("StartLastBackup");
        QVERIFY(last->property("warning").toBool());

        // A backup that works again takes the warning away.
        f.dialogs().clear();
        next.findChild<QLineEdit *>("autoBackupFolderEdit")->clear();
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(next.close());
        QVERIFY(record(f.folder()).failure.isEmpty());
        QCOMPARE(record(f.folder()).last.date(), kToday);
    }
};

BELVIRA_APP_TEST_MAIN(TestExitBackup)
#include "test_exitbackup.moc"
