#include "schooldatabase.h"

#include "catalogue.h"
#include "connection.h"
#include "librarydata.h"
#include "serveradmin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <unistd.h>

namespace belvira::bench {

SchoolDatabase::SchoolDatabase(
    const StoreAddress &server, int books, int members, int loans, bool fresh)
    : m_admin(std::make_unique<ServerAdmin>(server, QStringLiteral("belvira-school-admin")))
    , m_run(server)
{
    const QString tmpl
        = QStringLiteral("belvira_school_%1_%2_%3").arg(books).arg(members).arg(loans);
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
        QString error;
        if (!m_admin->createDatabase(making, &error))
            qFatal("school_load: %s", qPrintable(error));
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
    m_run.database
        = QStringLiteral("belvira_school_run_%1").arg(QCoreApplication::applicationPid());
    run(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_run.database, tmpl));
    // The copy is written out before the classrooms start: otherwise the disk writes it back
    // half a minute into the run, and the commits of that moment wait behind it. A role that
    // may not ask for a checkpoint runs with the copy still in flight.
    QString ignored;
    m_admin->exec(QStringLiteral("CHECKPOINT"), &ignored);
    ::sync();
    chooseStore(m_run);
}

SchoolDatabase::~SchoolDatabase()
{
    chooseStore(StoreAddress());
    run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_run.database));
}

void SchoolDatabase::run(const QString &sql) const
{
    QString error;
    if (!m_admin->exec(sql, &error).isActive())
        qFatal("school_load: %s", qPrintable(error));
}

bool SchoolDatabase::exists(const QString &database) const
{
    // The names are the bench's own, made of letters, digits and underscores.
    return m_admin->exists(database);
}

} // namespace belvira::bench
