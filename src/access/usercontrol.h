#pragma once

#include "accesssettings.h"
#include "accesstexts.h"
#include "currentuser.h"
#include "mailsettings.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace belvira {

class LoginDialog;
class MailUserControl;
class UserStore;

/**
 * The access control "ADOUserControl1": owns the settings, the text tree and the current
 * user; prepares the user store, runs the login and hands its outcome to the host through
 * signals; writes the event log. Every statement goes through the UserStore it is given.
 */
class UserControl : public QObject
{
    Q_OBJECT

public:
    /** Stands in for the login dialog: returns how the login ended. */
    using LoginPrompt = std::function<LoginOutcome(UserControl &control)>;

    explicit UserControl(QObject *parent = nullptr);
    ~UserControl() override;

    AccessSettings &settings() { return m_settings; }
    const AccessSettings &settings() const { return m_settings; }
    /** The texts every access window takes when it opens; the host may reword them. */
    AccessTexts &texts() { return m_texts; }
    /** The store of users (not owned); null until the host connects one. */
    void setStore(UserStore *store) { m_store = store; }
    UserStore *store() const { return m_store; }
    /** The mail component (not owned); null while no mail is attached: nothing is sent. */
    void setMailUserControl(MailUserControl *mail) { m_mail = mail; }
    MailUserControl *mailUserControl() const { return m_mail; }
    /**
     * Mails notice to the user in values when mail is attached and the notice is active. A
     * failure is written to the event log at level 2, and the caller goes on.
     */
    void notify(MailNotice notice, const MailNoticeValues &values);
    const CurrentUser &currentUser() const { return m_current; }
    /** The logged-in user's password after it was changed or reset (plain). */
    void setCurrentPassword(const QString &plain) { m_current.password = plain; }

    /**
     * The loading sequence: configuration checks, startApplication(), store preparation,
     * the login (the automatic one when it is on and succeeds; otherwise through prompt, or
     * the login dialog when empty), then the rights. Throws on a configuration or store
     * error; returns how the login ended.
     */
    LoginOutcome load(QWidget *dialogParent, const LoginPrompt &prompt = {});
    /** Throws std::runtime_error when a required setting is missing. */
    void checkConfiguration() const;
    /**
     * Creates missing tables and the first administrator (then shows the first-start
     * message) or upgrades an older users table. False when the store could not be
     * upgraded: the error box has been shown and the program is to end.
     */
    bool prepareStore(QWidget *parent);

    /**
     * Looks the user up; on success the current user is replaced and loginSucceeded() is
     * emitted, otherwise loginFailed(). Login names compare without regard to letter case,
     * Turkish letters included; the stored password form compares exactly.
     */
    bool checkLogin(const QString &login, const QString &password);
    /** Runs the login dialog modally; the dialog's close box works once someone is in. */
    LoginOutcome showLoginDialog(QWidget *parent);
    /**
     * Enables the menu items and commands granted to the current user or to the user's
     * profile; the others are disabled (or hidden, as the settings say). With nobody logged
     * in, everything is denied.
     */
    void applyRights();
    /** The names of every menu item and command rights can be granted on, in order. */
    QStringList rightsNames() const;

    /** Appends a line to the event log at level 0 to 3; nothing while the log is off. */
    void writeLog(const QString &message, int level);
    /** When userId last wrote a log line starting with prefix; none without a log table. */
    std::optional<QDateTime> latestLogTime(int userId, const QString &prefix) const;
    /** The source of the log's time stamps (tests set a fixed moment). */
    void setClock(std::function<QDateTime()> clock);

    QString encryptPassword(const QString &plain) const;
    QString decryptPassword(const QString &stored) const;

Q_SIGNALS:
    /** Before the store is prepared: the host may (re)connect it here. */
    void startApplication();
    void loginSucceeded(const belvira::CurrentUser &user);
    /** The texts that were tried. */
    void loginFailed(const QString &login, const QString &password);

private:
    void createFirstAdministrator();
    void createLogTable();
    /** Gives the administrator each added command not given before (AccessSettings::newCommands).
     */
    void grantNewCommands();
    /** Grants id 1 the entry and each menu above it, up to the menu bar. */
    void grantMenuPath(QAction *entry);
    /** The fixed login of the settings; on failure warns (when asked to) and returns false. */
    bool autoLogon(QWidget *parent);
    void onLoginDialogOk(LoginDialog &dialog);
    /** The login dialog's forgotten-password link: mails the typed login's password. */
    void onForgottenPassword(LoginDialog &dialog);
    /** The user whose login best matches login (letter case aside); null when none does. */
    static const UserRow *bestLoginMatch(const QVector<UserRow> &rows, const QString &login);
    void setCurrentUser(const UserRow &row, const QString &password);

    AccessSettings m_settings;
    AccessTexts m_texts;
    UserStore *m_store = nullptr;
    MailUserControl *m_mail = nullptr;
    CurrentUser m_current;
    int m_attempts = 0;
    std::function<QDateTime()> m_clock;
};

} // namespace belvira
