// The real program as a school's IT person meets it over ssh: a terminal without a display.
// What needs no window works there and ends with words and a status; every option that
// --help lists is in the manual page.
#include "connection.h"
#include "libraryschema.h"
#include "teststore.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

// Holds what one run gave back. The defaults, a crash and -1, stay when the program had to be
// killed, so a run that hung fails the checks.
struct Run
{
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
};

/** Runs the program with arguments in an environment without any display. */
Run runWithoutDisplay(const QStringList &arguments, const QString &home)
{
    // Starts from the caller's environment but drops every variable that would point Qt at a
    // display or platform. The default data folder is moved under home, so the test can see that
    // nothing was written there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.insert(u"XDG_DATA_HOME"_s, home);
    QProcess program;
    program.setProcessEnvironment(env);
    // BELVIRA_BINARY is a compile-time macro holding the path of the program under test.
    program.start(QString::fromUtf8(BELVIRA_BINARY), arguments);
    Run run;
    // After a minute with no end, the process is killed and reaped, and the default Run is
    // returned.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitStatus = program.exitStatus();
    run.exitCode = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

/** The long and short option names in text ("--data-dir", "-h"), as a set. */
QSet<QString> optionNames(const QString &text)
{
    QSet<QString> names;
    // The lookbehind rejects a dash that follows a letter, digit, underscore or dash. So
    // "--data-dir" yields only itself, "read-only" yields nothing, and "-h, --help" yields -h and
    // --help.
    static const QRegularExpression option(u"(?<![\\w-])(--?[a-z][a-z-]*)"_s);
    auto matches = option.globalMatch(text);
    while (matches.hasNext())
        names.insert(matches.next().captured(1));
    return names;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_folder;

private Q_SLOTS:
    // m_home must exist because every run points XDG_DATA_HOME at it; m_folder gets a Data.mdb
    // with one book for the move rows.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // A class's library to move.
        Connection library;
        library.openSqlite(m_folder.filePath(u"Data.mdb"_s), libraryTables());
        library.exec(u"INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('1', 'Çalıkuşu')"_s);
    }

    // Each row gives the arguments, the exit status, which stream must carry the text, and the
    // text expected. Bad arguments end with 2, and failures while running end with 1.
    void worksWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("onStandardOutput");
        QTest::addColumn<QString>("said");
        const QString folder = m_folder.path();
        QTest::newRow("version") << QStringList { u"--version"_s } << 0 << true
                                 << u"Belvira 1.2\n"_s;
        QTest::newRow("help") << QStringList { u"--help"_s } << 0 << true
                              << u"--move-to-server <URL>"_s;
        QTest::newRow("short help") << QStringList { u"-h"_s } << 0 << true << u"--data-dir <DIR>"_s;
        QTest::newRow("move to a server that is not there")
            << QStringList { u"--data-dir"_s, folder, u"--move-to-server"_s,
                   u"postgresql://ogretmen@127.0.0.1:1/kitaplik"_s }
            << 1 << false << u"sunucusuna aktarılamadı"_s;
        QTest::newRow("move to an address that is none")
            << QStringList { u"--data-dir"_s, folder, u"--move-to-server"_s, u"kitaplik"_s } << 2
            << false << u"biçiminde olmalı"_s;
        QTest::newRow("a server address without a database")
            << QStringList { u"--database"_s, u"postgresql://okul-sunucu"_s } << 2 << false
            << u"veritabanının adı yok"_s;
        QTest::newRow("an empty data folder")
            << QStringList { u"--data-dir"_s, QString() } << 2 << false << u"--data-dir boş"_s;
        QTest::newRow("an option mistyped")
            << QStringList { u"--verison"_s } << 2 << false << u"belvira --help"_s;
        QTest::newRow("the window itself")
            << QStringList { u"--data-dir"_s, folder } << 1 << false << u"ekran yok"_s;
    }
    void worksWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, onStandardOutput);
        QFETCH(QString, said);
        const Run run = runWithoutDisplay(arguments, m_home.path());
        const QString all = run.out + run.err;
        // Standard output and standard error are joined for failure messages, so any failed check
        // prints everything the program said.
        QVERIFY2(run.exitStatus == QProcess::NormalExit, qPrintable(all));
        QVERIFY2(run.exitCode == status, qPrintable(u"%1: %2"_s.arg(run.exitCode).arg(all)));
        QVERIFY2((onStandardOutput ? run.out : run.err).contains(said), qPrintable(all));
        // Never Qt's own failure to find a display.
        QVERIFY2(!all.contains(u"could not connect to display"_s), qPrintable(all));
        QVERIFY2(!all.contains(u"platform plugin"_s), qPrintable(all));
        // Nothing was set up in the default data folder.
        QVERIFY(QDir(m_home.path()).isEmpty());
    }

    // With a server (BELVIRA_TEST_SERVER), the move itself: over ssh, into a fresh database.
    void movesToARealServerWithoutADisplay()
    {
        if (!test::onTestServer())
            QSKIP("needs the test server (BELVIRA_TEST_SERVER)");
        test::TestStore server;
        // The move goes into the test server's fresh database, and its report must name the one
        // book added in initTestCase.
        const Run run = runWithoutDisplay({ u"--data-dir"_s, m_folder.path(),
                                              u"--move-to-server"_s, server.address().toUrl() },
            m_home.path());
        QVERIFY2(run.exitStatus == QProcess::NormalExit && run.exitCode == 0,
            qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(u"Aktarma tamamlandı"_s), qPrintable(run.out));
        QVERIFY2(run.out.contains(u"Liste: 1 kayıt"_s), qPrintable(run.out));
    }

    // The option names in --help and in the manual's options section must be the same set, checked
    // in both directions.
    void everyOptionIsInTheManualPage()
    {
        const Run help = runWithoutDisplay({ u"--help"_s }, m_home.path());
        QCOMPARE(help.exitCode, 0);
        QSet<QString> listed = optionNames(help.out);
        QVERIFY2(listed.contains(u"--database"_s), qPrintable(help.out));

        QFile page(QString::fromUtf8(BELVIRA_MANPAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The options are the tagged paragraphs of its options section, in roff: "\-\-name".
        const QString roff = QString::fromUtf8(page.readAll());
        // When the options section is the last one, end is -1, and the negative length makes mid
        // take the rest of the page.
        const qsizetype start = roff.indexOf(u"\n.SH SEÇENEKLER"_s);
        QVERIFY(start >= 0);
        const qsizetype end = roff.indexOf(u"\n.SH "_s, start + 1);
        const QStringList lines = roff.mid(start, end - start).split(u'\n');
        QSet<QString> documented;
        // The line after each .TP is the tag. Removing backslashes turns \-\-name into --name
        // before the names are read, and i + 1 < size keeps the read inside the list.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines.at(i) == u".TP"_s)
                documented += optionNames(QString(lines.at(i + 1)).remove(u'\\'));
        }
        QSet<QString> missing = listed - documented;
        QVERIFY2(missing.isEmpty(),
            qPrintable(u"not in the manual page: "_s + QStringList(missing.values()).join(u", "_s)));
        QSet<QString> unknown = documented - listed;
        QVERIFY2(unknown.isEmpty(),
            qPrintable(u"not an option: "_s + QStringList(unknown.values()).join(u", "_s)));
    }
};

// The test itself needs no GUI, because the program runs as a child process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
