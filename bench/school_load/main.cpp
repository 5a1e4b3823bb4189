// A school at once: N classroom processes lend, take back, search, edit books and open the
// loans page on one PostgreSQL server, through the program's own pages and shared queries,
// at a teacher's pace or as fast as they can; then the library's tables are checked.
// Figures are reported; nothing passes or fails on speed. See docs/BENCHMARKS.md.
#include "classroomclient.h"
#include "loadcheck.h"
#include "loadreport.h"
#include "schooldatabase.h"

#include "connection.h"
#include "librarydata.h"
#include "storeaddress.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <vector>

using namespace belvira;
using namespace belvira::bench;

namespace {
// Filled by main from the command line; restartAt and killAt of -1 mean the fault is not injected.
struct RunOptions
{
    int clients = 10;
    int seconds = 30;
    bool fullPace = true;
    int hotShare = 20;
    LoadMix mix;
    QString server;
    int books = 100000;
    int members = 3000;
    int loans = 900;
    int restartAt = -1;
    QString pgdata;
    int killAt = -1;
    bool fresh = false;
};

// Exit code 2 marks a refused run, apart from 1 for broken invariants and 0 for held.
[[noreturn]] void refuse(const QString &text)
{
    std::fprintf(stderr, "school_load: %s\n", qPrintable(text));
    std::exit(2);
}

// Refuses a value that is not a whole number or lies outside low…high; for example, --clients 0 is
// refused.
int number(const QCommandLineParser &p, const QString &name, int low, int high)
{
    bool ok = false;
    const int n = p.value(name).toInt(&ok);
    if (!ok || n < low || n > high)
        refuse(QStringLiteral("--%1 must be a whole number from %2 to %3").arg(name).arg(low).arg(
            high));
    return n;
}

/** Only this computer's server: the bench never loads a server elsewhere. */
bool isLoopback(const StoreAddress &a)
{
    // An empty host and a host beginning with '/' (a local socket folder) both count as this
    // computer.
    return a.host.isEmpty() || a.host == QLatin1String("127.0.0.1")
        || a.host == QLatin1String("localhost") || a.host == QLatin1String("::1")
        || a.host.startsWith(QLatin1Char('/'));
}

void line(const QString &text)
{
    // Flushing at once keeps the lines in order with the output of the child processes.
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

/** Runs pg_ctl restart on the data folder, as its owner when the bench runs as root. */
void restartServer(const QString &pgdata)
{
    // fast mode, waits (-w) at most 60 s for the server, and writes the server log to restart.log
    // in the data folder.
    QStringList args
        = { QStringLiteral("pg_ctl"), QStringLiteral("restart"), QStringLiteral("-D"), pgdata,
              QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
              QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
              pgdata + QStringLiteral("/restart.log") };
    QString program = args.takeFirst();
    // When running as root, prefixes the command with runuser so pg_ctl runs as the owner of the
    // data folder.
    if (::geteuid() == 0) {
        args = QStringList { QStringLiteral("-u"), QFileInfo(pgdata).owner(), QStringLiteral("--"),
                   program }
            + args;
        program = QStringLiteral("runuser");
    }
    QElapsedTimer t;
    t.start();
    QProcess ctl;
    ctl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ctl.start(program, args);
    // A restart that takes longer than 90 s or exits with a non-zero code ends the whole bench.
    if (!ctl.waitForFinished(90000) || ctl.exitCode() != 0)
        refuse(QStringLiteral("pg_ctl restart failed: %1").arg(ctl.errorString()));
    line(QStringLiteral("fault: server restarted with pg_ctl restart (%1 ms)")
             .arg(t.elapsed()));
}

/** Kills classroom 1 while its journal shows a lend begun and not ended (20 s at most). */
void killMidLend(QProcess &client, const QString &journal)
{
    QElapsedTimer t;
    t.start();
    QFile file(journal);
    // Rereads the whole journal each time; a last line beginning with "B " and naming lend is a
    // lend that has begun and not ended, since its E line would follow it.
    while (t.elapsed() < 20000 && file.open(QIODevice::ReadOnly)) {
        const QByteArray last = file.readAll().trimmed().split('\n').last();
        file.close();
        if (last.startsWith("B ") && last.contains(" lend ")) {
            ::kill(pid_t(client.processId()), SIGKILL);
            line(QStringLiteral("fault: classroom 1 killed during %1")
                     .arg(QString::fromUtf8(last)));
            return;
        }
        // usleep counts microseconds, so the journal is polled very often.
        QThread::usleep(200);
    }
    ::kill(pid_t(client.processId()), SIGKILL);
    line(QStringLiteral("fault: classroom 1 killed (no lend under way within 20 s)"));
}

int runSchool(const RunOptions &o)
{
    QString error;
    const auto address = StoreAddress::fromUrl(o.server, &error);
    if (!address || !address->isServer())
        refuse(QStringLiteral("--server: %1").arg(error.isEmpty() ? o.server : error));
    if (!isLoopback(*address))
        refuse(QStringLiteral("--server must be a server on this computer (127.0.0.1)"));
    // Builds or copies the library before the start state is read; made() is only printed.
    SchoolDatabase school(*address, o.books, o.members, o.loans, o.fresh);
    QTemporaryDir work;

    // The start state is read before any classroom runs, and the block ends its LibraryData before
    // the classrooms start.
    LibraryState start;
    {
        LibraryData data(work.path());
        start = readLibraryState(data.connection());
        line(QStringLiteral("school_load: %1 classrooms, %2 pace, %3 s, mix %4, hot share %5%; "
                            "%6 books, %7 members, %8 loans (%9)")
                 .arg(o.clients)
                 .arg(o.fullPace ? QStringLiteral("full") : QStringLiteral("teacher"))
                 .arg(o.seconds)
                 .arg(o.mix.text())
                 .arg(o.hotShare)
                 .arg(start.books())
                 .arg(o.members)
                 .arg(start.loans)
                 .arg(school.made()));
    }

    std::vector<std::unique_ptr<QProcess>> clients;
    for (int i = 0; i < o.clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each classroom is this same program started with --classroom i, writing its journal as
        // client-i.log in the temporary folder.
        p->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--classroom"), QString::number(i), QStringLiteral("--clients"),
                QString::number(o.clients), QStringLiteral("--store"), chosenStore().toUrl(),
                QStringLiteral("--journal"), work.filePath(QStringLiteral("client-%1.log").arg(i)),
                QStringLiteral("--seconds"), QString::number(o.seconds), QStringLiteral("--pace"),
                o.fullPace ? QStringLiteral("full") : QStringLiteral("teacher"),
                QStringLiteral("--mix"), o.mix.text(), QStringLiteral("--hot"),
                QString::number(o.hotShare) });
        clients.push_back(std::move(p));
    }
    QElapsedTimer setup;
    setup.start();
    // Waits for the first line of each classroom, its "ready", sharing one 300 s limit among all
    // of them; a classroom that exits first refuses the run.
    for (auto &p : clients) {
        while (!p->canReadLine()) {
            if (setup.elapsed() > 300000 || p->state() == QProcess::NotRunning)
                refuse(QStringLiteral("a classroom did not start: %1").arg(p->errorString()));
            p->waitForReadyRead(1000);
        }
        p->readLine();
    }
    line(QStringLiteral("classrooms opened the library in %1 s; all start now")
             .arg(double(setup.elapsed()) / 1000, 0, 'f', 1));
    // "go" is sent only after every classroom is ready, so all of them start within a few writes
    // of each other.
    for (auto &p : clients) {
        p->write("go\n");
        p->waitForBytesWritten(5000);
    }

    QElapsedTimer run;
    run.start();
    // A fault turned off with -1 counts as already done, so the loop never triggers it.
    bool restarted = o.restartAt < 0, killed = o.killAt < 0;
    // Allows 120 s beyond the run for classrooms to finish and exit.
    const qint64 limit = qint64(o.seconds + 120) * 1000;
    while (run.elapsed() < limit) {
        if (!restarted && run.elapsed() >= qint64(o.restartAt) * 1000) {
            restartServer(o.pgdata);
            restarted = true;
        }
        if (!killed && run.elapsed() >= qint64(o.killAt) * 1000) {
            killMidLend(*clients.front(), work.filePath(QStringLiteral("client-0.log")));
            killed = true;
        }
        // Lets QProcess notice children that have exited, so state() is current.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20); // notices ended processes
        bool running = false;
        for (auto &p : clients)
            running = running || p->state() != QProcess::NotRunning;
        if (!running)
            break;
        QThread::msleep(20);
    }
    // Leftover classrooms are killed; their last begun operations read back as Unknown.
    for (auto &p : clients) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
            line(QStringLiteral("a classroom did not end in time and was stopped"));
        }
    }
    // The rate uses the elapsed time, capped at the configured length.
    const double seconds = std::min(double(run.elapsed()) / 1000, double(o.seconds));

    QVector<JournalEntry> ops;
    // The index i becomes each entry's client, matching the journal name client-i.log.
    for (int i = 0; i < o.clients; ++i)
        ops += readJournal(work.filePath(QStringLiteral("client-%1.log").arg(i)), i);
    for (const QString &l : reportLines(ops, seconds))
        line(l);
    // A fresh connection reads the tables after every classroom has stopped.
    LibraryData after(work.path());
    const CheckResult checked = checkInvariants(after.connection(), start, ops);
    line(checked.line());
    return checked.held() ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so the QApplication starts without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Classrooms lending on one PostgreSQL server at once; figures and the checks after."));
    p.addHelpOption();
    // Every option takes a value with a default; only --fresh is added separately as a flag.
    const auto opt = [&](const char *name, const char *help, const char *def) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help),
            QStringLiteral("value"), QString::fromLatin1(def));
        p.addOption(o);
    };
    opt("clients", "classroom processes (1-100)", "10");
    opt("seconds", "length of the run (1-3600)", "30");
    opt("pace", "teacher (1-4 s between actions) or full", "full");
    opt("server", "postgresql://user@127.0.0.1:port/postgres (default BELVIRA_BENCH_SERVER)", "");
    opt("mix", "shares: lend=25,return=20,search=35,edit=10,loans=10", "");
    opt("hot", "per cent of lends and edits aimed at 30 shared titles", "20");
    opt("books", "books in the library", "100000");
    opt("members", "members (100 per classroom)", "3000");
    opt("loans", "loans at the start", "900");
    opt("restart-at", "restart the server with pg_ctl after this many seconds", "-1");
    opt("pgdata", "the server's data folder, for --restart-at", "");
    opt("kill-at", "kill classroom 1 in the middle of a lend after this many seconds", "-1");
    p.addOption(QCommandLineOption(QStringLiteral("fresh"),
        QStringLiteral("generate the library again instead of copying the one kept")));
    opt("classroom", "(internal) run as classroom number", "-1");
    opt("store", "(internal) the classroom's database", "");
    opt("journal", "(internal) the classroom's journal file", "");
    p.process(app);

    RunOptions o;
    o.clients = number(p, QStringLiteral("clients"), 1, 100);
    o.seconds = number(p, QStringLiteral("seconds"), 1, 3600);
    o.hotShare = number(p, QStringLiteral("hot"), 0, 100);
    const QString pace = p.value(QStringLiteral("pace"));
    if (pace != QLatin1String("full") && pace != QLatin1String("teacher"))
        refuse(QStringLiteral("--pace must be teacher or full"));
    o.fullPace = pace == QLatin1String("full");
    if (p.isSet(QStringLiteral("mix")) && !o.mix.parse(p.value(QStringLiteral("mix"))))
        refuse(QStringLiteral("--mix: lend=N,return=N,search=N,edit=N,loans=N"));

    // -1 (the default) runs the whole school; 0…99 runs one classroom, matching the limit of 100
    // clients.
    const int classroom = number(p, QStringLiteral("classroom"), -1, 99);
    if (classroom >= 0) {
        // A classroom also accepts only a server on this computer, and chooseStore is called
        // before runClassroom.
        const auto address = StoreAddress::fromUrl(p.value(QStringLiteral("store")));
        if (!address || !address->isServer() || !isLoopback(*address))
            refuse(QStringLiteral("--store: a server on this computer is needed"));
        chooseStore(*address);
        ClassroomOptions c;
        c.index = classroom;
        c.classrooms = o.clients;
        c.seconds = o.seconds;
        c.fullPace = o.fullPace;
        c.hotShare = o.hotShare;
        c.mix = o.mix;
        c.journal = p.value(QStringLiteral("journal"));
        return runClassroom(c);
    }

    o.server = p.value(QStringLiteral("server"));
    if (o.server.isEmpty())
        o.server = qEnvironmentVariable("BELVIRA_BENCH_SERVER");
    o.books = number(p, QStringLiteral("books"), 10000, 10000000);
    // Each classroom needs its own 100 members, so 10 clients require at least 1000.
    o.members = number(p, QStringLiteral("members"), 100 * o.clients, 1000000);
    // At most half the books may start on loan.
    o.loans = number(p, QStringLiteral("loans"), 0, o.books / 2);
    // Both faults must fall within the run; -1 leaves them off.
    o.restartAt = number(p, QStringLiteral("restart-at"), -1, o.seconds);
    o.killAt = number(p, QStringLiteral("kill-at"), -1, o.seconds);
    o.pgdata = p.value(QStringLiteral("pgdata"));
    o.fresh = p.isSet(QStringLiteral("fresh"));
    // Restarting needs the data folder for pg_ctl, so it must be an existing directory.
    if (o.restartAt >= 0 && !QFileInfo(o.pgdata).isDir())
        refuse(QStringLiteral("--restart-at needs --pgdata, the server's data folder"));
    return runSchool(o);
}
