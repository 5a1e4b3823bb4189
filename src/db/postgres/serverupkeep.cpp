/*
 * Keeps a server store with the server's own tools. dumpServer() runs pg_dump as a child process,
 * with the address passed as arguments and the password passed only in its environment. It writes
 * to a side file and renames that file into place only after pg_dump succeeded. vacuumServer()
 * runs VACUUM (ANALYZE) through a short connection from withServerConnection().
 */
#include "serverupkeep.h"

#include "error.h"
#include "serverprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// A dump of a school's library takes seconds; a pg_dump stuck on a lost server is stopped.
constexpr int kDumpTimeoutMs = 30 * 60 * 1000;

} // namespace

QString findPgDump()
{
    return QStandardPaths::findExecutable(u"pg_dump"_s);
}

// A slash becomes an underscore so the name cannot reach into a subfolder: "okul/a" gives
// "okul_a.dump".
QString serverDumpFileName(const StoreAddress &address)
{
    QString name = address.database;
    name.replace(u'/', u'_');
    return name + u".dump"_s;
}

void dumpServer(
    const StoreAddress &address, const QString &file, const std::function<void()> &waiting)
{
    const QString pgDump = findPgDump();
    if (pgDump.isEmpty())
        throw DbError(u"pg_dump bulunamadı; %1 sunucusunun yedeği alınamadı.\nBu bilgisayara "
                      u"PostgreSQL istemci araçlarını kurun (Debian: postgresql-client) ya da "
                      u"yedeği sunucunun kendisinde \"pg_dump --format=custom\" ile alın."_s.arg(
                          address.displayName()),
            DbError::Kind::Refused);

    // A part left by an earlier failed run is removed first.
    const QString partial = file + u".yaziliyor"_s;
    QFile::remove(partial);
    // With --no-password pg_dump never prompts, so a missing password makes it fail instead of
    // waiting for input.
    QStringList arguments { u"--format=custom"_s, u"--no-password"_s, u"--file=%1"_s.arg(partial),
        u"--port=%1"_s.arg(address.port) };
    if (!address.host.isEmpty())
        arguments.append(u"--host=%1"_s.arg(address.host));
    if (!address.user.isEmpty())
        arguments.append(u"--username=%1"_s.arg(address.user));
    arguments.append(u"--dbname=%1"_s.arg(address.database));

    QProcess dump;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!address.password.isEmpty())
        environment.insert(u"PGPASSWORD"_s, address.password);
    environment.insert(u"PGCONNECT_TIMEOUT"_s, QString::number(kServerProbeTimeoutSeconds));
    // Keeps pg_dump's error text untranslated by the system locale.
    environment.insert(u"LC_MESSAGES"_s, u"C"_s);
    dump.setProcessEnvironment(environment);
    dump.start(pgDump, arguments);
    // fail() removes the partial file and throws, so the code after each call is never reached.
    auto fail = [&](const QString &reason) {
        QFile::remove(partial);
        throw DbError(u"%1 sunucusunun yedeği alınamadı: %2"_s.arg(address.displayName(), reason),
            DbError::Kind::WriteFailed);
    };
    if (!dump.waitForStarted())
        fail(u"pg_dump çalıştırılamadı (%1)."_s.arg(dump.errorString()));
    int waited = 0;
    // Polls in 100 ms steps, so waiting() runs about ten times a second; the half-hour limit is
    // 18000 polls.
    while (!dump.waitForFinished(100)) {
        // waitForFinished() also returns false when the process has already ended; the break ends
        // the loop instead of counting toward the limit.
        if (dump.state() == QProcess::NotRunning)
            break;
        waited += 100;
        if (waited > kDumpTimeoutMs) {
            dump.kill();
            dump.waitForFinished();
            fail(u"pg_dump yarım saatte bitmedi."_s);
        }
        if (waiting)
            waiting();
    }
    // A crash or a nonzero exit fails; pg_dump's own error text is preferred over the bare exit
    // code.
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
        fail(said.isEmpty() ? u"pg_dump %1 koduyla bitti."_s.arg(dump.exitCode()) : said);
    }
    // The complete dump takes the place of an older one of the same name.
    QFile::remove(file);
    // QFile::rename() does not overwrite an existing file, which is why the old dump is removed
    // first.
    if (!QFile::rename(partial, file))
        fail(u"%1 yazılamadı."_s.arg(QDir::toNativeSeparators(file)));
}

void vacuumServer(const StoreAddress &address)
{
    withServerConnection(address, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(u"VACUUM (ANALYZE)"_s))
            throw DbError(u"%1 sunucusunda VACUUM (ANALYZE) çalışmadı: %2"_s.arg(
                              address.displayName(), q.lastError().databaseText()),
                DbError::Kind::WriteFailed);
    });
}

} // namespace belvira
