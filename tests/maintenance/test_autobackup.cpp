// The backup the program takes by itself at exit: each exit refreshes the day's folder as a
// whole, the oldest dated folders removed beyond the number kept (never the one just taken,
// whatever the clock says), an unwritable or full folder reported in Turkish with nothing
// left behind, two copies of the program exiting together, the leftovers of one that stopped
// half way, and a copy of a database another program writes meanwhile that is whole.
#include "autobackup.h"
#include "connection.h"
#include "databasefile.h"
#include "fullfilesystem.h"
#include "libraryschema.h"
#include "lockholder.h"
#include "readonlyfolder.h"
#include "testdata.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace belvira;

namespace {
const QDate kMonday(2026, 3, 2);

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}

QStringList folderNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

/** Everything in folder but the dated folders and the lock: what a backup left lying about. */
QStringList strays(const QString &folder)
{
    QStringList found;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == AutoBackup::lockFileName())
            continue;
        if (entry.isDir()) {
            const QDate date = QDate::fromString(entry.fileName(), QStringLiteral("yyyy-MM-dd"));
            if (date.isValid()) {
                // Inside a dated folder: the four files and nothing else.
                const QStringList inside = QDir(entry.filePath())
                                               .entryList(QDir::AllEntries | QDir::Hidden
                                                   | QDir::System | QDir::NoDotAndDotDot);
                for (const QString &name : inside) {
                    if (!QStringList { "Data.mdb", "User.dat", "Settings.ini", "Belvira.ini" }
                             .contains(name))
                        found.append(entry.fileName() + u'/' + name);
                }
                continue;
            }
        }
        found.append(entry.fileName());
    }
    return found;
}

int bookCount(const QString &path)
{
    return int(databasefile::rowCounts(path).value(QStringLiteral("Liste")));
}

/** Copies a folder's files (one level), as a backup folder left by a run that stopped. */
void copyFolder(const QString &from, const QString &to)
{
    QVERIFY(QDir().mkpath(to));
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

/** Another copy of the program: adds books 100000, 100001, … each in its own transaction. */
class Writer : public QThread
{
public:
    explicit Writer(const QString &path)
        : m_path(path)
    {
    }
    std::atomic<int> written { 0 };
    std::atomic<bool> stop { false };

protected:
    void run() override
    {
        Connection connection;
        connection.openSqlite(m_path, libraryTables());
        while (!stop) {
            QVariantMap book = test::fullBook(1);
            book.insert(QStringLiteral("DemirbasNo"), QString::number(100000 + written));
            test::insertBook(connection, QStringLiteral("Liste"), book);
            ++written;
            // A row a moment, as people type them; a writer that never lets go would make any
            // reader wait for the lock until it gives up.
            QThread::msleep(2);
        }
    }

private:
    QString m_path;
};
} // namespace

class TestAutoBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString data() const { return m_dir->filePath(QStringLiteral("data")); }
    QString dataFile(const QString &name) const { return QDir(data()).filePath(name); }
    QString backups() const { return QDir(data()).filePath(QStringLiteral("Yedekler")); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(data()));
        Connection library;
        library.openSqlite(dataFile(QStringLiteral("Data.mdb")), libraryTables());
        for (int n = 1; n <= 20; ++n)
            test::insertBook(library, QStringLiteral("Liste"), test::fullBook(n));
        Connection users;
        users.openSqlite(dataFile(QStringLiteral("User.dat")), {});
        users.exec(QStringLiteral("CREATE TABLE Usuarios (IdUser INTEGER, Login TEXT)"));
        writeFile(dataFile(QStringLiteral("Belvira.ini")), "[Okul]\nAd=Atatürk\n");
        writeFile(dataFile(QStringLiteral("Settings.ini")), "[Kisitlama]\nSure=15\n");
    }
    void cleanup() { m_dir.reset(); }

    void eachExitRefreshesTheDaysFolder()
    {
        const AutoBackup::Outcome first = AutoBackup::run(data(), {}, kMonday);
        QCOMPARE(int(first.result), int(AutoBackup::Result::Done));
        QCOMPARE(first.folder, QDir(backups()).filePath(QStringLiteral("2026-03-02")));
        QCOMPARE(QDir(first.folder).entryList(QDir::Files, QDir::Name),
            (QStringList { "Belvira.ini", "Data.mdb", "Settings.ini", "User.dat" }));
        QCOMPARE(bookCount(QDir(first.folder).filePath(QStringLiteral("Data.mdb"))), 20);

        // The day goes on: thirty more books, then another exit. Today's folder holds them.
        {
            Connection library;
            library.openSqlite(dataFile(QStringLiteral("Data.mdb")), libraryTables());
            for (int n = 21; n <= 50; ++n)
                test::insertBook(library, QStringLiteral("Liste"), test::fullBook(n));
        }
        writeFile(dataFile(QStringLiteral("Settings.ini")), "[Kisitlama]\nSure=21\n");
        const AutoBackup::Outcome second = AutoBackup::run(data(), {}, kMonday);
        QCOMPARE(int(second.result), int(AutoBackup::Result::Done));
        QCOMPARE(second.folder, first.folder);
        QCOMPARE(folderNames(backups()), QStringList { "2026-03-02" });
        QCOMPARE(bookCount(QDir(second.folder).filePath(QStringLiteral("Data.mdb"))), 50);
        QFile settings(QDir(second.folder).filePath(QStringLiteral("Settings.ini")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("[Kisitlama]\nSure=21\n"));
        QCOMPARE(strays(backups()), QStringList());

        // The next day gets a folder of its own; the day before stays as it was.
        const QString monday = QDir(first.folder).filePath(QStringLiteral("Data.mdb"));
        const QByteArray mondayBytes = [&] {
            QFile f(monday);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        {
            Connection library;
            library.openSqlite(dataFile(QStringLiteral("Data.mdb")), libraryTables());
            test::insertBook(library, QStringLiteral("Liste"), test::fullBook(51));
        }
        QCOMPARE(int(AutoBackup::run(data(), {}, kMonday.addDays(1)).result),
            int(AutoBackup::Result::Done));
        QCOMPARE(folderNames(backups()), (QStringList { "2026-03-02", "2026-03-03" }));
        QFile again(monday);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), mondayBytes);
        QCOMPARE(bookCount(QDir(backups()).filePath(QStringLiteral("2026-03-03/Data.mdb"))), 51);

        AutoBackupSettings off;
        off.enabled = false;
        QCOMPARE(int(AutoBackup::run(data(), off, kMonday.addDays(2)).result),
            int(AutoBackup::Result::Off));
        QCOMPARE(folderNames(backups()).size(), 2);
    }

    void theOldestGoBeyondTheNumberKept_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("days");
        QTest::newRow("the eleventh of 10") << 10 << 11;
        QTest::newRow("ten of 10") << 10 << 10;
        QTest::newRow("five of 3") << 3 << 5;
    }
    void theOldestGoBeyondTheNumberKept()
    {
        QFETCH(int, keep);
        QFETCH(int, days);
        AutoBackupSettings settings;
        settings.keep = keep;
        // A backup made by hand in the same folder is not one of ours and stays.
        QVERIFY(QDir().mkpath(QDir(backups()).filePath(QStringLiteral("Yedek"))));
        for (int day = 0; day < days; ++day) {
            QCOMPARE(int(AutoBackup::run(data(), settings, kMonday.addDays(day)).result),
                int(AutoBackup::Result::Done));
        }
        const QList<AutoBackup::Taken> taken = AutoBackup::list(backups());
        QCOMPARE(taken.size(), std::min(keep, days));
        QCOMPARE(taken.first().date, kMonday.addDays(days - 1));
        QCOMPARE(taken.last().date, kMonday.addDays(days - std::min(keep, days)));
        QVERIFY(QFileInfo(QDir(backups()).filePath(QStringLiteral("Yedek"))).isDir());
    }

    void anUnwritableFolderFailsWithItsReason()
    {
        test::ReadOnlyFolder readOnly;
        if (!readOnly.isUsable())
            QSKIP("no folder can be made read-only here");
        const QString locked = readOnly.path();
        AutoBackupSettings settings;
        settings.folder = locked;
        const AutoBackup::Outcome outcome = AutoBackup::run(data(), settings, kMonday);
        QCOMPARE(int(outcome.result), int(AutoBackup::Result::Failed));
        QVERIFY2(
            outcome.reason.contains(QDir::toNativeSeparators(locked)), qPrintable(outcome.reason));
        QVERIFY(folderNames(locked).isEmpty());
    }

    void aFileThatCannotBeCopiedLeavesNoDatedFolder()
    {
        // A Data.mdb that is no database: the other files copy, the backup as a whole fails.
        writeFile(dataFile(QStringLiteral("Data.mdb")), QByteArray(4096, 'x'));
        const AutoBackup::Outcome outcome = AutoBackup::run(data(), {}, kMonday);
        QCOMPARE(int(outcome.result), int(AutoBackup::Result::Failed));
        QVERIFY2(outcome.reason.contains(QStringLiteral("Data.mdb")), qPrintable(outcome.reason));
        QVERIFY(folderNames(backups()).isEmpty());
        QVERIFY(AutoBackup::list(backups()).isEmpty());
    }

    void aCopyWhileAnotherProgramWritesIsWhole()
    {
        // Large enough that the copy takes many steps while the other program commits.
        {
            Connection library;
            library.openSqlite(dataFile(QStringLiteral("Data.mdb")), libraryTables());
            Transaction tx(library);
            for (int n = 0; n < 3000; ++n) {
                library.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAciklama) "
                                            "VALUES (:n, 'Üye', :note)"),
                    { { QStringLiteral("n"), n }, { QStringLiteral("note"), QString(900, u'ş') } });
            }
            tx.commit();
        }
        Writer writer(dataFile(QStringLiteral("Data.mdb")));
        writer.start();
        QTRY_VERIFY(writer.written >= 5);
        const int before = writer.written;
        const AutoBackup::Outcome outcome = AutoBackup::run(data(), {}, kMonday);
        const int after = writer.written;
        writer.stop = true;
        writer.wait();
        QVERIFY2(outcome.result == AutoBackup::Result::Done, qPrintable(outcome.reason));

        const QString copy = QDir(outcome.folder).filePath(QStringLiteral("Data.mdb"));
        QCOMPARE(databasefile::check(copy), QString());
        Connection read;
        read.openSqlite(copy, libraryTables());
        QCOMPARE(read.scalar(QStringLiteral("SELECT COUNT(*) FROM Uyeler")).toInt(), 3000);
        QCOMPARE(
            read.scalar(QStringLiteral("SELECT COUNT(*) FROM Liste WHERE DemirbasNo < '100000'"))
                .toInt(),
            20);
        // The other program's rows as of one moment: every one committed before it, none missing.
        QSqlQuery numbers = read.query(QStringLiteral(
            "SELECT DemirbasNo FROM Liste WHERE DemirbasNo >= '100000' ORDER BY DemirbasNo"));
        int expected = 100000;
        while (numbers.next())
            QCOMPARE(numbers.value(0).toString(), QString::number(expected++));
        const int copied = expected - 100000;
        QVERIFY2(copied >= before && copied <= after,
            qPrintable(
                QStringLiteral("%1 rows, %2 before, %3 after").arg(copied).arg(before).arg(after)));
    }
    void aClockSetBackKeepsTheBackupJustTaken()
    {
        // Ten exits in March 2027, then the computer's date is set back to December 2026.
        for (int day = 1; day <= 10; ++day) {
            QCOMPARE(int(AutoBackup::run(data(), {}, QDate(2027, 3, day)).result),
                int(AutoBackup::Result::Done));
        }
        const AutoBackup::Outcome outcome = AutoBackup::run(data(), {}, QDate(2026, 12, 13));
        QCOMPARE(int(outcome.result), int(AutoBackup::Result::Done));
        QVERIFY(QFileInfo(QDir(outcome.folder).filePath(QStringLiteral("Data.mdb"))).isFile());
        const QList<AutoBackup::Taken> taken = AutoBackup::list(backups());
        QCOMPARE(taken.size(), 10);
        // The oldest of the others went; the one just taken is there, last by its date.
        QCOMPARE(taken.last().path, outcome.folder);
        QCOMPARE(taken.first().date, QDate(2027, 3, 10));
        QVERIFY(!QFileInfo::exists(QDir(backups()).filePath(QStringLiteral("2027-03-01"))));
        QVERIFY(QFileInfo::exists(QDir(backups()).filePath(QStringLiteral("2027-03-02"))));

        // Keeping one: the one just taken, whatever the others' dates.
        AutoBackupSettings one;
        one.keep = 1;
        const AutoBackup::Outcome only = AutoBackup::run(data(), one, QDate(2026, 12, 14));
        QCOMPARE(int(only.result), int(AutoBackup::Result::Done));
        QCOMPARE(AutoBackup::list(backups()).size(), 1);
        QCOMPARE(AutoBackup::list(backups()).first().path, only.folder);
    }

    void onlyFoldersHoldingTheStoresAreListed()
    {
        QCOMPARE(int(AutoBackup::run(data(), {}, kMonday).result), int(AutoBackup::Result::Done));
        // A day's folder that lost Data.mdb (as two copies fighting once left it), another
        // without User.dat: no backup a teacher could put back.
        const QDir root(backups());
        for (const char *name : { "2026-03-01", "2026-02-28" })
            copyFolder(root.filePath(QStringLiteral("2026-03-02")), root.filePath(name));
        QVERIFY(QFile::remove(root.filePath(QStringLiteral("2026-03-01/Data.mdb"))));
        QVERIFY(QFile::remove(root.filePath(QStringLiteral("2026-02-28/User.dat"))));
        const QList<AutoBackup::Taken> taken = AutoBackup::list(backups());
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().date, kMonday);
    }

    void theLeftoversOfAStoppedBackupAreCleared()
    {
        QCOMPARE(int(AutoBackup::run(data(), {}, kMonday.addDays(-1)).result),
            int(AutoBackup::Result::Done));
        QDir root(backups());
        // The program stopped between setting Sunday's folder aside and renaming the new one
        // in (on a stick that cannot exchange two folders in one step); another stopped while
        // copying Monday's; an older version left its single temporary name.
        QVERIFY(
            root.rename(QStringLiteral("2026-03-01"), QStringLiteral(".2026-03-01.eski-Ab12Cd")));
        copyFolder(root.filePath(QStringLiteral(".2026-03-01.eski-Ab12Cd")),
            root.filePath(QStringLiteral(".2026-03-01.yeni-Ab12Cd")));
        QVERIFY(root.mkpath(QStringLiteral(".2026-03-02.yeni-Zz99Yy")));
        writeFile(root.filePath(QStringLiteral(".2026-03-02.yeni-Zz99Yy/.User.dat.q1w2e3")), "x");
        QVERIFY(root.mkpath(QStringLiteral("2026-03-02.yarim")));

        // Until the next backup the day set aside is still offered.
        QList<AutoBackup::Taken> taken = AutoBackup::list(backups());
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().date, kMonday.addDays(-1));
        QCOMPARE(bookCount(QDir(taken.first().path).filePath(QStringLiteral("Data.mdb"))), 20);

        QCOMPARE(int(AutoBackup::run(data(), {}, kMonday).result), int(AutoBackup::Result::Done));
        QCOMPARE(folderNames(backups()), (QStringList { "2026-03-01", "2026-03-02" }));
        QCOMPARE(strays(backups()), QStringList());
        taken = AutoBackup::list(backups());
        QCOMPARE(taken.size(), 2);
        QCOMPARE(taken.last().path, root.filePath(QStringLiteral("2026-03-01")));
        QCOMPARE(bookCount(root.filePath(QStringLiteral("2026-03-01/Data.mdb"))), 20);
    }

    void anotherCopyTakingTheBackupIsWaitedForOrLeftBe()
    {
        QVERIFY(QDir().mkpath(backups()));
        const QString lockPath = QDir(backups()).filePath(AutoBackup::lockFileName());
        // Another copy of the program holds the backup folder for the whole wait: this one
        // copies nothing, says it left the backup to the other, and claims no failure.
        {
            QLockFile other(lockPath);
            QVERIFY(other.tryLock(0));
            const AutoBackup::Outcome outcome = AutoBackup::run(data(), {}, kMonday, 300);
            QCOMPARE(int(outcome.result), int(AutoBackup::Result::Busy));
            QVERIFY(outcome.reason.isEmpty());
            QVERIFY(outcome.folder.isEmpty());
            QVERIFY(folderNames(backups()).isEmpty());
        }
        // The other one finishes within the wait: this one takes its turn after it.
        test::LockHolder holder(lockPath, 400);
        holder.start();
        QTRY_VERIFY(holder.locked || holder.isFinished());
        QVERIFY(holder.locked);
        const AutoBackup::Outcome outcome = AutoBackup::run(data(), {}, kMonday, 10000);
        holder.wait();
        QCOMPARE(int(outcome.result), int(AutoBackup::Result::Done));
        QCOMPARE(AutoBackup::list(backups()).size(), 1);
    }

    void twoCopiesExitingTogetherLeaveAWholeFolder()
    {
        // Large enough that the two copies' work overlaps.
        {
            Connection library;
            library.openSqlite(dataFile(QStringLiteral("Data.mdb")), libraryTables());
            Transaction tx(library);
            for (int n = 0; n < 1500; ++n) {
                library.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAciklama) "
                                            "VALUES (:n, 'Üye', :note)"),
                    { { QStringLiteral("n"), n }, { QStringLiteral("note"), QString(900, u'ş') } });
            }
            tx.commit();
        }
        for (int round = 0; round < 8; ++round) {
            const QString day = kMonday.addDays(round % 3).toString(Qt::ISODate);
            QProcess first;
            QProcess second;
            const QStringList args { data(), backups(), day };
            first.start(QStringLiteral(BELVIRA_AUTOBACKUP_HELPER), args);
            second.start(QStringLiteral(BELVIRA_AUTOBACKUP_HELPER), args);
            QVERIFY(first.waitForFinished(60000));
            QVERIFY(second.waitForFinished(60000));
            for (QProcess *p : { &first, &second }) {
                const QString said = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
                QVERIFY2(p->exitCode() == 0 && (said == "Done" || said == "Busy"),
                    qPrintable(QStringLiteral("round %1: %2 %3")
                                   .arg(round)
                                   .arg(said, QString::fromUtf8(p->readAllStandardError()))));
            }
            const QString folder = QDir(backups()).filePath(day);
            for (const char *store : { "Data.mdb", "User.dat" }) {
                const QString path = QDir(folder).filePath(QString::fromLatin1(store));
                QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
                QCOMPARE(databasefile::check(path), QString());
            }
            QCOMPARE(strays(backups()), QStringList());
            QCOMPARE(AutoBackup::list(backups()).size(), std::min(round + 1, 3));
        }
    }

    void aFullDiskIsSaidInTurkish_data()
    {
        QTest::addColumn<int>("freeBytes");
        QTest::newRow("nothing free") << 0;
        QTest::newRow("room for the folder, not the database") << 24 * 1024;
    }
    void aFullDiskIsSaidInTurkish()
    {
        QFETCH(int, freeBytes);
        test::FullFileSystem full([](const QString &) {});
        if (freeBytes > 0 && full.how() == QStringLiteral("tmpfs")) {
            // Room for a few small files: a stick nearly full.
            QFile filler(full.folder() + QStringLiteral("/filler"));
            QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - freeBytes)));
            for (int i = 0; i < 8; ++i)
                QFile::remove(full.folder() + QStringLiteral("/inode%1").arg(i));
        }
        AutoBackupSettings settings;
        settings.folder = full.folder() + QStringLiteral("/Yedekler");
        if (full.how() == QStringLiteral("tmpfs"))
            QDir().mkpath(settings.folder);
        const AutoBackup::Outcome outcome = AutoBackup::run(data(), settings, kMonday);
        QCOMPARE(int(outcome.result), int(AutoBackup::Result::Failed));
        QVERIFY2(outcome.reason.contains(QStringLiteral("Diskte yer kalmadı.")),
            qPrintable(full.how() + u'\n' + outcome.reason));
        for (const char *english : { "disk is full", "No space", "File too large", "database" })
            QVERIFY2(!outcome.reason.contains(QLatin1String(english)), qPrintable(outcome.reason));
        QVERIFY(AutoBackup::list(settings.folder).isEmpty());
        QCOMPARE(strays(settings.folder), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAutoBackup)
#include "test_autobackup.moc"
