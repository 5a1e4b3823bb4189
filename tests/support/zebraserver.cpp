/*
 * Starts a Zebra server over a set of test records. Each record's line-format text is converted to
 * binary MARC by yaz-marcdump, the records are indexed by zebraidx in the temporary folder m_dir,
 * and zebrasrv is launched on a free local port with a configuration that maps CQL to bib-1
 * attributes. Each step reports failure by returning false with a message in m_error, so start()
 * stops at the first tool that fails.
 */
#include "zebraserver.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace belvira::test {

namespace {
// ISBN indexed as a word (bib-1 use 7), title and author besides.
const char *const IndexRules = "name marc21\n"
                               "attset bib1.att\n"
                               "esetname F @\n"
                               "esetname B @\n"
                               "marc usmarc.mar\n"
                               // The XML of SRU answers is made from the record as UTF-8.
                               "encoding utf-8\n"
                               "xpath disable\n"
                               "all any\n"
                               "melm 020$a ISBN:w\n"
                               "melm 100 author\n"
                               "melm 245 title\n";

// CQL for SRU: bath.isbn searches the ISBN index (bib-1 use 7).
const char *const CqlMapping = "set.cql = info:srw/cql-context-set/1/cql-v1.2\n"
                               "set.bath = http://zing.z3950.org/cql/bath/2.0/\n"
                               "index.bath.isbn = 1=7\n"
                               "relation.eq = 2=3\n"
                               "relation.scr = 2=3\n"
                               "position.any = 3=3 6=1\n"
                               "structure.* = 4=1\n"
                               "truncation.z = 5=100\n";

// True only when the file opened and every byte was written; a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace

ZebraServer::~ZebraServer()
{
    // terminate asks the server to stop, kill follows after three seconds, and the last wait
    // collects the ended process.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }
}

int ZebraServer::freePort()
{
    // Port 0 lets the OS pick a free port; the probe closes when it goes out of scope, leaving the
    // port for zebrasrv to bind, and 0 is returned when no port could be had.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool ZebraServer::run(const QString &program, const QStringList &arguments, const QByteArray &input,
    QByteArray *output)
{
    QProcess process;
    // Tools run in m_dir, so relative paths such as tab, reg and records.mrc resolve there.
    process.setWorkingDirectory(m_dir.path());
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        m_error = program + QStringLiteral(" başlamadı: ") + process.errorString();
        return false;
    }
    // Closing stdin after writing lets a tool that reads it see end of file.
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    if (output)
        *output = process.readAllStandardOutput();
    // On a crash or a nonzero exit, the tool's stderr becomes the error message; stdout has
    // already been handed back.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error
            = program + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

bool ZebraServer::start(const QVector<Record> &records)
{
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("tab"));
    dir.mkpath(QStringLiteral("reg"));
    QByteArray all;
    for (const Record &record : records) {
        // MARC-8 writes accented letters as a base letter and a combining mark: yaz-marcdump
        // takes them decomposed.
        const QString text
            = record.marc8 ? record.lines.normalized(QString::NormalizationForm_D) : record.lines;
        QByteArray marc;
        const QStringList arguments = { QStringLiteral("-i"), QStringLiteral("line"),
            QStringLiteral("-o"), QStringLiteral("marc"), QStringLiteral("-f"),
            QStringLiteral("utf-8"), QStringLiteral("-t"),
            record.marc8 ? QStringLiteral("marc8") : QStringLiteral("utf-8"), QStringLiteral("-l"),
            record.marc8 ? QStringLiteral("9=32") : QStringLiteral("9=97"),
            dir.filePath(QStringLiteral("record.txt")) };
        // Every record reuses record.txt, which is overwritten on each pass, and its MARC output
        // is appended to all.
        if (!writeFile(dir.filePath(QStringLiteral("record.txt")), text.toUtf8() + "\n")
            || !run(QStringLiteral("yaz-marcdump"), arguments, {}, &marc))
            return false;
        all += marc;
    }
    // The register, lock and temporary folders all point into reg, keeping Zebra's files inside
    // m_dir.
    const QByteArray config = "profilePath: tab:/usr/share/idzebra-2.0/tab\n"
                              "attset: bib1.att\n"
                              "recordType: grs.marcxml.marc21\n"
                              "register: reg:10M\n"
                              "lockDir: reg\n"
                              "keyTmpDir: reg\n"
                              "setTmpDir: reg\n";
    if (!writeFile(dir.filePath(QStringLiteral("zebra.cfg")), config)
        || !writeFile(dir.filePath(QStringLiteral("tab/marc21.abs")), IndexRules)
        || !writeFile(dir.filePath(QStringLiteral("records.mrc")), all)) {
        m_error = QStringLiteral("Zebra'nın dosyaları yazılamadı");
        return false;
    }
    const QString cfg = QStringLiteral("zebra.cfg");
    // init empties the register before update indexes records.mrc, so the index holds exactly the
    // given records.
    if (!run(QStringLiteral("zebraidx"), { QStringLiteral("-c"), cfg, QStringLiteral("init") })
        || !run(QStringLiteral("zebraidx"),
            { QStringLiteral("-c"), cfg, QStringLiteral("update"), QStringLiteral("records.mrc") }))
        return false;

    m_port = freePort();
    // F is the element set named in IndexRules and serves MARCXML retrieval; cql.properties
    // carries the CQL mapping for SRU.
    const QByteArray serverConfig
        = QStringLiteral("<yazgfs><listen id=\"p\">tcp:127.0.0.1:%1</listen>"
                         "<server id=\"s\" listenref=\"p\"><config>zebra.cfg</config>"
                         "<cql2rpn>cql.properties</cql2rpn><retrievalinfo>"
                         "<retrieval syntax=\"usmarc\"/>"
                         "<retrieval syntax=\"xml\" name=\"marcxml\">"
                         "<backend syntax=\"xml\" name=\"F\"/>"
                         "</retrieval></retrievalinfo></server></yazgfs>")
              .arg(m_port)
              .toUtf8();
    if (!writeFile(dir.filePath(QStringLiteral("cql.properties")), CqlMapping)
        || !writeFile(dir.filePath(QStringLiteral("yazgfs.xml")), serverConfig)) {
        m_error = QStringLiteral("Zebra'nın sunucu ayarı yazılamadı");
        return false;
    }
    m_server.setWorkingDirectory(m_dir.path());
    // Both streams go to one log in m_dir, which can be read after a failed start.
    m_server.setStandardOutputFile(dir.filePath(QStringLiteral("zebrasrv.log")));
    m_server.setStandardErrorFile(dir.filePath(QStringLiteral("zebrasrv.log")));
    m_server.start(
        QStringLiteral("zebrasrv"), { QStringLiteral("-f"), QStringLiteral("yazgfs.xml") });
    if (!m_server.waitForStarted(5000)) {
        m_error = QStringLiteral("zebrasrv başlamadı: ") + m_server.errorString();
        return false;
    }
    // Ready once it accepts a connection.
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(100))
            return true;
        if (m_server.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    // Reached both on timeout and when zebrasrv exited early.
    m_error = QStringLiteral("zebrasrv 127.0.0.1:%1 kapısında dinlemiyor").arg(m_port);
    return false;
}

} // namespace belvira::test
