/*
 * Runs the test SMTP server script as a child process and reads its standard output line by line.
 * A "PORT n" line sets the port that start() waits for, and each "MAIL {json}" line appends one
 * message. Lines are parsed both when Qt signals new output and when start() or messages() poll
 * with waitForReadyRead, all through the one buffer.
 */
#include "smtptestserver.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

namespace test {

namespace {
QString python()
{
    // Debian's interpreter, which has the packaged aiosmtpd, before any other on the PATH.
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFileInfo::exists(debian) ? debian : QStringLiteral("python3");
}
} // namespace

SmtpTestServer::SmtpTestServer()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // This handles output while an event loop runs; the blocking waits below handle it when no
    // loop runs.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Closing stdin asks the script to end; it is killed only if it has not ended after three
        // seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool SmtpTestServer::start(bool startTls)
{
    QStringList arguments { QStringLiteral(BELVIRA_SMTP_SERVER_SCRIPT) };
    if (startTls)
        arguments << QStringLiteral("--starttls");
    m_process.start(python(), arguments);
    if (!m_process.waitForStarted(5000)) {
        qWarning("The test mail server did not start: %s", qPrintable(m_process.errorString()));
        return false;
    }
    QDeadlineTimer deadline(15000);
    // The loop also stops when the process dies, so a crashed script fails at once instead of
    // after 15 s.
    while (m_port == 0 && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        readLines();
    }
    if (m_port == 0)
        qWarning("The test mail server did not report its port");
    return m_port != 0;
}

void SmtpTestServer::readLines()
{
    m_buffer += m_process.readAllStandardOutput();
    qsizetype end;
    // A partial last line stays in m_buffer until its newline arrives.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end).trimmed();
        m_buffer.remove(0, end + 1);
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
        else if (line.startsWith("MAIL "))
            m_messages.append(QJsonDocument::fromJson(line.mid(5)).object());
    }
}

QList<QJsonObject> SmtpTestServer::messages(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    readLines();
    while (m_messages.size() < count && !deadline.hasExpired()) {
        m_process.waitForReadyRead(50);
        readLines();
    }
    // All messages so far are returned, which may be fewer than count after a timeout.
    return m_messages;
}

int closedLocalPort()
{
    QTcpServer probe;
    // The OS hands out a free port that is closed again at once; if listening fails, port 1 is
    // returned instead.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 1;
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace test
