#include "schooldatabase.h"

#include "catalogue.h"
#include "connection.h"
#include "librarydata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace belvira::bench {

namespace {
const QString kAdmin = QStringLiteral("belvira-school-admin");

/** Runs one statement on the server's own database (the one the address names). */
QSqlQuery onServer(const StoreAddress &server, const QString &sql)
{
    QSqlDatabase db = QSqlDatabase::contains(kAdmin)
        ? QSqlDatabase::database(kAdmin)
        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdmin);
    if (!db.isOpen()) {
        db.setDatabaseName(server.database);
        if (!server.host.isEmpty())
            db.setHostName(server.host);
        db.setPort(server.port);
        if (!server.user.isEmpty())
            db.setUserName(server.user);
        if (!db.open())
            qFatal("school_load: %s", qPrintable(db.lastError().text()));
    }
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        // The server may have been restarted during the run: once more on a new connection.
        db.close();
        if (!db.open())
            qFatal("school_load: %s", qPrintable(db.lastError().text()));
        q = QSqlQuery(db);
    }
    if (!q.isActive() && !q.exec(sql))
        qFatal("school_load: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}
} // namespace

SchoolDatabase::SchoolDatabase(
    const StoreAddress &server, int books, int members, int loans, bool fresh)
    : m_server(server)
    , m_run(server)
{
    const QString tmpl = QStringLiteral("belvira_school_%1_%2_%3").arg(books).arg(members).arg(
        loans);
    if (fresh && exists(tmpl))
        run(QStringLiteral("DROP DATABASE %1").arg(tmpl));
    QElapsedTimer timer;
    timer.start();
    if (!exists(tmpl)) {
        // Made under another name and renamed when whole: a run stopped half-way leaves no
        // template that looks finished.
        const QString making = tmpl + QStringLiteral("_making");
        if (exists(making))
            run(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(making));
        run(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE "
                           "'C' LC_CTYPE 'C'")
                .arg(making));
        StoreAddress target = server;
        target.database = making;
        chooseStore(target);
        {
            QTemporaryDir folder;
            LibraryData data(folder.path());
            generateCatalogue(data.connection(), { books, members, loans, members });
            data.connection().exec(QStringLiteral("VACUUM ANALYZE"));
        }
        chooseStore(StoreAddress());
        run(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(making, tmpl));
        m_made = QStringLiteral("generated in %1 s").arg(double(timer.elapsed()) / 1000, 0, 'f', 1);
    } else {
        m_made = QStringLiteral("copied from %1").arg(tmpl);
    }
    m_run.database = QStringLiteral("belvira_school_run_%1").arg(QCoreApplication::applicationPid());
    run(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_run.database, tmpl));
    chooseStore(m_run);
}

SchoolDatabase::~SchoolDatabase()
{
    chooseStore(StoreAddress());
    run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_run.database));
    QSqlDatabase::database(kAdmin).close();
    QSqlDatabase::removeDatabase(kAdmin);
}

void SchoolDatabase::run(const QString &sql) const
{
    onServer(m_server, sql);
}

bool SchoolDatabase::exists(const QString &database) const
{
    // The names are the bench's own, made of letters, digits and underscores.
    QSqlQuery q = onServer(m_server,
        QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(database));
    return q.next();
}

} // namespace belvira::bench
