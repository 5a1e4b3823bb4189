#include "accesssession.h"

#include "accesswindows.h"
#include "commandlist.h"
#include "connection.h"
#include "dialogs.h"
#include "errorguard.h"
#include "mailusercontrol.h"
#include "mainmenu.h"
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

AccessSession::AccessSession(QWidget &window, const QString &dataFolder, MainMenu &menu,
    CommandList &commands, std::function<void()> endProgram)
    : QObject(&window)
    , m_window(window)
    , m_dataFolder(dataFolder)
    , m_endProgram(std::move(endProgram))
{
    // The connection and the controls belong to the window, as its other parts do.
    m_userConnection = new Connection(&window);
    m_userConnection->setObjectName(u"ADOCBaglanti"_s);
    reconnectUserStore();

    m_userControl = new UserControl(&window);
    AccessSettings &settings = m_userControl->settings();
    m_userStore = std::make_unique<UserStore>(*m_userConnection, settings.names);
    m_userControl->setStore(m_userStore.get());
    settings.userManagerEntry = menu.entry(u"Cadastrodeusuarios1"_s);
    settings.profileManagerEntry = menu.entry(u"Userprofiler1"_s);
    settings.passwordChangeEntry = menu.entry(u"rocarsenha1"_s);
    // Read once, before the login: the log table is made at the start that finds it on.
    settings.logActive = SettingsWindow::eventLogSwitch(m_dataFolder);
    settings.logViewerEntry = menu.entry(u"LogViewer1"_s);
    settings.mainMenu = &menu;
    settings.commands = commands.commands();
    // Commands added after the first stores were made; the administrator gets them once.
    settings.administratorCommands = CommandList::newCommandNames();

    // No mail goes out unless Settings.ini says so; the settings window changes it later.
    m_mailControl = new MailUserControl(&window);
    applyMailSettings(SettingsWindow::mailSettings(m_dataFolder));

    connect(
        m_userControl, &UserControl::startApplication, this, &AccessSession::reconnectUserStore);
    connect(m_userControl, &UserControl::loginSucceeded, this,
        &AccessSession::ADOUserControl1LoginSucess);
    connect(
        m_userControl, &UserControl::loginFailed, this, &AccessSession::ADOUserControl1LoginError);
    connect(
        menu.entry(u"Logoff1"_s), &QAction::triggered, this, guarded([this] { Logoff1Click(); }));
    setUnhandledErrorLog([this](const QString &message) { m_userControl->writeLog(message, 3); });
    auto windows = new AccessWindows(*m_userControl, &window, &menu, commands.commands(), &window);
    windows->connectEntries();
}

AccessSession::~AccessSession() = default;

void AccessSession::applyMailSettings(const MailSettings &settings)
{
    m_mailControl->setSettings(settings);
    m_userControl->setMailUserControl(settings.attached ? m_mailControl : nullptr);
}

void AccessSession::reconnectUserStore()
{
    m_userConnection->close();
    // A first start's User.dat takes its name only once its users and rights are in
    // (UserControl::prepareStore), so that a start cut short leaves none half made.
    m_userConnection->buildNewFileWhole();
    m_userConnection->openStore(QDir(m_dataFolder).filePath(u"User.dat"_s), {});
}

LoginOutcome AccessSession::logIn(const UserControl::LoginPrompt &prompt)
{
    return m_userControl->load(m_window.isVisible() ? &m_window : nullptr, prompt);
}

void AccessSession::ADOUserControl1LoginSucess(const CurrentUser &user)
{
    // A failing lookup costs the greeting, never the login.
    runGuarded([&] { greet(user); });
    runGuarded([&] {
        m_userControl->writeLog(
            loginLinePrefix(user.login) + u" İsim: \""_s + user.name + u"\""_s, 0);
    });
}

void AccessSession::greet(const CurrentUser &user)
{
    // Over the login dialog while it is still open.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = &m_window;
    const auto last = m_userControl->latestLogTime(user.id, loginLinePrefix(user.login));
    if (last) {
        dialogs().information(parent,
            u"Sizin son girişiniz "_s + last->toString(u"dd/MM/yyyy"_s) + u" "_s
                + last->toString(u"HH:mm"_s));
    } else {
        dialogs().information(parent, u"Kullanıcı adı ve şifresi doğrulandı. Giriş başarılı."_s);
    }
}

void AccessSession::ADOUserControl1LoginError(const QString &login, const QString &)
{
    runGuarded([&] {
        m_userControl->writeLog(u"Hatalı kullanıcı girişi: \""_s + login + u"\"   şifre: \""_s
                + kPasswordMask + u"\""_s,
            0);
    });
}

void AccessSession::Logoff1Click()
{
    m_userControl->writeLog(u"Çıkış Yapan Kullanıcı"_s, 0);
    const LoginOutcome outcome = m_userControl->showLoginDialog(&m_window);
    if (outcome != LoginOutcome::LoggedIn && outcome != LoginOutcome::KeptPrevious) {
        m_endProgram();
        return;
    }
    m_userControl->applyRights();
}

} // namespace belvira
