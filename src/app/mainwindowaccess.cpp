// The main window's side of the access control: User.dat, the login and its greeting, the
// change of user and the event log of unhandled errors.
#include "accesswindows.h"
#include "commandlist.h"
#include "connection.h"
#include "dialogs.h"
#include "errorguard.h"
#include "mailusercontrol.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "settingswindow.h"
#include "userstore.h"

#include <QAction>
#include <QApplication>
#include <QDir>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/** The start of the log line of a login; the greeting looks for the user's latest one. */
QString loginLinePrefix(const QString &login)
{
    return u"Giriş yapan Kullanıcı: \""_s + login + u"\""_s;
}

/** Stands in the log for a password that was typed wrong: the log never keeps it. */
const QString kPasswordMask = u"******"_s;
} // namespace

void MainWindow::createAccessControl()
{
    m_userConnection = new Connection(this);
    m_userConnection->setObjectName(u"ADOCBaglanti"_s);
    reconnectUserStore();

    m_userControl = new UserControl(this);
    AccessSettings &settings = m_userControl->settings();
    m_userStore = std::make_unique<UserStore>(*m_userConnection, settings.names);
    m_userControl->setStore(m_userStore.get());
    settings.userManagerEntry = m_menu->entry(u"Cadastrodeusuarios1"_s);
    settings.profileManagerEntry = m_menu->entry(u"Userprofiler1"_s);
    settings.passwordChangeEntry = m_menu->entry(u"rocarsenha1"_s);
    // Read once, before the login: the log table is made at the start that finds it on.
    settings.logActive = SettingsWindow::eventLogSwitch(m_dataFolder);
    settings.logViewerEntry = m_menu->entry(u"LogViewer1"_s);
    settings.mainMenu = m_menu;
    settings.commands = m_commands->commands();
    // Commands added after the first stores were made; the administrator gets them once.
    settings.administratorCommands = CommandList::newCommandNames();

    // No mail goes out unless Settings.ini says so; the settings window changes it later.
    m_mailControl = new MailUserControl(this);
    applyMailSettings(SettingsWindow::mailSettings(m_dataFolder));

    connect(m_userControl, &UserControl::startApplication, this, &MainWindow::reconnectUserStore);
    connect(
        m_userControl, &UserControl::loginSucceeded, this, &MainWindow::ADOUserControl1LoginSucess);
    connect(m_userControl, &UserControl::loginFailed, this, &MainWindow::ADOUserControl1LoginError);
    connect(m_menu->entry(u"Logoff1"_s), &QAction::triggered, this,
        guarded([this] { Logoff1Click(); }));
    setUnhandledErrorLog([this](const QString &message) { m_userControl->writeLog(message, 3); });
    auto windows = new AccessWindows(*m_userControl, this, m_menu, m_commands->commands(), this);
    windows->connectEntries();
}

void MainWindow::applyMailSettings(const MailSettings &settings)
{
    m_mailControl->setSettings(settings);
    m_userControl->setMailUserControl(settings.attached ? m_mailControl : nullptr);
}

void MainWindow::reconnectUserStore()
{
    m_userConnection->close();
    // A first start's User.dat takes its name only once its users and rights are in
    // (UserControl::prepareStore), so that a start cut short leaves none half made.
    m_userConnection->buildNewFileWhole();
    m_userConnection->openStore(QDir(m_dataFolder).filePath(u"User.dat"_s), {});
}

LoginOutcome MainWindow::logIn(const UserControl::LoginPrompt &prompt)
{
    return m_userControl->load(isVisible() ? this : nullptr, prompt);
}

void MainWindow::ADOUserControl1LoginSucess(const CurrentUser &user)
{
    // A failing lookup costs the greeting, never the login.
    runGuarded([&] { greet(user); });
    runGuarded([&] {
        m_userControl->writeLog(
            loginLinePrefix(user.login) + u" İsim: \""_s + user.name + u"\""_s, 0);
    });
}

void MainWindow::greet(const CurrentUser &user)
{
    // Over the login dialog while it is still open.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = this;
    const auto last = m_userControl->latestLogTime(user.id, loginLinePrefix(user.login));
    if (last) {
        dialogs().information(parent,
            u"Sizin son girişiniz "_s + last->toString(u"dd/MM/yyyy"_s) + u" "_s
                + last->toString(u"HH:mm"_s));
    } else {
        dialogs().information(parent, u"Kullanıcı adı ve şifresi doğrulandı. Giriş başarılı."_s);
    }
}

void MainWindow::ADOUserControl1LoginError(const QString &login, const QString &)
{
    runGuarded([&] {
        m_userControl->writeLog(u"Hatalı kullanıcı girişi: \""_s + login + u"\"   şifre: \""_s
                + kPasswordMask + u"\""_s,
            0);
    });
}

void MainWindow::Logoff1Click()
{
    m_userControl->writeLog(u"Çıkış Yapan Kullanıcı"_s, 0);
    const LoginOutcome outcome = m_userControl->showLoginDialog(this);
    if (outcome != LoginOutcome::LoggedIn && outcome != LoginOutcome::KeptPrevious) {
        endProgram();
        return;
    }
    m_userControl->applyRights();
}

void MainWindow::endProgram()
{
    // Leaves without the exit question: the user has already said so.
    runGuarded([this] { saveLocalSettings(); });
    Q_EMIT programEnding();
    QCoreApplication::exit(0);
}

} // namespace belvira
