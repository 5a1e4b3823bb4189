// A library file in use is read through at start on a thread of its own: the login dialog
// comes at once, and the verdict on the file still comes before anything writes to it. The
// reading itself writes nothing and finds what an opening for writing would.
#include "appfixture.h"
#include "connection.h"
#include "error.h"
#include "librarycheck.h"
#include "librarydamage.h"
#include "librarydata.h"
#include "libraryschema.h"
#include "logindialog.h"
#include "logindriver.h"
#include "program.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>

using namespace belvira;
using namespace belvira::test;

namespace {
const QString kVerified = "Kullanıcı adı ve şifresi doğrulandı. Giriş başarılı.";
const QString kLoginLine = "Giriş yapan Kullanıcı: \"Admin\" İsim: \"Ornak\"";
const QString kFailedLine = "Hatalı kullanıcı girişi: \"Admin\"   şifre: \"******\"";
/** The book list's order index of the ISBN, which a library of an older version lacks too. */
const QString kDropIsbnOrder = "DROP INDEX ix_Liste_ISBN_tr";

/** A data folder in use: the administrator has logged in once, and books books are there. */
void makeFolderInUse(const QString &folder, int books, bool eventLog = false)
{
    if (eventLog) {
        QFile ini(QDir(folder).filePath("Settings.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[K\xFCt\xFCk]\r\nEtkin=1\r\n");
    }
    {
        ScriptedDialogs dialogs;
        whenLoginDialogShown([](LoginDialog &d) { typeLogin(d, "Admin", "Vorek"); });
        QVERIFY(Program::start(folder));
    }
    makeLibrary(folder, books);
}

/** Every reading of a library file waits until release() (or a minute has passed). */
class HeldCheck
{
public:
    HeldCheck()
        : m_released(m_release.get_future().share())
    {
        setLibraryProbeHook([this] {
            m_released.wait_for(std::chrono::minutes(1));
            m_reading = true;
        });
    }
    ~HeldCheck()
    {
        release();
        setLibraryProbeHook({});
    }
    /** True once a reading has gone past the hold. */
    bool hasRead() const { return m_reading; }
    void release()
    {
        if (!m_done.exchange(true))
            m_release.set_value();
    }

private:
    std::promise<void> m_release;
    std::shared_future<void> m_released;
    std::atomic<bool> m_reading { false };
    std::atomic<bool> m_done { false };
};

/** The event log's messages, oldest first, read with a connection of its own. */
QStringList logMessages(const QString &folder)
{
    QStringList messages;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "log-reader");
        db.setDatabaseName(QDir(folder).filePath("User.dat"));
        db.open();
        QSqlQuery q("SELECT MSG FROM UCLog ORDER BY rowid", db);
        while (q.next())
            messages.append(q.value(0).toString());
    }
    QSqlDatabase::removeDatabase("log-reader");
    return messages;
}

/** What the opening for writing finds in a copy of the library file at path. */
QStringList foundByTheWriter(const QString &path, const QString &copy)
{
    QFile::copy(path, copy);
    try {
        Connection library;
        library.openSqlite(copy, libraryTables());
        return library.findProblems(true);
    } catch (const StoreDamagedError &e) {
        return e.problems();
    }
}
} // namespace

class TestStartupCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLoginComesWhileTheLibraryIsStillRead()
    {
        QTemporaryDir dir;
        makeFolderInUse(dir.path(), 50);
        const QString path = dir.filePath("Data.mdb");
        const QByteArray before = fileHash(path);
        HeldCheck check;
        ScriptedDialogs dialogs;
        bool readAtLogin = true;
        bool unchangedAtLogin = false;
        whenLoginDialogShown([&](LoginDialog &d) {
            readAtLogin = check.hasRead();
            unchangedAtLogin = fileHash(path) == before;
            check.release();
            typeLogin(d, "Admin", "Vorek");
        });
        auto window = Program::start(dir.path());
        QVERIFY(window);
        QVERIFY(!readAtLogin);
        QVERIFY(unchangedAtLogin);
        QVERIFY(check.hasRead());
        QCOMPARE(window->userControl().currentUser().login, "Admin");
        QVERIFY(!window->data().connection().isReadOnly());
        QCOMPARE(window->data().query1().recordCount(), 50);
        QCOMPARE(dialogs.texts(), QStringList { kVerified });
    }

    // A check that outlasts the login is waited for in a window that says so.
    void aLongCheckAfterTheLoginIsShown()
    {
        QTemporaryDir dir;
        makeFolderInUse(dir.path(), 5);
        HeldCheck check;
        ScriptedDialogs dialogs;
        QString said;
        std::function<void()> lookForIt = [&] {
            if (check.hasRead())
                return;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "libraryCheckProgress" && w->isVisible()) {
                    said = w->findChild<QLabel *>()->text();
                    check.release();
                    return;
                }
            }
            QTimer::singleShot(20, lookForIt);
        };
        whenLoginDialogShown([&](LoginDialog &d) {
            QTimer::singleShot(0, lookForIt);
            typeLogin(d, "Admin", "Vorek");
        });
        auto window = Program::start(dir.path());
        QVERIFY(window);
        QVERIFY2(said.startsWith("Kütüphane veritabanı (Data.mdb) denetleniyor"), qPrintable(said));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "libraryCheckProgress" || !w->isVisible());
    }

    void aDamagedLibraryIsToldAfterTheLoginAndNeverWritten_data()
    {
        QTest::addColumn<QStringList>("damage"); // statements; empty: a damaged book page
        QTest::addColumn<QString>("finding");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("damaged page, quit") << QStringList() << "Bozuk kayıt alanı" << false;
        QTest::newRow("damaged page, read-only") << QStringList() << "Bozuk kayıt alanı" << true;
        QTest::newRow("missing column, quit")
            << QStringList { "ALTER TABLE Odunc DROP COLUMN VTarih" }
            << "'Odunc' tablosunda 'VTarih' alanı yok" << false;
        // The later table would be added by a writer: here it must not be.
        QTest::newRow("missing table and a later one, quit")
            << QStringList { "DROP TABLE Zayi", "DROP TABLE Ayirtma" } << "'Zayi' tablosu yok"
            << false;
    }
    void aDamagedLibraryIsToldAfterTheLoginAndNeverWritten()
    {
        QFETCH(QStringList, damage);
        QFETCH(QString, finding);
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        makeFolderInUse(dir.path(), 300);
        const QString path = dir.filePath("Data.mdb");
        if (damage.isEmpty())
            damageBookPage(path);
        else
            runSql(path, damage);
        const QByteArray before = fileHash(path);

        ScriptedDialogs dialogs;
        dialogs.answer(readOnly ? QMessageBox::Yes : QMessageBox::No);
        qsizetype boxesAtLogin = -1;
        whenLoginDialogShown([&](LoginDialog &d) {
            boxesAtLogin = dialogs.shown().size();
            typeLogin(d, "Admin", "Vorek");
        });
        int exitCode = -1;
        auto window = Program::start(dir.path(), &exitCode);
        QCOMPARE(boxesAtLogin, 0);
        QVERIFY(!dialogs.shown().isEmpty());
        const auto question = dialogs.shown().first();
        QCOMPARE(question.icon, Dialogs::Icon::Critical);
        QVERIFY2(question.text.contains(finding), qPrintable(question.text));
        QVERIFY(question.text.contains("Dosyaya hiçbir şey yazılmadı."));
        QCOMPARE(fileHash(path), before);
        if (!readOnly) {
            QVERIFY(!window);
            QCOMPARE(exitCode, 1);
            QCOMPARE(dialogs.shown().size(), 1);
            return;
        }
        QVERIFY(window);
        QVERIFY(window->data().connection().isReadOnly());
        QVERIFY(window->windowTitle().contains("SALT OKUNUR"));
        QCOMPARE(window->userControl().currentUser().login, "Admin");
        QCOMPARE(dialogs.lastText(), kVerified);
    }

    void wrongLoginsBeforeTheWindowReachTheEventLog_data()
    {
        QTest::addColumn<bool>("thenIn");
        QTest::newRow("then the right password") << true;
        QTest::newRow("then Cancel") << false;
    }
    void wrongLoginsBeforeTheWindowReachTheEventLog()
    {
        QFETCH(bool, thenIn);
        QTemporaryDir dir;
        makeFolderInUse(dir.path(), 5, /*eventLog=*/true);
        QCOMPARE(logMessages(dir.path()), QStringList { kLoginLine });
        ScriptedDialogs dialogs;
        whenLoginDialogShown([&](LoginDialog &d) {
            typeLogin(d, "Admin", "yanlış");
            if (thenIn)
                typeLogin(d, "Admin", "Vorek");
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        int exitCode = -1;
        auto window = Program::start(dir.path(), &exitCode);
        QCOMPARE(bool(window), thenIn);
        if (!thenIn)
            QCOMPARE(exitCode, 0);
        QStringList expected = { kLoginLine, kFailedLine };
        if (thenIn)
            expected.append(kLoginLine);
        window.reset();
        QCOMPARE(logMessages(dir.path()), expected);
    }

    void theReadingFindsWhatTheWriterWouldAndWritesNothing_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("finding"); // empty: sound
        QTest::newRow("sound") << QStringList() << QString();
        QTest::newRow("an older library without the later columns")
            << QStringList { kDropIsbnOrder, "ALTER TABLE Liste DROP COLUMN ISBN",
                   "ALTER TABLE Zayi DROP COLUMN ISBN", "ALTER TABLE Odunc DROP COLUMN ISBN" }
            << QString();
        QTest::newRow("an older library without the later table")
            << QStringList { "DROP TABLE Ayirtma" } << QString();
        QTest::newRow("a first column missing")
            << QStringList { "ALTER TABLE Odunc DROP COLUMN VTarih" }
            << "'Odunc' tablosunda 'VTarih' alanı yok";
        QTest::newRow("a first and a later column missing")
            << QStringList { "ALTER TABLE Odunc DROP COLUMN VTarih", kDropIsbnOrder,
                   "ALTER TABLE Liste DROP COLUMN ISBN" }
            << "'Liste' tablosunda 'ISBN' alanı yok";
        QTest::newRow("a later table and a later column missing")
            << QStringList { "DROP TABLE Ayirtma", kDropIsbnOrder,
                   "ALTER TABLE Liste DROP COLUMN ISBN" }
            << QString();
        QTest::newRow("a first table missing") << QStringList { "DROP TABLE Zayi" }
                                               << "'Zayi' tablosu yok";
        QTest::newRow("another program's file")
            << QStringList { "DROP TABLE Liste", "DROP TABLE Zayi", "DROP TABLE Odunc",
                   "DROP TABLE Uyeler", "DROP TABLE OkumaSayisi", "DROP TABLE Ayirtma",
                   "CREATE TABLE Musteriler (Ad TEXT)" }
            << "'Liste' tablosu yok";
    }
    void theReadingFindsWhatTheWriterWouldAndWritesNothing()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, finding);
        QTemporaryDir dir;
        makeLibrary(dir.path(), 20);
        const QString path = dir.filePath("Data.mdb");
        if (!statements.isEmpty())
            runSql(path, statements);
        const QByteArray before = fileHash(path);
        const LibraryProbe probe = probeLibraryFile(path);
        QCOMPARE(fileHash(path), before);
        QVERIFY(!probe.busy);
        QCOMPARE(probe.problems, foundByTheWriter(path, dir.filePath("kopya.mdb")));
        QCOMPARE(probe.problems.isEmpty(), finding.isEmpty());
        if (!finding.isEmpty())
            QVERIFY2(probe.problems.contains(finding), qPrintable(probe.problems.join('\n')));
        const bool foreign = std::any_of(statements.cbegin(), statements.cend(),
            [](const QString &s) { return s.contains("Musteriler"); });
        QCOMPARE(probe.foreign, foreign);
    }

    void aWriteCutShortIsRolledBackNotCalledDamage()
    {
        QTemporaryDir dir;
        makeLibrary(dir.path(), 300);
        const QString path = dir.filePath("Data.mdb");
        QTemporaryDir crashed;
        const QString copy = crashed.filePath("Data.mdb");
        {
            // A run cut off half way through a change: its journal is left beside the file.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cut-short");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA cache_size = 1"));
            QVERIFY(q.exec("BEGIN"));
            QVERIFY(q.exec("UPDATE Liste SET KitapAdi = 'yarım kalan'"));
            QVERIFY(QFile::exists(path + "-journal"));
            QVERIFY(QFile::copy(path, copy));
            QVERIFY(QFile::copy(path + "-journal", copy + "-journal"));
            QVERIFY(q.exec("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase("cut-short");
        const LibraryProbe probe = probeLibraryFile(copy);
        QVERIFY(!probe.busy);
        QVERIFY2(probe.problems.isEmpty(), qPrintable(probe.problems.join('\n')));
        // The change that was cut short is gone: the file is as it was before it.
        LibraryData data(crashed.path());
        const QVariant changed = data.connection().scalar(
            "SELECT COUNT(*) FROM Liste WHERE KitapAdi = 'yarım kalan'");
        QCOMPARE(changed.toInt(), 0);
    }
};

BELVIRA_APP_TEST_MAIN(TestStartupCheck)
#include "test_startupcheck.moc"
