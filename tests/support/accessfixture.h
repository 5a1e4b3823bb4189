#pragma once

#include "connection.h"
#include "scripteddialogs.h"
#include "teststore.h"
#include "usercontrol.h"
#include "userstore.h"

#include <QMenuBar>
#include <QTemporaryDir>
#include <memory>

namespace belvira::test {

/**
 * User.dat in its own empty folder, with an access control bound to it and a menu bar
 * holding the access entries as the main window's does ("Segurana1" and its entries).
 */
class AccessFixture
{
public:
    AccessFixture();
    ~AccessFixture();

    QString path() const;
    Connection &connection() { return *m_connection; }
    UserStore &store() { return *m_store; }
    UserControl &control() { return *m_control; }
    ScriptedDialogs &dialogs() { return m_dialogs; }
    QMenuBar &menuBar() { return *m_menuBar; }

    /** Opens the connection again, as the program does at start. */
    void reopen();
    /** Prepares the store as at start; the first-start box is forgotten. */
    void prepare();
    /** Runs sql on the file straight through the connection. */
    void exec(const QString &sql, const QVariantMap &params = {});
    /** The names of the tables in the file, sorted. */
    QStringList tables() const;

private:
    QTemporaryDir m_dir;
    TestStore m_testStore;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<QMenuBar> m_menuBar;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<UserStore> m_store;
    std::unique_ptr<UserControl> m_control;
};

} // namespace belvira::test
