/*
 * Runs access control from start to end. load() checks the settings, emits startApplication() so
 * the host can react, prepares the store, logs someone in and applies their rights. A login tries
 * the typed password in its current encrypted form and, when it is not empty, in the legacy form.
 * Among the stored users with that form, it takes the one whose login matches best. Rights are the
 * user's own rows joined with those of their profile, and are set on the main menu and on the
 * commands. Missing settings throw std::runtime_error, and the event log is written only while it
 * is on.
 */
#include "usercontrol.h"

#include "connection.h"
#include "dialect.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "logindialog.h"
#include "mailerror.h"
#include "mailusercontrol.h"
#include "passwordcodec.h"
#include "rightstargets.h"
#include "userstore.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <stdexcept>

namespace belvira {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMail, "belvira.mail")

namespace {
// The stamp is a fixed 14 digits. latestLogTime() reads it back with this same format.
const QString kStampFormat = u"yyyyMMddHHmmss"_s;

/** How closely a typed login matches a stored one; 0: not at all. */
int loginMatch(const QString &typed, const QString &stored)
{
    // The rank goes from 3 for an exact match, to 2 for equal after the Turkish fold, to 1 for
    // Qt's case-insensitive equality. bestLoginMatch keeps the highest rank.
    if (typed == stored)
        return 3;
    // Turkish pairs first (İ/i, I/ı), then any other letter case.
    if (turkishFold(typed).toLower() == turkishFold(stored).toLower())
        return 2;
    if (typed.compare(stored, Qt::CaseInsensitive) == 0)
        return 1;
    return 0;
}

/** The drop-down menu that shows action; null at the menu bar. */
QMenu *holderMenu(QAction *action)
{
    // The first QMenu among the objects that show the action is taken. An action shown only on the
    // menu bar has none, so the result is null.
    const QList<QObject *> holders = action->associatedObjects();
    for (QObject *holder : holders) {
        if (auto menu = qobject_cast<QMenu *>(holder))
            return menu;
    }
    return nullptr;
}

[[noreturn]] void configurationError(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}
} // namespace

UserControl::UserControl(QObject *parent)
    : QObject(parent)
    , m_texts(AccessTexts::turkish())
{
    setObjectName(u"ADOUserControl1"_s);
    // The registration lets CurrentUser travel as a signal argument, including through queued
    // connections.
    qRegisterMetaType<CurrentUser>();
}

UserControl::~UserControl() = default;

LoginOutcome UserControl::load(QWidget *dialogParent, const LoginPrompt &prompt)
{
    checkConfiguration();
    // startApplication() is emitted after the configuration checks but before prepareStore(), so
    // the host can still set or replace the store here.
    Q_EMIT startApplication();
    if (!prepareStore(dialogParent))
        return LoginOutcome::StoreRefused;
    LoginOutcome outcome = LoginOutcome::LoggedIn;
    // When automatic logon is off or fails, the prompt is used, or the login dialog if no prompt
    // is given.
    if (!m_settings.autoLogon.active || !autoLogon(dialogParent))
        outcome = prompt ? prompt(*this) : showLoginDialog(dialogParent);
    // Rights are applied only after a login or a kept previous user. After a cancel or too many
    // attempts, the menus are left as they were.
    if (outcome == LoginOutcome::LoggedIn || outcome == LoginOutcome::KeptPrevious)
        applyRights();
    return outcome;
}

bool UserControl::autoLogon(QWidget *parent)
{
    const AccessSettings::AutoLogon &a = m_settings.autoLogon;
    if (checkLogin(a.user, a.password))
        return true;
    if (a.messageOnError)
        dialogs().warning(parent, m_texts.messages.autoLogonError);
    return false;
}

void UserControl::checkConfiguration() const
{
    if (!m_settings.userManagerEntry) {
        configurationError(u"Inform in the MenuCadastroUsuario property the menu item to open "
                           u"User Manager Form"_s);
    }
    if (!m_settings.profileManagerEntry) {
        configurationError(u"Inform in the MenuPerfilUsuario property the menu Item to open the "
                           u"Profile Manager Form"_s);
    }
    if (!m_settings.passwordChangeEntry) {
        configurationError(u"Inform in the MenuTrocaSenha property the menu Item to open Change "
                           u"Password Form"_s);
    }
    if (m_settings.logActive && !m_settings.logViewerEntry)
        configurationError(u"Informe o menu do Log"_s);
    const UserStore::Names &names = m_settings.names;
    if (names.applicationId.isEmpty())
        configurationError(u"ApplicationID property required to identify rights table records"_s);
    if (names.users.isEmpty())
        configurationError(u"TabelaUsuarios property required to create/select User data"_s);
    if (names.rights.isEmpty())
        configurationError(
            u"TabelaPermissao property required to create/select user rights data"_s);
}

bool UserControl::prepareStore(QWidget *parent)
{
    if (!m_store || !m_store->connection().isOpen())
        configurationError(u"Inform the Connection property of component %1!"_s.arg(objectName()));
    // The rights table must exist first, because createFirstAdministrator() and createLogTable()
    // both grant rights.
    if (!m_store->hasRightsTable())
        m_store->createRightsTable();
    const bool firstStart = !m_store->hasUsersTable();
    if (firstStart) {
        createFirstAdministrator();
    } else {
        const char *column = nullptr;
        // upgradeUsersTable() reports which column it could not add. That column is named in the
        // message, and the early return skips the log table, the grants and completeCreation().
        switch (m_store->upgradeUsersTable()) {
        case UserStore::UpgradeFailure::None:
            break;
        case UserStore::UpgradeFailure::Kind:
            column = "Tipo char(1)";
            break;
        case UserStore::UpgradeFailure::Profile:
            column = "Perfil int";
            break;
        }
        if (column) {
            dialogs().error(parent,
                u"Não foi possível criar campo %1 na tabela de \nusuários. Comunique ao "
                u"administrador de banco de dados ou \nao responsável pelo sistema. O programa "
                u"será fechado."_s.arg(QString::fromLatin1(column)));
            return false;
        }
    }
    // The log table is created only while the log is on, and its viewer entry is granted with it.
    if (m_settings.logActive && !m_store->hasLogTable())
        createLogTable();
    grantAdministratorCommands();
    // A store made now takes its own name only here, whole (see Connection::buildNewFileWhole).
    m_store->connection().completeCreation();
    // The first-start message appears only once the store has been completed.
    if (firstStart)
        dialogs().information(parent, m_texts.messages.firstStart);
    return true;
}

void UserControl::createFirstAdministrator()
{
    // In one step: a users table without its administrator would lock everyone out for good.
    Transaction tx(m_store->connection());
    m_store->createUsersTable();
    UserRow admin;
    // Id 1 is fixed, because grantMenuPath() and grantAdministratorCommands() grant their rights
    // to id 1.
    admin.id = 1;
    admin.name = u"Ornak"_s;
    admin.login = u"Admin"_s;
    // The password is stored with the configured key, so it matches the first form that
    // checkLogin() tries.
    admin.storedPassword = encryptPassword(u"Vorek"_s);
    admin.email = m_settings.administratorEmail;
    admin.privileged = true;
    m_store->insertUser(admin);
    // The administrator is given the three manager entries and every named menu above them, so
    // they can be reached on the first login.
    grantMenuPath(m_settings.userManagerEntry);
    grantMenuPath(m_settings.profileManagerEntry);
    grantMenuPath(m_settings.passwordChangeEntry);
    tx.commit();
}

void UserControl::createLogTable()
{
    Transaction tx(m_store->connection());
    m_store->createLogTable();
    grantMenuPath(m_settings.logViewerEntry);
    tx.commit();
}

void UserControl::grantAdministratorCommands()
{
    if (m_settings.administratorCommands.isEmpty())
        return;
    const QStringList given = m_store->grantedOnce();
    QStringList fresh;
    // Names already recorded by recordGranted() are skipped, so a right removed since then is not
    // given back on a later start.
    for (const QString &name : std::as_const(m_settings.administratorCommands)) {
        if (!given.contains(name))
            fresh.append(name);
    }
    if (fresh.isEmpty())
        return;
    // A User.dat that cannot be written (a read-only folder) still lets everyone log in as
    // before; the next start tries again.
    try {
        Transaction tx(m_store->connection());
        for (const QString &name : std::as_const(fresh)) {
            m_store->grantOnce(1, name);
            m_store->recordGranted(name);
        }
        tx.commit();
    } catch (const DbError &e) {
        qWarning("The added commands could not be given to the administrator: %s",
            qUtf8Printable(e.message()));
    }
}

// An entry without a name cannot be named by a rights row, so nothing is granted for it.
void UserControl::grantMenuPath(QAction *entry)
{
    if (!entry || entry->objectName().isEmpty())
        return;
    m_store->grantOnce(1, entry->objectName());
    // Each menu above the entry, up to the menu bar, which is not granted.
    for (QMenu *menu = holderMenu(entry); menu && !menu->objectName().isEmpty();
         menu = holderMenu(menu->menuAction()))
        m_store->grantOnce(1, menu->objectName());
}

bool UserControl::checkLogin(const QString &login, const QString &password)
{
    if (!m_store)
        configurationError(u"Inform the Connection property of component %1!"_s.arg(objectName()));
    // An empty password is looked up only in its current encrypted form.
    QStringList forms = { encryptPassword(password) };
    if (!password.isEmpty())
        forms.append(passwordcodec::legacyEncode(password));
    for (const QString &stored : forms) {
        const QVector<UserRow> rows = m_store->usersWithPassword(stored);
        // The first form that yields a match wins, so the legacy form is tried only when the
        // current form finds no user.
        if (const UserRow *best = bestLoginMatch(rows, login)) {
            setCurrentUser(*best, password);
            Q_EMIT loginSucceeded(m_current);
            return true;
        }
    }
    Q_EMIT loginFailed(login, password);
    return false;
}

const UserRow *UserControl::bestLoginMatch(const QVector<UserRow> &rows, const QString &login)
{
    // A row is chosen only with a rank above 0. Because the compare is strict, a tie keeps the
    // earlier row.
    const UserRow *best = nullptr;
    int bestMatch = 0;
    for (const UserRow &row : rows) {
        const int match = loginMatch(login, row.login);
        if (match > bestMatch) {
            best = &row;
            bestMatch = match;
        }
    }
    return best;
}

void UserControl::setCurrentUser(const UserRow &row, const QString &password)
{
    m_current.id = row.id;
    // A profile of 0 or less becomes 0, meaning none, and applyRights() looks up profile rights
    // only for values above 0.
    m_current.profile = row.profile > 0 ? row.profile : 0;
    m_current.name = row.name;
    m_current.login = row.login;
    // What was typed is what the stored form holds; the legacy form cannot always be
    // decoded (its alphabet holds one letter twice).
    m_current.password = password;
    m_current.email = row.email;
    m_current.privileged = row.privileged;
}

LoginOutcome UserControl::showLoginDialog(QWidget *parent)
{
    // The failed-attempt count starts again with each dialog.
    m_attempts = 0;
    LoginDialog dialog(parent);
    dialog.applyTexts(m_texts.login);
    // The close box is allowed only when someone is already logged in, and a close then returns
    // KeptPrevious.
    dialog.setCloseAllowed([this] { return m_current.isLoggedIn(); });
    connect(&dialog, &LoginDialog::okClicked, this,
        guarded([this, &dialog] { onLoginDialogOk(dialog); }));
    if (m_mail) {
        dialog.setForgottenLink(m_mail->isActive(MailNotice::ForgottenPassword),
            m_mail->settings().forgottenLinkCaption);
        connect(&dialog, &LoginDialog::forgottenClicked, this,
            guarded([this, &dialog] { onForgottenPassword(dialog); }));
    }
    // Any result other than the three listed ends as Cancelled.
    switch (dialog.exec()) {
    case LoginDialog::LoggedIn:
        return LoginOutcome::LoggedIn;
    case LoginDialog::Closed:
        return LoginOutcome::KeptPrevious;
    case LoginDialog::TooManyAttempts:
        return LoginOutcome::TooManyAttempts;
    default:
        return LoginOutcome::Cancelled;
    }
}

void UserControl::onLoginDialogOk(LoginDialog &dialog)
{
    if (checkLogin(dialog.login(), dialog.password())) {
        dialog.done(LoginDialog::LoggedIn);
        return;
    }
    dialogs().warning(&dialog, m_texts.messages.loginInvalid);
    ++m_attempts;
    // A maxAttempts of 0 or less means no limit. With 3, the third failed OK shows the error and
    // ends the dialog with TooManyAttempts.
    if (m_settings.maxAttempts > 0 && m_attempts >= m_settings.maxAttempts) {
        dialogs().error(&dialog, fillIn(m_texts.messages.tooManyAttempts, m_settings.maxAttempts));
        dialog.done(LoginDialog::TooManyAttempts);
    }
}

void UserControl::applyRights()
{
    QSet<QString> granted;
    // With nobody logged in, granted stays empty, so every target is denied.
    if (m_current.isLoggedIn()) {
        const QStringList own = m_store->rights(m_current.id);
        granted = QSet<QString>(own.cbegin(), own.cend());
        if (m_current.profile > 0) {
            const QStringList inherited = m_store->rights(m_current.profile);
            // A profile can only add rights; it never removes one of the user's own.
            granted.unite(QSet<QString>(inherited.cbegin(), inherited.cend()));
        }
    }
    applyGrants(menuTargets(m_settings.mainMenu), granted, m_settings.deniedMenuItemsVisible);
    applyGrants(commandTargets(m_settings.commands), granted, m_settings.deniedCommandsVisible);
    m_granted = granted;
    Q_EMIT rightsApplied();
}

QStringList UserControl::rightsNames() const
{
    QStringList names;
    // Same targets and order as applyRights() uses, with unnamed items left out since no rights
    // row can name them.
    const QList<RightsTarget> targets
        = menuTargets(m_settings.mainMenu) + commandTargets(m_settings.commands);
    for (const RightsTarget &t : targets) {
        if (!t.name.isEmpty())
            names.append(t.name);
    }
    return names;
}

void UserControl::onForgottenPassword(LoginDialog &dialog)
{
    if (!m_mail || !m_store)
        return;
    const QVector<UserRow> users = m_store->users();
    // The login is matched against all users, whatever their password. With no match, nothing is
    // sent.
    const UserRow *user = bestLoginMatch(users, dialog.login());
    if (!user)
        return;
    m_mail->sendForgottenPassword(&dialog,
        { user->name, user->login, decryptPassword(user->storedPassword), user->email, {} });
}

void UserControl::notify(MailNotice notice, const MailNoticeValues &values)
{
    // Without mail attached, or when this notice is inactive, nothing is sent and nothing is
    // logged.
    if (!m_mail || !m_mail->isActive(notice))
        return;
    try {
        m_mail->send(notice, values);
    } catch (const MailError &e) {
        // Also where the event log is off, the failure can be found in the system's log.
        qCWarning(lcMail).noquote() << MailSettings::noticeKey(notice) << e.message();
        // The log may itself fail; the action that sent the notice goes on regardless.
        runGuarded([&] { writeLog(e.message(), 2); });
    }
}

void UserControl::writeLog(const QString &message, int level)
{
    if (!m_settings.logActive)
        return;
    if (!m_store)
        configurationError(u"Inform the Connection property of component %1!"_s.arg(objectName()));
    // A clock set through setClock() is used; otherwise the current local time.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    // The message is cut to its first 250 characters.
    m_store->appendLog(m_current.id, message.left(250), now.toString(kStampFormat), level);
}

std::optional<QDateTime> UserControl::latestLogTime(int userId, const QString &prefix) const
{
    if (!m_store || !m_store->hasLogTable())
        return std::nullopt;
    const QDateTime time
        = QDateTime::fromString(m_store->latestLogStamp(userId, prefix), kStampFormat);
    // An empty or unreadable stamp gives no time.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

void UserControl::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QString UserControl::encryptPassword(const QString &plain) const
{
    return passwordcodec::encryptPassword(plain, m_settings.encryptKey);
}

QString UserControl::decryptPassword(const QString &stored) const
{
    return passwordcodec::decryptPassword(stored, m_settings.encryptKey);
}

} // namespace belvira
