#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace belvira::test {

/**
 * A real Z39.50 server for the tests: Debian's Zebra (zebrasrv), its index built by zebraidx
 * from MARC records that yaz-marcdump writes from their line form, listening on a free port
 * of 127.0.0.1 for as long as the object lives.
 */
class ZebraServer
{
public:
    struct Record
    {
        QString lines; ///< yaz-marcdump's line form, UTF-8
        bool marc8 = false; ///< written in MARC-8 (leader 9 blank), else UTF-8 (leader 9 'a')
    };

    ZebraServer() = default;
    ~ZebraServer();
    ZebraServer(const ZebraServer &) = delete;
    ZebraServer &operator=(const ZebraServer &) = delete;

    /**
     * Indexes records and starts the server; false (with the reason in error()) on failure.
     * The same port answers SRU too: CQL's bath.isbn is the ISBN index, and the schema
     * "marcxml" gives the records as MARCXML (right for the UTF-8 records only: Zebra reads
     * every record as UTF-8 for its XML).
     */
    bool start(const QVector<Record> &records);
    int port() const { return m_port; }
    QString error() const { return m_error; }

    /** A port of 127.0.0.1 that nothing listens on (free when asked). */
    static int freePort();

private:
    bool run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
        QByteArray *output = nullptr);

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    QString m_error;
};

} // namespace belvira::test
