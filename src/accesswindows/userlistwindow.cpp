/*
 * Fills AccessListWindow's three-column grid with the store's users sorted by login, and adds a
 * password button and a right-click menu on the grid. Each read fetches users and profiles again,
 * so the editor opened by runEditor offers the profiles as they are stored. Deleting refuses the
 * logged-in user and always asks first. Setting a password writes it at once, updates the session
 * when it belongs to the logged-in user, and mails a notice.
 */
#include "userlistwindow.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "passwordrules.h"
#include "usercontrol.h"
#include "usereditor.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace belvira {

using namespace Qt::StringLiterals;

UserListWindow::UserListWindow(
    UserControl &control, std::function<void(const UserRow &)> openRights, QWidget *parent)
    : AccessListWindow(control, std::move(openRights), u"TFormCadUser"_s,
        { { u"Nome"_s, 171 }, { u"Login"_s, 130 }, { u"Email"_s, 0 } }, parent)
{
    m_password = makeButton(u"BtPass"_s, u"&Senha"_s, this);
    addButton(m_password);
    // The new button is placed in tab order between the rights and close buttons.
    setTabOrder(m_rights, m_password);
    setTabOrder(m_password, m_close);

    m_popup = new QMenu(this);
    m_popup->setObjectName(u"PopupMenu1"_s);
    QAction *change = m_popup->addAction(u"Değiştir"_s);
    change->setObjectName(u"Alterar1"_s);
    QAction *remove = m_popup->addAction(u"Sil"_s);
    remove->setObjectName(u"Excluir1"_s);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area, so the requested point is in its viewport's coordinates and is
    // mapped from there to place the menu.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });
    resize(460, 340);

    // The menu's entries call BtAltClick and BtExcluiClick, guarded like the password button.
    connect(change, &QAction::triggered, this, guarded([this] { BtAltClick(); }));
    connect(remove, &QAction::triggered, this, guarded([this] { BtExcluiClick(); }));
    connect(m_password, &QPushButton::clicked, this, guarded([this] { BtPassClick(); }));

    applyTexts();
    refresh();
}

void UserListWindow::applyTexts()
{
    const AccessTexts::UserList &t = m_control.texts().userList;
    setWindowTitle(t.windowCaption);
    m_heading->setText(t.heading);
    m_add->setText(t.addButton);
    m_change->setText(t.changeButton);
    m_delete->setText(t.deleteButton);
    m_rights->setText(t.rightsButton);
    m_password->setText(t.passwordButton);
    m_close->setText(t.closeButton);
    // Header items 0 to 2 exist because the constructor gave the base window three columns.
    m_grid->horizontalHeaderItem(0)->setText(t.columnName);
    m_grid->horizontalHeaderItem(1)->setText(t.columnLogin);
    m_grid->horizontalHeaderItem(2)->setText(t.columnEmail);
}

QVector<UserRow> UserListWindow::readRows()
{
    QVector<UserRow> users = m_control.store()->users();
    sortTurkish(users, [](const UserRow &r) { return r.login; });
    // Re-read with the users each time, so a profile added or renamed in the profile list shows up
    // in the next editor.
    m_profiles = m_control.store()->profiles();
    sortTurkish(m_profiles, [](const UserRow &r) { return r.name; });
    return users;
}

void UserListWindow::showRow(int r, const UserRow &user)
{
    m_grid->setItem(r, 0, new QTableWidgetItem(user.name));
    m_grid->setItem(r, 1, new QTableWidgetItem(user.login));
    m_grid->setItem(r, 2, new QTableWidgetItem(user.email));
}

void UserListWindow::runEditor(const UserRow *user)
{
    UserEditor editor(m_control, m_admin, m_profiles, this);
    // A null user means adding; the list is read again only when the editor saved something.
    editor.SetWindow(m_control.texts().userEditor, user == nullptr);
    if (user)
        editor.loadUser(*user);
    editor.exec();
    if (editor.savedId() > 0)
        refresh(editor.savedId());
}

bool UserListWindow::deleteRow(const UserRow &user)
{
    // The logged-in user is refused before any question is asked.
    if (user.id == m_control.currentUser().id) {
        dialogs().warning(this, u"Oturum açmış olan kullanıcı silinemez !"_s);
        return false;
    }
    if (!dialogs().confirm(this, fillIn(m_control.texts().userList.confirmDelete, user.name)))
        return false;
    try {
        m_admin.deleteUser(user.id);
    } catch (const DbError &e) {
        dialogs().warning(this, u"Kullanıcı silinemedi.\n"_s + e.message());
        return false;
    }
    return true;
}

void UserListWindow::BtPassClick()
{
    const UserRow *selected = selectedUser();
    if (!selected)
        return;
    // Copied so that the values used below stay fixed through the dialogs and the closing refresh.
    const UserRow user = *selected;
    const AccessTexts::SetPassword &t = m_control.texts().setPassword;
    QString password;
    // A refused password is asked again, as typed, until it fits or the box is cancelled.
    for (;;) {
        if (!dialogs().inputText(this, fillIn(t.windowCaption, user.login), t.label, &password))
            return;
        const QString refused = passwordSetRefusal(password);
        if (refused.isEmpty())
            break;
        dialogs().warning(this, refused);
    }
    try {
        // Only the encrypted form is stored; the plain password is kept for the session and the
        // notice.
        m_control.store()->setStoredPassword(user.id, m_control.encryptPassword(password));
    } catch (const DbError &e) {
        dialogs().warning(this, u"Şifre kaydedilemedi.\n"_s + e.message());
        return;
    }
    // The logged-in user's own new password counts at once (for a change of password).
    if (user.id == m_control.currentUser().id)
        m_control.setCurrentPassword(password);
    // The notice's profile field is left empty.
    m_control.notify(
        MailNotice::PasswordForced, { user.name, user.login, password, user.email, {} });
    refresh(user.id);
}

} // namespace belvira
