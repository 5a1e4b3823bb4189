// The backup window and what stands behind it: snapshot copies of live databases, the
// chosen files and only those, failures reported, and a backup put back or refused.
#include "autobackup.h"
#include "backupjob.h"
#include "backupwindow.h"
#include "connection.h"
#include "databasefile.h"
#include "error.h"
#include "fullfilesystem.h"
#include "libraryschema.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using belvira::test::ScriptedDialogs;

namespace {
// Exact text of the dialog shown after a successful backup. Tests compare dialog texts against it
// and check that failure reports never contain it.
const QString kSuccess = QStringLiteral("Yedekleme işlemi başarıyla tamamlandı.");

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal. Tests use it to compare bytes before and after an operation.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY inside this void helper only marks the test failed and returns from the helper, so the
// calling test keeps running past a failed write.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}

// The value is -1 when rowCounts has no entry for Liste, which no assertion here expects, so a
// missing table fails the comparison instead of passing as zero.
qint64 bookCount(const QString &path)
{
    return databasefile::rowCounts(path).value(QStringLiteral("Liste"), -1);
}

// Hidden files are listed too, so a leftover temporary copy shows up. Subfolders are not listed.
// The result is a set, so comparisons ignore order.
QSet<QString> fileNames(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    return QSet<QString>(names.begin(), names.end());
}
} // namespace

// init gives each test slot a fresh folder whose data subfolder holds Data.mdb with 20 books,
// User.dat with one user row and two ini files. cleanup tears this down in reverse order.
class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Tests read the dialogs the window showed from this object, and queue answers through answer
    // and answerFolder before clicking a button that asks.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Connection> m_library; ///< the program's own connection, kept open

    // The data folder the window is opened on; every test's live files are here.
    QString data() const { return m_dir->filePath(QStringLiteral("data")); }
    QString dataFile(const QString &name) const { return QDir(data()).filePath(name); }

    // Adds books numbered from to from+count-1 in one committed transaction. For example
    // addBooks(100, 5) adds books 100 to 104 and takes the count from 20 to 25.
    void addBooks(int from, int count)
    {
        Transaction tx(*m_library);
        for (int n = from; n < from + count; ++n)
            test::insertBook(*m_library, QStringLiteral("Liste"), test::fullBook(n));
        tx.commit();
    }

    /** Runs the window's backup into parent/name with the given boxes ticked. */
    void backUp(BackupWindow &window, const QString &parent, const QString &name, bool database,
        bool settings, bool users)
    {
        window.setLocation(parent);
        window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(name);
        window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(database);
        window.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(settings);
        window.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->setChecked(users);
        // The tests read the dialogs and files right after this click returns, so they expect the
        // backup to have finished within it.
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        // A new temporary folder per slot keeps files left by one test out of the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(data()));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_library = std::make_unique<Connection>();
        // The 20 books added next are the baseline every count in these tests starts from.
        m_library->openSqlite(dataFile(QStringLiteral("Data.mdb")), libraryTables());
        addBooks(1, 20);
        // This connection goes out of scope at the end of init, so only m_library keeps a database
        // open during the tests.
        Connection users;
        users.openSqlite(dataFile(QStringLiteral("User.dat")), {});
        users.exec(QStringLiteral("CREATE TABLE Usuarios (IdUser INTEGER, Login TEXT)"));
        users.exec(QStringLiteral("INSERT INTO Usuarios VALUES (1, 'admin')"));
        writeFile(dataFile(QStringLiteral("Belvira.ini")), "[Okul]\nAd=Atatürk\n");
        writeFile(dataFile(QStringLiteral("Settings.ini")), "[Kisitlama]\nSure=15\n");
    }
    void cleanup()
    {
        // The connection is reset first so Data.mdb is closed before the temporary folder holding
        // it is removed with m_dir.
        m_library.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    void copyOfADatabaseBeingWrittenIsConsistent()
    {
        // Big enough for the copy to take several steps; the writer commits between them,
        // which makes the copy start over, and holds an open transaction at the end.
        {
            // 3000 rows with a 900-character note each make the file span many pages, so the copy
            // reports progress several times.
            Transaction tx(*m_library);
            for (int n = 0; n < 3000; ++n) {
                m_library->exec(QStringLiteral("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAciklama) "
                                               "VALUES (:n, 'Üye', :note)"),
                    { { QStringLiteral("n"), n }, { QStringLiteral("note"), QString(900, u'ş') } });
            }
            tx.commit();
        }
        const QString target = m_dir->filePath(QStringLiteral("Data.mdb"));
        int writes = 0;
        // Below 100 percent the callback commits ten more books, at most three times, changing the
        // source mid copy. The expected count is 20 + 10 * writes, e.g. 50 when writes is 3.
        databasefile::copy(dataFile(QStringLiteral("Data.mdb")), target, [&](int percent) {
            if (percent < 100 && writes < 3) {
                addBooks(1000 + 10 * writes, 10);
                ++writes;
            }
        });
        // With no write during the copy, the test would not have exercised a changing source.
        QVERIFY(writes > 0);
        // The five books stay uncommitted while the second copy runs over the same target. The
        // rollback after it discards them, so they must not appear in the copy.
        m_library->begin();
        addBooks(5000, 5);
        databasefile::copy(dataFile(QStringLiteral("Data.mdb")), target);
        m_library->rollback();

        // check returns an empty string for a file that passes its integrity check.
        QCOMPARE(databasefile::check(target), QString());
        // The committed rows, and not the ones of the transaction still open.
        QCOMPARE(bookCount(target), 20 + 10 * writes);
        QCOMPARE(databasefile::rowCounts(target).value(QStringLiteral("Uyeler")), 3000);
        // Nothing left under a temporary name.
        QCOMPARE(fileNames(m_dir->path()), QSet<QString> { QStringLiteral("Data.mdb") });
    }

    void failedCopyLeavesTheEarlierOneWhole()
    {
        const QString target = m_dir->filePath(QStringLiteral("Data.mdb"));
        // A good first copy whose bytes the failed copy below must leave untouched.
        databasefile::copy(dataFile(QStringLiteral("Data.mdb")), target);
        const QByteArray earlier = readAll(target);
        // A source that is not a database fails half way through the copy.
        const QString broken = m_dir->filePath(QStringLiteral("broken.mdb"));
        // 8192 bytes of 'x' carry no database header, so copying from this file must fail.
        writeFile(broken, QByteArray(8192, 'x'));
        QVERIFY_THROWS_EXCEPTION(DbError, databasefile::copy(broken, target));
        // The earlier copy is byte for byte as it was. The file list shows no partial or temporary
        // file left beside it.
        QCOMPARE(readAll(target), earlier);
        QCOMPARE(fileNames(m_dir->path()),
            QSet<QString>({ QStringLiteral("Data.mdb"), QStringLiteral("broken.mdb") }));
    }

    // Each row gives the three boxes and the sorted names expected in the backup folder. The row
    // "as it opens" matches the default boxes checked in the test.
    void backupCopiesTheChosenFiles_data()
    {
        QTest::addColumn<bool>("database");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("users");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("as it opens")
            << true << false << true << QStringList { "Data.mdb", "User.dat" };
        QTest::newRow("database only") << true << false << false << QStringList { "Data.mdb" };
        QTest::newRow("settings only")
            << false << true << false << QStringList { "Belvira.ini", "Settings.ini" };
        QTest::newRow("everything")
            << true << true << true
            << QStringList { "Belvira.ini", "Data.mdb", "Settings.ini", "User.dat" };
    }
    void backupCopiesTheChosenFiles()
    {
        QFETCH(bool, database);
        QFETCH(bool, settings);
        QFETCH(bool, users);
        QFETCH(QStringList, expected);
        // The window starts with the boxes and name asserted below, before backUp changes them.
        BackupWindow window(data());
        // The boxes as the window opens.
        QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked());
        QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->isChecked());
        QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->isChecked());
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), "Yedek");

        // The folder and its missing parents are made inside the chosen location.
        const QString folder = m_dir->filePath(QStringLiteral("okul/yedekler/Yedek"));
        // okul does not exist yet and the name carries a subpath, so the window must create
        // okul/yedekler/Yedek with all its parents.
        backUp(window, m_dir->filePath(QStringLiteral("okul")), QStringLiteral("yedekler/Yedek"),
            database, settings, users);
        QCOMPARE(window.backupFolder(), folder);
        QCOMPARE(m_dialogs->texts(), QStringList { kSuccess });
        QStringList names = fileNames(folder).values();
        names.sort();
        QCOMPARE(names, expected);
        // The settings copy must match its source byte for byte.
        if (settings) {
            QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("Belvira.ini"))),
                readAll(dataFile(QStringLiteral("Belvira.ini"))));
        }
        // The database copy must hold the 20 books from init.
        if (database)
            QCOMPARE(bookCount(QDir(folder).filePath(QStringLiteral("Data.mdb"))), 20);
    }

    // Two backups go into one folder. The second must overwrite the first, leaving 25 books, the
    // new Settings.ini and exactly three files: Data.mdb, Belvira.ini and Settings.ini.
    void secondBackupReplacesTheFirst()
    {
        BackupWindow window(data());
        const QString folder = m_dir->filePath(QStringLiteral("Yedek"));
        backUp(window, m_dir->path(), QStringLiteral("Yedek"), true, true, false);
        addBooks(100, 5);
        writeFile(dataFile(QStringLiteral("Settings.ini")), "[Kisitlama]\nSure=30\n");
        backUp(window, m_dir->path(), QStringLiteral("Yedek"), true, true, false);
        QCOMPARE(m_dialogs->texts(), QStringList({ kSuccess, kSuccess }));
        QCOMPARE(bookCount(QDir(folder).filePath(QStringLiteral("Data.mdb"))), 25);
        QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("Settings.ini"))),
            QByteArray("[Kisitlama]\nSure=30\n"));
        QCOMPARE(fileNames(folder).size(), 3);
    }

    // With every box cleared the window only warns, and the backup folder is never created.
    void nothingChosenIsRefused()
    {
        BackupWindow window(data());
        backUp(window, m_dir->path(), QStringLiteral("Yedek"), false, false, false);
        QCOMPARE(m_dialogs->texts(), QStringList { "Yedekleme için seçim yapılmadı !" });
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Warning);
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Yedek"))));
    }

    // obstacle selects the setup in the test, and named is text the error dialog must contain.
    void failedCopiesAreReportedNotPraised_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("named");
        // A file where the backup folder should be: nothing can be written there.
        QTest::newRow("unwritable target") << QString("target") << QString("Yedek");
        QTest::newRow("missing source") << QString("source") << QString("User.dat");
        // A copy renamed over the live Data.mdb would cut the program off from its data.
        QTest::newRow("the data folder itself")
            << QString("itself") << QString("veri klasörünün kendisine");
    }
    void failedCopiesAreReportedNotPraised()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, named);
        // A plain file named Yedek blocks the folder, or User.dat is removed so its copy has no
        // source.
        if (obstacle == QLatin1String("target"))
            writeFile(m_dir->filePath(QStringLiteral("Yedek")), "not a folder");
        else if (obstacle == QLatin1String("source"))
            QVERIFY(QFile::remove(dataFile(QStringLiteral("User.dat"))));
        // Snapshot of the live database. It must be unchanged afterwards even when the backup
        // targets the data folder itself.
        const QByteArray live = readAll(dataFile(QStringLiteral("Data.mdb")));
        BackupWindow window(data());
        // For the row "itself" the target is m_dir plus data, which is the data folder the window
        // reads from.
        backUp(window, m_dir->path(), obstacle == QLatin1String("itself") ? "data" : "Yedek", true,
            false, true);
        QCOMPARE(readAll(dataFile(QStringLiteral("Data.mdb"))), live);
        // Exactly one critical dialog, and it carries no success message.
        QCOMPARE(m_dialogs->shown().size(), 1);
        const ScriptedDialogs::Shown shown = m_dialogs->shown().first();
        QCOMPARE(shown.icon, Dialogs::Icon::Critical);
        QVERIFY2(shown.text.startsWith(QStringLiteral("Yedekleme tamamlanamadı.")),
            qPrintable(shown.text));
        QVERIFY2(shown.text.contains(named), qPrintable(shown.text));
        QVERIFY(!shown.text.contains(kSuccess));
    }

    void aFullStickIsSaidInTurkish()
    {
        // The callback passed here does nothing.
        test::FullFileSystem full([](const QString &) {});
        // Only when how() reports tmpfs is the filesystem trimmed to leave a little room.
        if (full.how() == QStringLiteral("tmpfs")) {
            // A stick with room for a folder and a few small files, not for the database.
            QFile filler(full.folder() + QStringLiteral("/filler"));
            // Shrinks the filler by 24 KiB, clamped at zero so a smaller filler does not get a
            // negative size. The inode files are then removed so a folder and small files fit but
            // the database does not.
            QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - 24 * 1024)));
            for (int i = 0; i < 8; ++i)
                QFile::remove(full.folder() + QStringLiteral("/inode%1").arg(i));
        }
        BackupWindow window(data());
        backUp(window, full.folder(), "Yedek", true, true, true);
        QCOMPARE(m_dialogs->shown().size(), 1);
        const QString text = m_dialogs->shown().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Yedekleme tamamlanamadı.")), qPrintable(text));
        // The database's failure must be named with the file and a Turkish reason. The loop after
        // this rejects English error wording.
        QVERIFY2(text.contains(QStringLiteral("Data.mdb: Diskte yer kalmadı.")),
            qPrintable(full.how() + u'\n' + text));
        for (const char *english : { "disk is full", "No space", "File too large", "database" })
            QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
    }

    // copied lists the files that must still be in the backup folder despite the one failure.
    void settingsFileFailuresAreNamedAndTheRestCopied_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("copied");
        // A folder where a settings file's copy should go: that copy cannot be written.
        QTest::newRow("settings target cannot be written")
            << QString("target") << QString("Settings.ini")
            << QStringList { "Data.mdb", "Belvira.ini", "User.dat" };
        QTest::newRow("settings file not written yet")
            << QString("source") << QString("Belvira.ini: dosya bulunamadı")
            << QStringList { "Data.mdb", "Settings.ini", "User.dat" };
    }
    void settingsFileFailuresAreNamedAndTheRestCopied()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, named);
        QFETCH(QStringList, copied);
        const QString folder = m_dir->filePath(QStringLiteral("Yedek"));
        // A directory named Settings.ini is created where that file's copy should go. The other
        // row removes Belvira.ini from the data folder instead.
        if (obstacle == QLatin1String("target"))
            QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Settings.ini/x"))));
        else
            QVERIFY(QFile::remove(dataFile(QStringLiteral("Belvira.ini"))));
        BackupWindow window(data());
        backUp(window, m_dir->path(), QStringLiteral("Yedek"), true, true, true);
        QCOMPARE(m_dialogs->shown().size(), 1);
        const ScriptedDialogs::Shown shown = m_dialogs->shown().first();
        QCOMPARE(shown.icon, Dialogs::Icon::Critical);
        QVERIFY2(shown.text.startsWith(QStringLiteral("Yedekleme tamamlanamadı.")),
            qPrintable(shown.text));
        QVERIFY2(shown.text.contains(named), qPrintable(shown.text));
        // Each failure is one line naming the file and a reason after it.
        const QStringList lines = shown.text.section(QStringLiteral("\n\n"), 1).split(u'\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(
            lines.first().section(QStringLiteral(": "), 1).size() > 3, qPrintable(lines.first()));
        // Files other than the failed one are still copied.
        for (const QString &name : copied)
            QVERIFY2(QFileInfo(QDir(folder).filePath(name)).isFile(), qPrintable(name));
        // The window can be used again at once.
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void restorePutsTheBackupBack()
    {
        BackupWindow window(data());
        const QString folder = m_dir->filePath(QStringLiteral("Yedek"));
        backUp(window, m_dir->path(), QStringLiteral("Yedek"), true, true, true);
        // Work after the backup, which the restore undoes.
        addBooks(200, 7);
        writeFile(dataFile(QStringLiteral("Belvira.ini")), "[Okul]\nAd=Başka\n");
        const QByteArray changedIni = readAll(dataFile(QStringLiteral("Belvira.ini")));

        bool restarted = false;
        window.setAfterRestore([&] { restarted = true; });
        // Clearing drops the backup's success dialog, so shown() starts with the restore's
        // dialogs. The folder and the Yes answer are queued for the restore's folder choice and
        // question.
        m_dialogs->clear();
        m_dialogs->answerFolder(folder);
        m_dialogs->answer(QMessageBox::Yes);
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("restoreButton")), Qt::LeftButton);

        // The folder choice, the question and the report.
        QCOMPARE(m_dialogs->shown().first().caption, "Geri yüklenecek yedek klasörünü seçin");
        // mid(1) skips the folder chooser, leaving the question and the report.
        const QStringList texts = m_dialogs->texts().mid(1);
        QCOMPARE(texts.size(), 2);
        // The question names the files of the backup with their size and date.
        QVERIFY2(texts.at(0).contains(QStringLiteral("Data.mdb  (")), qPrintable(texts.at(0)));
        // The backup was made moments ago, so the question shows today's date.
        QVERIFY(texts.at(0).contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        QVERIFY(texts.at(1).startsWith(QStringLiteral("Yedek geri yüklendi.")));
        QVERIFY(restarted);
        // The program's open connection sees the restored rows.
        QCOMPARE(m_library->scalar(QStringLiteral("SELECT COUNT(*) FROM Liste")).toInt(), 20);
        QCOMPARE(
            readAll(dataFile(QStringLiteral("Belvira.ini"))), QByteArray("[Okul]\nAd=Atatürk\n"));
        // The files as they were before the restore are kept aside.
        const QStringList kept
            = QDir(data()).entryList({ QStringLiteral("Geri yükleme öncesi*") }, QDir::Dirs);
        QCOMPARE(kept.size(), 1);
        const QDir safety(QDir(data()).filePath(kept.first()));
        QCOMPARE(bookCount(safety.filePath(QStringLiteral("Data.mdb"))), 27);
        QCOMPARE(readAll(safety.filePath(QStringLiteral("Belvira.ini"))), changedIni);
        QCOMPARE(databasefile::check(safety.filePath(QStringLiteral("User.dat"))), QString());
    }

    void automaticBackupsAreListedByDateAndRestored()
    {
        // Three days' automatic backups, with 20, 23 and 26 books.
        const QString backups = m_dir->filePath(QStringLiteral("usb"));
        AutoBackupSettings settings;
        settings.folder = backups;
        // Day 0 backs up 20 books, and each later day adds 3 first, giving 23 and 26. The book
        // added after the loop makes the live count 27.
        for (int day = 0; day < 3; ++day) {
            if (day > 0)
                addBooks(100 * day, 3);
            QCOMPARE(int(AutoBackup::run(data(), settings, QDate(2026, 2, 27).addDays(day)).result),
                int(AutoBackup::Result::Done));
        }
        addBooks(900, 1);

        BackupWindow window(data());
        // The window lists the automatic backups from the folder this function returns.
        window.setAutomaticFolder([&] { return backups; });
        window.show();
        auto list = window.findChild<QListWidget *>(QStringLiteral("automaticBackupList"));
        auto restore = window.findChild<QPushButton *>(QStringLiteral("automaticRestoreButton"));
        QVERIFY(list && restore);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text());
        // The list is newest first, so row 1 is the middle day, whose backup holds 23 books.
        QCOMPARE(
            shown, (QStringList { "01.03.2026 Pazar", "28.02.2026 Cumartesi", "27.02.2026 Cuma" }));
        QVERIFY(!restore->isEnabled()); // nothing chosen yet

        bool restarted = false;
        window.setAfterRestore([&] { restarted = true; });
        m_dialogs->clear();
        m_dialogs->answer(QMessageBox::Yes);
        list->setCurrentRow(1);
        QVERIFY(restore->isEnabled());
        QTest::mouseClick(restore, Qt::LeftButton);
        const QStringList texts = m_dialogs->texts();
        QCOMPARE(texts.size(), 2);
        // The question names that day's backup folder in native separators.
        QVERIFY2(texts.at(0).contains(QDir::toNativeSeparators(
                     QDir(backups).filePath(QStringLiteral("2026-02-28")))),
            qPrintable(texts.at(0)));
        QVERIFY(texts.at(1).startsWith(QStringLiteral("Yedek geri yüklendi.")));
        QVERIFY(restarted);
        // The live database now has the 23 books of the chosen backup.
        QCOMPARE(m_library->scalar(QStringLiteral("SELECT COUNT(*) FROM Liste")).toInt(), 23);
    }

    void restoreRefusesTheDataFolderAndEmptyFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("said");
        // data is the live data folder. bos is a fresh empty folder.
        QTest::newRow("the data folder") << QString("data") << QString("veri klasörü");
        QTest::newRow("no backup in it") << QString("bos") << QString("yedeği bulunamadı");
    }
    void restoreRefusesTheDataFolderAndEmptyFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QString, said);
        // For the row "data" the folder already exists, and mkpath still succeeds.
        QVERIFY(QDir().mkpath(m_dir->filePath(folder)));
        const QByteArray before = readAll(dataFile(QStringLiteral("Data.mdb")));
        BackupWindow window(data());
        bool restarted = false;
        window.setAfterRestore([&] { restarted = true; });
        m_dialogs->answerFolder(m_dir->filePath(folder));
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("restoreButton")), Qt::LeftButton);
        // Only the folder choice and the warning are shown: the refusal comes before any question,
        // and no Yes is queued.
        QCOMPARE(m_dialogs->shown().size(), 2);
        QCOMPARE(m_dialogs->shown().last().icon, Dialogs::Icon::Warning);
        QVERIFY2(m_dialogs->lastText().contains(said), qPrintable(m_dialogs->lastText()));
        QVERIFY(!restarted);
        QCOMPARE(readAll(dataFile(QStringLiteral("Data.mdb"))), before);
    }

    void damagedOrForeignBackupIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("damaged database") << "Data.mdb" << QByteArray("garbage");
        QTest::newRow("damaged users") << "User.dat" << QByteArray("garbage");
        // foreign replaces the copy with a valid database holding only an unrelated table. The
        // other rows corrupt the copy.
        QTest::newRow("foreign database") << "Data.mdb" << QByteArray("foreign");
    }
    void damagedOrForeignBackupIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, damage);
        BackupWindow window(data());
        const QString folder = m_dir->filePath(QStringLiteral("Yedek"));
        backUp(window, m_dir->path(), QStringLiteral("Yedek"), true, true, true);
        const QString path = QDir(folder).filePath(file);
        if (damage == "foreign") {
            QVERIFY(QFile::remove(path));
            Connection other;
            other.openSqlite(path, {});
            other.exec(QStringLiteral("CREATE TABLE Fatura (No INTEGER)"));
        } else {
            // The header survives, the pages after it do not.
            QByteArray bytes = readAll(path);
            // SQLite's header is the first 100 bytes. Every seventh byte after it is overwritten.
            for (int i = 100; i < bytes.size(); i += 7)
                bytes[i] = char(0xA5);
            writeFile(path, bytes);
        }
        // Three books after the backup make 23 live. The refusal must leave that count as it is.
        addBooks(300, 3);
        const QByteArray before = readAll(dataFile(QStringLiteral("User.dat")));
        const QByteArray ini = readAll(dataFile(QStringLiteral("Settings.ini")));

        bool restarted = false;
        window.setAfterRestore([&] { restarted = true; });
        m_dialogs->clear();
        m_dialogs->answerFolder(folder);
        m_dialogs->answer(QMessageBox::Yes);
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("restoreButton")), Qt::LeftButton);

        // The folder choice, the question and the critical refusal naming the bad file.
        QCOMPARE(m_dialogs->shown().size(), 3);
        const ScriptedDialogs::Shown refusal = m_dialogs->shown().last();
        QCOMPARE(refusal.icon, Dialogs::Icon::Critical);
        QVERIFY2(refusal.text.contains(file), qPrintable(refusal.text));
        QVERIFY(refusal.text.contains(QStringLiteral("hiçbir dosya değiştirilmedi")));
        QVERIFY(!restarted);
        QCOMPARE(m_library->scalar(QStringLiteral("SELECT COUNT(*) FROM Liste")).toInt(), 23);
        QCOMPARE(readAll(dataFile(QStringLiteral("User.dat"))), before);
        QCOMPARE(readAll(dataFile(QStringLiteral("Settings.ini"))), ini);
        // No pre-restore folder is made, so the refusal happens before any live file is moved.
        QVERIFY(QDir(data())
                    .entryList({ QStringLiteral("Geri yükleme öncesi*") }, QDir::Dirs)
                    .isEmpty());
    }
};

// QTEST_MAIN creates the QApplication the widget tests need and runs every private slot.
QTEST_MAIN(TestBackup)
#include "test_backup.moc"
