/*
 * Exercises findPgDump, dumpServer and vacuumServer against a missing pg_dump, an unreachable
 * server, a missing target folder and, when a test server is set up, a running server. Each
 * failure is caught as a DbError, and its message is checked for the database name and its
 * address. The dump cases also check that the target folder holds nothing extra afterwards.
 * PathWithoutPgDump points PATH at an empty temporary folder for its lifetime, so the lookup of
 * pg_dump fails.
 */
#include "error.h"
#include "serverupkeep.h"
#include "testserver.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

/** PATH narrowed to a folder without pg_dump for the object's lifetime. */
class PathWithoutPgDump
{
public:
    // m_empty is declared first, so it is constructed before m_old and its folder already exists
    // when the body puts its path into PATH.
    PathWithoutPgDump()
        : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_empty.path()));
    }
    // Puts the saved PATH back, so later tests in the same process search the original folders
    // again.
    ~PathWithoutPgDump() { qputenv("PATH", m_old); }

private:
    QTemporaryDir m_empty;
    QByteArray m_old;
};

// Returns the message of a DbError thrown by run, or an empty string when run returns normally;
// any other exception type passes through to the test framework.
QString failureOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

// Reads at most the given number of bytes; a file that cannot be opened gives an empty array,
// which never equals an expected header.
QByteArray head(const QString &path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

} // namespace

class TestServerUpkeep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutPgDumpTheBackupSaysWhatToUse()
    {
        QTemporaryDir dir;
        StoreAddress address;
        address.kind = StoreAddress::Kind::Server;
        address.database = u"kitaplık"_s;
        const QString file = dir.filePath(serverDumpFileName(address));
        // PATH is narrowed only after the dump file name is built, and it stays narrowed until
        // this test returns.
        const PathWithoutPgDump noPgDump;
        QVERIFY(findPgDump().isEmpty());
        const QString message = failureOf([&] { dumpServer(address, file); });
        // With no host or port set, the address is expected to read as the local socket on port
        // 5432.
        QVERIFY2(message.startsWith(u"pg_dump bulunamadı; kitaplık (yerel soket:5432)"_s),
            qPrintable(message));
        QVERIFY2(message.contains(u"postgresql-client"_s), qPrintable(message));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void anUnreachableServerIsNamed_data()
    {
        QTest::addColumn<bool>("dump");
        QTest::newRow("dump") << true;
        QTest::newRow("vacuum") << false;
    }
    void anUnreachableServerIsNamed()
    {
        QFETCH(bool, dump);
        // Without pg_dump the dump row would fail on the missing tool rather than on the server,
        // so only that row is skipped.
        if (dump && findPgDump().isEmpty())
            QSKIP("pg_dump is not installed");
        QTemporaryDir dir;
        StoreAddress address;
        address.kind = StoreAddress::Kind::Server;
        address.host = u"127.0.0.1"_s;
        address.port = 1;
        address.database = u"kitap"_s;
        const QString file = dir.filePath(serverDumpFileName(address));
        const QString message
            = failureOf([&] { dump ? dumpServer(address, file) : vacuumServer(address); });
        QVERIFY2(message.contains(u"kitap (127.0.0.1:1)"_s), qPrintable(message));
        QVERIFY(QDir(dir.path()).isEmpty()); // no part of a dump left behind
    }

    void aRunningServerIsDumpedWhole()
    {
        BELVIRA_REQUIRE_TEST_SERVER(server);
        if (findPgDump().isEmpty())
            QSKIP("pg_dump is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(serverDumpFileName(*server));
        // A stale file at the dump path must end up replaced by a custom-format dump, with no
        // other file left beside it.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older dump");
        old.close();
        int waits = 0;
        dumpServer(*server, file, [&] { ++waits; });
        QCOMPARE(head(file, 5), QByteArray("PGDMP")); // pg_dump's custom format
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files), QStringList { serverDumpFileName(*server) });
    }

    void aDumpIntoAMissingFolderFailsWithoutAFile()
    {
        BELVIRA_REQUIRE_TEST_SERVER(server);
        if (findPgDump().isEmpty())
            QSKIP("pg_dump is not installed");
        QTemporaryDir dir;
        // The subfolder "yok" is never created, so the dump cannot write there; the message must
        // still name the server.
        const QString file = dir.filePath(u"yok/kitap.dump"_s);
        const QString message = failureOf([&] { dumpServer(*server, file); });
        QVERIFY2(message.contains(server->displayName()), qPrintable(message));
        QVERIFY(!QFile::exists(file));
    }

    void aRunningServerIsVacuumed()
    {
        BELVIRA_REQUIRE_TEST_SERVER(server);
        vacuumServer(*server);
        StoreAddress wrongPassword = *server;
        wrongPassword.password = u"yanlış"_s;
        if (wrongPassword.host.isEmpty())
            wrongPassword.host = u"127.0.0.1"_s;
        const QString message = failureOf([&] { vacuumServer(wrongPassword); });
        QVERIFY2(message.contains(u"parola"_s), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestServerUpkeep)
#include "test_serverupkeep.moc"
