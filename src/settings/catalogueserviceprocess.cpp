/*
 * Runs belvira-katalog as a QProcess and turns what the child does into a State and a Turkish
 * message. start() builds the command line and environment, wires the child's signals and sets
 * Starting. A chunk of standard output holding "hizmette" moves the state to Running, and the
 * child's end or failure to start goes through finished() to PortTaken or Failed. stop() ends the
 * child itself with m_stopping raised, so finished() stays silent and the state becomes Stopped
 * instead. Every change goes through setState(), which emits stateChanged() even when the state
 * repeats.
 */
#include "catalogueserviceprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace belvira {

namespace {
// The service's exit status when another program holds its port.
constexpr int kPortTakenStatus = 3;
// Used twice in stop(), once after SIGTERM and once after the kill, so stop() can block the caller
// for up to about ten seconds.
constexpr int kStopWaitMs = 5000;
} // namespace

CatalogueServiceProcess::CatalogueServiceProcess(QObject *parent)
    : QObject(parent)
    , m_program(defaultProgram())
{
}

CatalogueServiceProcess::~CatalogueServiceProcess()
{
    // Whoever listens may be going away with this object.
    blockSignals(true);
    // With signals blocked, the Stopped that stop() sets reaches no listener, but the child is
    // still ended and waited for.
    stop();
}

QString CatalogueServiceProcess::defaultProgram()
{
    const QString name = QStringLiteral("belvira-katalog");
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    const QFileInfo info(beside);
    // The copy beside the running executable is preferred to one on PATH; a file there that is not
    // executable is passed over.
    if (info.isFile() && info.isExecutable())
        return beside;
    return QStandardPaths::findExecutable(name);
}

void CatalogueServiceProcess::start(
    const StoreAddress &store, const QString &dataFolder, const QString &listenAddress, int port)
{
    // Ends any earlier child first, so when one ran, listeners see Stopped just before Starting.
    stop();
    if (m_program.isEmpty()) {
        setState(State::Failed,
            QStringLiteral("belvira-katalog bulunamadı; Belvira'nın kurulumunu denetleyin."));
        return;
    }
    QStringList arguments;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (store.isServer()) {
        arguments << QStringLiteral("--database") << store.toUrl();
        // The password the program logged in with goes to the child unseen by the process list.
        if (!store.password.isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), store.password);
    } else {
        arguments << QStringLiteral("--data-dir") << dataFolder;
    }
    arguments << QStringLiteral("--listen") << QStringLiteral("%1:%2").arg(listenAddress).arg(port);

    m_port = port;
    m_process = new QProcess(this);
    m_process->setProcessEnvironment(environment);
    m_process->setProgram(m_program);
    m_process->setArguments(arguments);
    m_errors.clear();
    connect(
        m_process, &QProcess::readyReadStandardOutput, this, &CatalogueServiceProcess::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this,
        [this] { m_errors += m_process->readAllStandardError(); });
    connect(m_process, &QProcess::finished, this,
        [this](int code, QProcess::ExitStatus status) { finished(code, status); });
    // Only FailedToStart is passed on, because then the child never runs and Qt emits no finished
    // signal; a crash still arrives through finished.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finished(-1, QProcess::CrashExit);
    });
    setState(State::Starting);
    m_process->start();
}

void CatalogueServiceProcess::readOutput()
{
    // The service prints its address once it listens.
    if (m_process && m_process->readAllStandardOutput().contains("hizmette"))
        setState(State::Running);
}

void CatalogueServiceProcess::finished(int exitCode, int exitStatus)
{
    // m_process is null once a first report has been handled, and m_stopping is raised while
    // stop() deletes the child, so neither a second report nor a deliberate stop turns into
    // PortTaken or Failed.
    if (!m_process || m_stopping)
        return;
    m_errors += m_process->readAllStandardError();
    const QString said = QString::fromUtf8(m_errors).trimmed();
    const QString startError
        = m_process->error() == QProcess::FailedToStart ? m_process->errorString() : QString();
    // deleteLater rather than delete, because this runs inside a signal of the very QProcess being
    // dropped.
    m_process->deleteLater();
    m_process = nullptr;
    if (!startError.isEmpty()) {
        setState(
            State::Failed, QStringLiteral("Katalog hizmeti başlatılamadı: %1").arg(startError));
    } else if (exitStatus == QProcess::NormalExit && exitCode == kPortTakenStatus) {
        // The service's own words name the address; this says what to do, once.
        setState(State::PortTaken,
            QStringLiteral("Katalog yayınlanamadı: %1 portu başka bir program tarafından "
                           "kullanılıyor. Başka bir port seçip yeniden deneyin.")
                .arg(m_port));
    } else {
        // Everything else, a crash or any other exit code including 0, is Failed, with the
        // gathered standard error after the exit code.
        setState(State::Failed,
            QStringLiteral("Katalog hizmeti durdu (çıkış kodu %1).\n%2").arg(exitCode).arg(said));
    }
}

void CatalogueServiceProcess::stop()
{
    if (!m_process)
        return;
    m_stopping = true;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate(); // SIGTERM: the requests under way are answered
        if (!m_process->waitForFinished(kStopWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(kStopWaitMs);
        }
    }
    delete m_process;
    m_process = nullptr;
    m_stopping = false;
    // Reached only when a child object existed, so calling stop() with none left keeps an earlier
    // PortTaken or Failed state and its message.
    setState(State::Stopped);
}

qint64 CatalogueServiceProcess::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void CatalogueServiceProcess::setState(State state, const QString &message)
{
    m_state = state;
    m_message = message;
    Q_EMIT stateChanged();
}

} // namespace belvira
