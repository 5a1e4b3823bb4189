// The backup the program takes by itself at exit: once a day, the oldest dated folders
// removed beyond the number kept, an unwritable folder reported with nothing left behind,
// and a copy of a database another program writes meanwhile that is whole and consistent.
#include "autobackup.h"
#include "connection.h"
#include "databasefile.h"
#include "libraryschema.h"
#include "readonlyfolder.h"
#include "testdata.h"

#include <QDir>
#include <QFile>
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

    void takesTheFourFilesOnceADay()
    {
        const AutoBackup::Outcome first = AutoBackup::runIfDue(data(), {}, kMonday);
        QCOMPARE(int(first.result), int(AutoBackup::Result::Done));
        QCOMPARE(first.folder, QDir(backups()).filePath(QStringLiteral("2026-03-02")));
        QCOMPARE(QDir(first.folder).entryList(QDir::Files, QDir::Name),
            (QStringList { "Belvira.ini", "Data.mdb", "Settings.ini", "User.dat" }));
        QCOMPARE(databasefile::rowCounts(QDir(first.folder).filePath(QStringLiteral("Data.mdb")))
                     .value(QStringLiteral("Liste")),
            20);

        // The second exit of the day leaves the first copy as it is.
        const AutoBackup::Outcome second = AutoBackup::runIfDue(data(), {}, kMonday);
        QCOMPARE(int(second.result), int(AutoBackup::Result::NotDue));
        QCOMPARE(folderNames(backups()), QStringList { "2026-03-02" });
        QCOMPARE(int(AutoBackup::runIfDue(data(), {}, kMonday.addDays(1)).result),
            int(AutoBackup::Result::Done));
        QCOMPARE(folderNames(backups()), (QStringList { "2026-03-02", "2026-03-03" }));

        AutoBackupSettings off;
        off.enabled = false;
        QCOMPARE(int(AutoBackup::runIfDue(data(), off, kMonday.addDays(2)).result),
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
            QCOMPARE(int(AutoBackup::runIfDue(data(), settings, kMonday.addDays(day)).result),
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
        const AutoBackup::Outcome outcome = AutoBackup::runIfDue(data(), settings, kMonday);
        QCOMPARE(int(outcome.result), int(AutoBackup::Result::Failed));
        QVERIFY2(
            outcome.reason.contains(QDir::toNativeSeparators(locked)), qPrintable(outcome.reason));
        QVERIFY(folderNames(locked).isEmpty());
    }

    void aFileThatCannotBeCopiedLeavesNoDatedFolder()
    {
        // A Data.mdb that is no database: the other files copy, the backup as a whole fails.
        writeFile(dataFile(QStringLiteral("Data.mdb")), QByteArray(4096, 'x'));
        const AutoBackup::Outcome outcome = AutoBackup::runIfDue(data(), {}, kMonday);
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
        const AutoBackup::Outcome outcome = AutoBackup::runIfDue(data(), {}, kMonday);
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
};

QTEST_GUILESS_MAIN(TestAutoBackup)
#include "test_autobackup.moc"
