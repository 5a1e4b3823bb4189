#pragma once

#include "usercontrol.h"

#include <QObject>
#include <functional>
#include <memory>

namespace belvira {

class CommandList;
class Connection;
class MailUserControl;
class MainMenu;
class UserStore;
struct MailSettings;

/**
 * The main window's side of the access control "ADOUserControl1": User.dat "ADOCBaglanti"
 * and its store, the mail component, the login with its greeting and log lines, "Kullanıcı
 * Değiştir ..." and the event log of unhandled errors. The main window owns it.
 */
class AccessSession : public QObject
{
    Q_OBJECT

public:
    /**
     * Binds the access control to User.dat in dataFolder and to window's menu and commands;
     * endProgram leaves the program without the exit question (Cancel at a change of user).
     */
    AccessSession(QWidget &window, const QString &dataFolder, MainMenu &menu, CommandList &commands,
        std::function<void()> endProgram);
    ~AccessSession() override;

    UserControl &userControl() { return *m_userControl; }
    MailUserControl &mailUserControl() { return *m_mailControl; }
    /** Takes these mail settings: attaches the mail component, or detaches it. */
    void applyMailSettings(const MailSettings &settings);
    /** The loading sequence: store, login (through prompt, or the dialog when empty), rights. */
    LoginOutcome logIn(const UserControl::LoginPrompt &prompt = {});

    /** "Kullanıcı Değiştir ...": the login again; closing it keeps the user. */
    void Logoff1Click();

private:
    void reconnectUserStore();
    void ADOUserControl1LoginSucess(const CurrentUser &user);
    void ADOUserControl1LoginError(const QString &login, const QString &password);
    void greet(const CurrentUser &user);

    QWidget &m_window;
    QString m_dataFolder;
    std::function<void()> m_endProgram;
    Connection *m_userConnection = nullptr; ///< ADOCBaglanti, User.dat
    std::unique_ptr<UserStore> m_userStore;
    UserControl *m_userControl = nullptr;
    MailUserControl *m_mailControl = nullptr;
};

} // namespace belvira
