/*
 * Checks probeServer against server addresses. Unreachable ones must fail with a DbError whose
 * message holds the address's display name and a reason, within the probe's timeout plus five
 * seconds. The running test server must answer with a version, and it must refuse a wrong password
 * or database with the matching reason. failureOf turns a thrown DbError into its message and
 * gives an empty string when the probe succeeds, which makes the later contains checks fail.
 */
#include "error.h"
#include "serverprobe.h"
#include "testserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

using namespace belvira;

class TestServerProbe : public QObject
{
    Q_OBJECT

private:
    // Returns the probe's error message, or an empty string if probeServer returned without
    // throwing.
    static QString failureOf(const StoreAddress &address)
    {
        try {
            probeServer(address);
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }

    // The user and password are fixed; only the host, port and database vary between calls.
    static StoreAddress serverAt(const QString &host, int port, const QString &database)
    {
        StoreAddress a;
        a.kind = StoreAddress::Kind::Server;
        a.host = host;
        a.port = port;
        a.database = database;
        a.user = QStringLiteral("ogretmen");
        a.password = QStringLiteral("x");
        return a;
    }

private Q_SLOTS:
    // These need no server: nothing listens on port 1, and .invalid names never resolve.
    void unreachableServersAreNamedWithTheReason_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused port") << "127.0.0.1" << 1 << "sunucu çalışmıyor";
        QTest::newRow("unknown host") << "okul-sunucusu.invalid" << 5432 << "sunucu bulunamadı";
    }
    void unreachableServersAreNamedWithTheReason()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, reason);
        const StoreAddress address = serverAt(host, port, QStringLiteral("kitaplik"));
        QElapsedTimer timer;
        timer.start();
        const QString message = failureOf(address);
        QVERIFY2(message.contains(address.displayName()), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        // Allows five seconds beyond kServerProbeTimeoutSeconds, so a probe that hangs past its
        // own timeout fails the test.
        QVERIFY(timer.elapsed() < (kServerProbeTimeoutSeconds + 5) * 1000);
    }

    void aRunningServerAnswersWithItsVersion()
    {
        BELVIRA_REQUIRE_TEST_SERVER(address);
        const QString version = probeServer(*address);
        // The version must start with digits, optionally followed by a dot and more digits, for
        // example "16" or "16.2".
        QVERIFY2(version.contains(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)?"))),
            qPrintable(version));
    }

    void aRunningServerRefusingTheRequestSaysWhy_data()
    {
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("reason");
        QTest::newRow("password") << "password"
                                  << "parola sunucu tarafından kabul edilmedi";
        QTest::newRow("database") << "database"
                                  << "adında bir veritabanı yok";
    }
    void aRunningServerRefusingTheRequestSaysWhy()
    {
        QFETCH(QString, wrong);
        QFETCH(QString, reason);
        BELVIRA_REQUIRE_TEST_SERVER(address);
        StoreAddress changed = *address;
        // The row spoils exactly one field of the working address, so the reason in the message
        // can only come from that field.
        if (wrong == QLatin1String("password"))
            changed.password = QStringLiteral("yanlış-parola");
        else
            changed.database = QStringLiteral("belvira_olmayan_vt");
        // A local socket may trust its user without a password; TCP asks for one.
        if (wrong == QLatin1String("password") && changed.host.isEmpty())
            changed.host = QStringLiteral("127.0.0.1");
        const QString message = failureOf(changed);
        QVERIFY2(message.contains(changed.displayName()), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestServerProbe)
#include "test_serverprobe.moc"
