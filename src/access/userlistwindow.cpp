/*
 * Shows the store's users in a modal grid sorted by login in Turkish order, with buttons and a
 * context menu to add, change or delete the selected user, set their password or open their
 * rights. Every action finds its user through selectedUser(), which maps the grid's current row to
 * the m_users read by the last refresh(). Each change is written to the store at once, through the
 * editor, m_admin or UserControl, and is followed by refresh(), which replaces m_users. Actions
 * therefore copy the selected row before running anything that may refresh. The profiles read
 * alongside the users are handed to the editor.
 */
#include "userlistwindow.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "passwordrules.h"
#include "usercontrol.h"
#include "usereditor.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

// stable_sort keeps rows that the collator ranks equal, such as logins differing only in letter
// case, in the order the store returned them.
void sortTurkish(QVector<UserRow> &rows, QString (*key)(const UserRow &))
{
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(),
        [&](const UserRow &a, const UserRow &b) { return collator.compare(key(a), key(b)) < 0; });
}

UserListWindow::UserListWindow(
    UserControl &control, std::function<void(const UserRow &)> openRights, QWidget *parent)
    : QDialog(parent)
    , m_control(control)
    , m_admin(*control.store())
    , m_openRights(std::move(openRights))
{
    setObjectName(u"TFormCadUser"_s);
    setWindowTitle(u"Segurança"_s);
    setModal(true);

    // m_heading is set through the pointer passed here; applyTexts() writes to it before anything
    // else does.
    auto band = makeHeadingBand(this, &m_heading, u"lbDescricao"_s);
    // The columns must stay in this order: applyTexts() and refresh() address them by index 0, 1
    // and 2.
    m_grid = makeListGrid(
        u"DBGrid1"_s, { { u"Nome"_s, 171 }, { u"Login"_s, 130 }, { u"Email"_s, 0 } }, this);
    m_add = makeButton(u"btAdic"_s, u"&Adicionar"_s, this);
    m_change = makeButton(u"BtAlt"_s, u"&Alterar"_s, this);
    m_delete = makeButton(u"BtExclui"_s, u"&Excluir"_s, this);
    m_rights = makeButton(u"BtAcess"_s, u"&Acessos"_s, this);
    m_password = makeButton(u"BtPass"_s, u"&Senha"_s, this);
    m_close = makeButton(u"BtExit"_s, u"&Fechar"_s, this);

    m_popup = new QMenu(this);
    m_popup->setObjectName(u"PopupMenu1"_s);
    QAction *change = m_popup->addAction(u"Değiştir"_s);
    change->setObjectName(u"Alterar1"_s);
    QAction *remove = m_popup->addAction(u"Sil"_s);
    remove->setObjectName(u"Excluir1"_s);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport, not from the grid, to place the menu under the cursor.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });

    auto buttons = new QVBoxLayout;
    for (QPushButton *b : { m_add, m_change, m_delete, m_rights, m_password })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(body, 1);
    resize(460, 340);

    // The button, the menu's change entry and a double-click all run BtAltClick(), and both delete
    // routes run BtExcluiClick(); every action except close goes through guarded().
    connect(m_add, &QPushButton::clicked, this, guarded([this] { btAdicClick(); }));
    connect(m_change, &QPushButton::clicked, this, guarded([this] { BtAltClick(); }));
    connect(change, &QAction::triggered, this, guarded([this] { BtAltClick(); }));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, guarded([this] { BtAltClick(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { BtExcluiClick(); }));
    connect(remove, &QAction::triggered, this, guarded([this] { BtExcluiClick(); }));
    connect(m_password, &QPushButton::clicked, this, guarded([this] { BtPassClick(); }));
    connect(m_rights, &QPushButton::clicked, this, guarded([this] { BtAcessClick(); }));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    // applyTexts() overwrites the captions given above with the configured texts before the first
    // refresh() fills the grid.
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
    m_grid->horizontalHeaderItem(0)->setText(t.columnName);
    m_grid->horizontalHeaderItem(1)->setText(t.columnLogin);
    m_grid->horizontalHeaderItem(2)->setText(t.columnEmail);
}

void UserListWindow::refresh(int selectId)
{
    // The store already orders by login and by name; both lists are sorted again so the grid
    // follows Turkish order rather than the database's.
    m_users = m_control.store()->users();
    sortTurkish(m_users, [](const UserRow &r) { return r.login; });
    m_profiles = m_control.store()->profiles();
    sortTurkish(m_profiles, [](const UserRow &r) { return r.name; });
    m_grid->setRowCount(int(m_users.size()));
    // Example: selectId 7 with sorted ids 3, 7, 9 selects row 1; an id that is not found leaves
    // row 0; an empty list selects nothing.
    int select = m_users.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_users.size(); ++r) {
        const UserRow &u = m_users[r];
        m_grid->setItem(r, 0, new QTableWidgetItem(u.name));
        m_grid->setItem(r, 1, new QTableWidgetItem(u.login));
        m_grid->setItem(r, 2, new QTableWidgetItem(u.email));
        if (u.id == selectId)
            select = r;
    }
    if (select >= 0)
        m_grid->selectRow(select);
}

const UserRow *UserListWindow::selectedUser() const
{
    // currentRow() is -1 when no row is current, which yields null just as an empty list does.
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_users.size() ? &m_users[row] : nullptr;
}

void UserListWindow::runEditor(const UserRow *user)
{
    UserEditor editor(m_control, m_admin, m_profiles, this);
    editor.SetWindow(m_control.texts().userEditor, user == nullptr);
    if (user)
        editor.loadUser(*user);
    editor.exec();
    // Only a savedId() above 0 counts as a save and reselects the saved row; a cancelled editor
    // leaves the grid as it was.
    if (editor.savedId() > 0)
        refresh(editor.savedId());
}

void UserListWindow::btAdicClick()
{
    runEditor(nullptr);
}

void UserListWindow::BtAltClick()
{
    if (const UserRow *user = selectedUser()) {
        // The editor's save calls refresh(), which replaces m_users, so the editor gets a copy
        // rather than a pointer into the list.
        const UserRow copy = *user;
        runEditor(&copy);
    }
}

void UserListWindow::BtExcluiClick()
{
    const UserRow *user = selectedUser();
    if (!user)
        return;
    // The check compares ids, so it holds even if the logged-in user's login or name was changed
    // in the list.
    if (user->id == m_control.currentUser().id) {
        dialogs().warning(this, u"Oturum açmış olan kullanıcı silinemez !"_s);
        return;
    }
    if (!dialogs().confirm(this, fillIn(m_control.texts().userList.confirmDelete, user->name)))
        return;
    try {
        m_admin.deleteUser(user->id);
    } catch (const DbError &e) {
        dialogs().warning(this, u"Kullanıcı silinemedi.\n"_s + e.message());
        return;
    }
    // Without an id, refresh() selects the first row, since the deleted one is gone.
    refresh();
}

void UserListWindow::BtPassClick()
{
    const UserRow *selected = selectedUser();
    if (!selected)
        return;
    // Copied because refresh(user.id) at the end replaces m_users while user is still in use.
    const UserRow user = *selected;
    const AccessTexts::SetPassword &t = m_control.texts().setPassword;
    QString password;
    // A refused password is asked again, as typed, until it fits or the box is cancelled.
    for (;;) {
        if (!dialogs().inputText(this, fillIn(t.windowCaption, user.login), t.label, &password))
            return;
        // An empty refusal means the password is accepted; any other text is shown and the box
        // opens again.
        const QString refused = passwordSetRefusal(password);
        if (refused.isEmpty())
            break;
        dialogs().warning(this, refused);
    }
    try {
        // Only the encrypted stored form reaches the database; the plain text is kept only for the
        // current session and the notice below.
        m_control.store()->setStoredPassword(user.id, m_control.encryptPassword(password));
    } catch (const DbError &e) {
        dialogs().warning(this, u"Şifre kaydedilemedi.\n"_s + e.message());
        return;
    }
    // The logged-in user's own new password counts at once (for a change of password).
    if (user.id == m_control.currentUser().id)
        m_control.setCurrentPassword(password);
    // The notice carries the new password in plain text together with the user's name, login and
    // email; its last field is left empty.
    m_control.notify(
        MailNotice::PasswordForced, { user.name, user.login, password, user.email, {} });
    refresh(user.id);
}

void UserListWindow::BtAcessClick()
{
    if (const UserRow *user = selectedUser()) {
        const UserRow copy = *user;
        m_openRights(copy);
    }
}

} // namespace belvira
