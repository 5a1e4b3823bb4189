/*
 * Builds a menu bar with a file menu and an access menu whose entries carry object names, then
 * opens the user file in a temporary folder over one connection and binds a user control to a
 * store on it. The control's access settings point at four of those entries. Tests use prepare()
 * to run start-up preparation, reopen() to close and reopen the same file, and exec() and tables()
 * to act on and inspect the file directly.
 */
#include "accessfixture.h"

#include <QDir>
#include <QMenu>

namespace belvira::test {

using namespace Qt::StringLiterals;

AccessFixture::AccessFixture()
    : m_menuBar(std::make_unique<QMenuBar>())
    , m_connection(std::make_unique<Connection>())
{
    QMenu *file = m_menuBar->addMenu(u"Dosya"_s);
    file->setObjectName(u"D1"_s);
    file->addAction(u"Programı Kapat"_s)->setObjectName(u"ProgramiKapat1"_s);
    QMenu *users = m_menuBar->addMenu(u"KULLANICI YETKİLERİ"_s);
    users->setObjectName(u"Segurana1"_s);
    // Each action's object name equals its text, so tests can find it by that name.
    const auto entry = [&](const QString &name) {
        QAction *a = users->addAction(name);
        a->setObjectName(name);
        return a;
    };
    // m_dir is declared before the pointers, so the folder exists here, and the file is open
    // before the store is built over the connection.
    m_connection->openStore(path(), {});
    m_store = std::make_unique<UserStore>(*m_connection, UserStore::Names {});
    m_control = std::make_unique<UserControl>();
    m_control->setStore(m_store.get());
    AccessSettings &s = m_control->settings();
    s.userManagerEntry = entry(u"Cadastrodeusuarios1"_s);
    s.profileManagerEntry = entry(u"Userprofiler1"_s);
    s.logViewerEntry = entry(u"LogViewer1"_s);
    s.passwordChangeEntry = entry(u"rocarsenha1"_s);
    // This entry is added to the menu but bound to no setting.
    entry(u"Logoff1"_s);
}

AccessFixture::~AccessFixture() = default;

QString AccessFixture::path() const
{
    return QDir(m_dir.path()).filePath(u"User.dat"_s);
}

void AccessFixture::reopen()
{
    m_connection->close();
    m_connection->openStore(path(), {});
}

void AccessFixture::prepare()
{
    // A failed preparation only warns, so the test can still check the store itself.
    if (!m_control->prepareStore(nullptr))
        qWarning("the store was not prepared");
    m_dialogs.clear();
}

void AccessFixture::exec(const QString &sql, const QVariantMap &params)
{
    m_connection->exec(sql, params);
}

QStringList AccessFixture::tables() const
{
    QStringList names = m_connection->tableNames();
    // Drops SQLite's internal tables, whose names begin with sqlite_.
    names.removeIf([](const QString &n) { return n.startsWith(u"sqlite_"_s); });
    // On a server the users share the database with the library.
    if (m_connection->isServer())
        names.removeIf(
            [](const QString &n) { return !n.startsWith(u"UC"_s, Qt::CaseInsensitive); });
    names.sort();
    return names;
}

} // namespace belvira::test
