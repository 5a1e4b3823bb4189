#pragma once

#include "storeaddress.h"

#include <QObject>
#include <QString>

class QProcess;

namespace belvira {

/**
 * belvira-katalog run as a child of the desktop program, on the store the program runs on:
 * the data folder's files (--data-dir) or the school's server (--database, its password given
 * through the child's PGPASSWORD, never on the command line). It watches the child and says
 * in Turkish what became of it; stop() (and the destructor) ends it: SIGTERM, a wait, then a
 * kill.
 */
class CatalogueServiceProcess : public QObject
{
    Q_OBJECT

public:
    enum class State { Stopped, Starting, Running, PortTaken, Failed };

    explicit CatalogueServiceProcess(QObject *parent = nullptr);
    ~CatalogueServiceProcess() override;

    /** belvira-katalog beside the running executable, else the one on PATH; empty if none. */
    static QString defaultProgram();
    /** The executable to run (defaultProgram() unless set). */
    void setProgram(const QString &path) { m_program = path; }
    QString program() const { return m_program; }

    /**
     * Starts the service for store on listenAddress:port; dataFolder is the folder of the
     * files when store is not a server. A service already running is stopped first.
     */
    void start(const StoreAddress &store, const QString &dataFolder, const QString &listenAddress,
        int port);
    /** Ends the service and waits for it; nothing happens when none runs. */
    void stop();

    State state() const { return m_state; }
    /** What the service said or what became of it, in Turkish; empty while all is well. */
    QString message() const { return m_message; }
    /** The child's process id while it runs, else 0. */
    qint64 processId() const;

Q_SIGNALS:
    void stateChanged();

private:
    void setState(State state, const QString &message = QString());
    void readOutput();
    void finished(int exitCode, int exitStatus);

    QString m_program;
    QProcess *m_process = nullptr;
    QByteArray m_errors;
    State m_state = State::Stopped;
    QString m_message;
    int m_port = 0;
    bool m_stopping = false;
};

} // namespace belvira
