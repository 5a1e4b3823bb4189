#include "connection.h"
#include "libraryschema.h"
#include "testdata.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <httplib.h>

using namespace belvira;

namespace {
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

/** belvira-katalog as a school's IT person runs it. */
class TestKatalogProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QProcess *start(const QStringList &args)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display at all.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p->setProcessEnvironment(env);
        p->start(BELVIRA_KATALOG, args);
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Connection library;
        library.openSqlite(m_dir.filePath("Data.mdb"), libraryTables());
        test::insertBook(library, "Liste", QVariantMap { { "DemirbasNo", "0001" }, { "KitapAdi", "Çalıkuşu" } });
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("version") << QStringList { "--version" } << 0 << "belvira-katalog";
        QTest::newRow("help") << QStringList { "--help" } << 0 << "--listen";
        QTest::newRow("listen without port") << QStringList { "--listen", "127.0.0.1" } << 2 << "ADRES:PORT";
        QTest::newRow("listen bad port") << QStringList { "--listen", "127.0.0.1:99999" } << 2 << "ADRES:PORT";
        QTest::newRow("password in address")
            << QStringList { "--database", "postgresql://u:secret@localhost/x" } << 2 << "--database";
        QTest::newRow("no library") << QStringList { "--data-dir", "/nonexistent/belvira" } << 1 << "Data.mdb yok";
        QTest::newRow("both stores")
            << QStringList { "--data-dir", "/tmp", "--database", "postgresql://u@h/x" } << 2 << "birlikte";
    }

    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QProcess *p = start(args);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), exitCode);
        const QString out = QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError());
        QVERIFY2(out.contains(said), qPrintable(out));
        QVERIFY(!QFileInfo::exists("/nonexistent/belvira"));
    }

    void servesAndStopsOnTerm()
    {
        const int port = freePort();
        QProcess *p = start({ "--data-dir", m_dir.path(), "--listen", QString("127.0.0.1:%1").arg(port) });
        p->setReadChannel(QProcess::StandardOutput);
        QVERIFY(p->waitForReadyRead(20000));
        QVERIFY(p->readAllStandardOutput().contains(QString("127.0.0.1:%1").arg(port).toUtf8()));
        httplib::Client c("127.0.0.1", port);
        const httplib::Result r = c.Get("/api/kitaplar?ara=cali");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QVERIFY(r->body.find("0001") != std::string::npos);

        // A second copy on the same port says that the port is taken.
        QProcess *second = start({ "--data-dir", m_dir.path(), "--listen", QString("127.0.0.1:%1").arg(port) });
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 3);
        QVERIFY(QString::fromUtf8(second->readAllStandardError()).contains("kullanımda"));

        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        // Nothing but the store in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList { "Data.mdb" });
    }
};

QTEST_GUILESS_MAIN(TestKatalogProgram)
#include "test_katalogprogram.moc"
