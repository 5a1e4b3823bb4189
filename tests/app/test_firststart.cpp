// A first start cut short at any of its disk writes (power gone, the program killed) must
// leave a folder in which the next start is again a clean first start: never a store that
// the next start takes for a damaged one. The real program is killed by strace at the Nth
// call of each writing system call, for every N a first start reaches.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Start
{
    bool killed = false;
    int exitCode = -1;
    QStringList windows;
    QString err;
};

/** Starts the program on folder; with a system call, killed before its nth call. */
Start start(const QString &folder, const QString &syscall = QString(), int n = 0)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"BELVIRA_REPORT_WINDOWS"_s, u"1"_s);
    QProcess program;
    program.setProcessEnvironment(env);
    const QStringList arguments { u"--data-dir"_s, folder };
    if (syscall.isEmpty()) {
        program.start(QString::fromUtf8(BELVIRA_BINARY), arguments);
    } else {
        program.start(u"strace"_s,
            QStringList { u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace="_s + syscall,
                u"-e"_s, u"inject=%1:signal=SIGKILL:when=%2"_s.arg(syscall).arg(n),
                QString::fromUtf8(BELVIRA_BINARY) }
                + arguments);
    }
    Start result;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        result.err = u"did not end"_s;
        return result;
    }
    // strace ends as its program did: by the signal.
    result.killed = program.exitStatus() == QProcess::CrashExit;
    result.exitCode = program.exitCode();
    result.err = QString::fromLocal8Bit(program.readAllStandardError());
    result.windows = result.err.split(u'\n').filter(QRegularExpression(u"^window: "_s));
    return result;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("BELVIRA_TEST_SERVER"))
            QSKIP("a first start on the data folder's files; a server makes its tables itself");
        if (QStandardPaths::findExecutable(u"strace"_s).isEmpty())
            QFAIL("strace is missing (scripts/setup.sh installs it)");
        QProcess trace;
        trace.start(u"strace"_s, { u"-o"_s, u"/dev/null"_s, u"true"_s });
        QVERIFY(trace.waitForFinished(30000));
        if (trace.exitCode() != 0)
            QSKIP("strace cannot trace here (ptrace not permitted)");
    }

    // The first start itself, whole: the box with the first administrator, then the login.
    void aWholeFirstStartReachesTheLogin()
    {
        QTemporaryDir dir;
        const Start first = start(dir.path());
        QCOMPARE(first.windows, (QStringList { u"window: QMessageBox"_s, u"window: TLoginForm"_s }));
        QCOMPARE(entries(dir.path()), (QStringList { u"Data.mdb"_s, u"User.dat"_s }));
        const Start second = start(dir.path());
        QCOMPARE(second.windows, QStringList { u"window: TLoginForm"_s });
    }

    void aFirstStartCutShortStartsAgain_data()
    {
        QTest::addColumn<QString>("syscall");
        // The store's writes, its syncs, the journal's removal and the store's renaming.
        for (const char *call : { "pwrite64", "fdatasync", "fsync", "unlink", "rename",
                 "renameat2" })
            QTest::newRow(call) << QString::fromLatin1(call);
    }
    void aFirstStartCutShortStartsAgain()
    {
        QFETCH(QString, syscall);
        int kills = 0;
        for (int n = 1; n < 400; ++n) {
            QTemporaryDir dir;
            const Start cut = start(dir.path(), syscall, n);
            if (!cut.killed) {
                // The first start got past its last such call.
                QVERIFY2(cut.exitCode == 0, qPrintable(cut.err));
                break;
            }
            ++kills;
            // The next start: a first start again (or the login, when the stores were whole),
            // never a question about a damaged store.
            const Start next = start(dir.path());
            const QString where = u"killed at %1 #%2: %3 %4"_s.arg(syscall)
                                      .arg(n)
                                      .arg(next.windows.join(u", "_s), next.err);
            QVERIFY2(!next.windows.isEmpty() && next.windows.last() == u"window: TLoginForm"_s,
                qPrintable(where));
            QVERIFY2(next.windows.size() == 1
                    || next.windows == (QStringList { u"window: QMessageBox"_s,
                           u"window: TLoginForm"_s }),
                qPrintable(where));
            QVERIFY2(entries(dir.path()) == (QStringList { u"Data.mdb"_s, u"User.dat"_s }),
                qPrintable(where + entries(dir.path()).join(u' ')));
        }
        if (syscall == u"pwrite64"_s)
            QVERIFY2(kills > 10, qPrintable(u"only %1 writes"_s.arg(kills)));
    }
};

QTEST_GUILESS_MAIN(TestFirstStart)
#include "test_firststart.moc"
