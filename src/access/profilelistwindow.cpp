/*
 * A modal list of profiles, sorted by name, with buttons to add, rename, delete and open a
 * profile's rights. The grid rows match m_profiles index by index, and refresh() rebuilds both
 * from the store; selectedProfile() depends on that match. Adding and renaming open a
 * ProfileEditor on the window's own UserAdministration, and a save reloads the list with the saved
 * profile selected. Deleting asks for confirmation only when users belong to the profile, and the
 * rights button passes the chosen row to the openRights callback.
 */
#include "profilelistwindow.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "profileeditor.h"
#include "usercontrol.h"
#include "userlistwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

ProfileListWindow::ProfileListWindow(
    UserControl &control, std::function<void(const UserRow &)> openRights, QWidget *parent)
    : QDialog(parent)
    , m_control(control)
    , m_admin(*control.store())
    , m_openRights(std::move(openRights))
{
    setObjectName(u"TCadPerfilForm"_s);
    setWindowTitle(u"Segurança"_s);
    setModal(true);

    auto band = makeHeadingBand(this, &m_heading, u"lbDescricao"_s);
    m_grid = makeListGrid(u"DBGrid1"_s, { { u"Nome"_s, 379 } }, this);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_add = makeButton(u"btAdic"_s, u"&Adicionar"_s, this);
    m_change = makeButton(u"BtAlt"_s, u"&Alterar"_s, this);
    m_delete = makeButton(u"BtExclui"_s, u"&Excluir"_s, this);
    m_rights = makeButton(u"BtAcess"_s, u"Yetki Ver"_s, this);
    m_close = makeButton(u"BtExit"_s, u"&Fechar"_s, this);

    auto buttons = new QVBoxLayout;
    for (QPushButton *b : { m_add, m_change, m_delete, m_rights })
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
    resize(520, 300);

    // The captions set above are replaced here by the control's text tree, which the host may have
    // reworded. The rights button is not set here, so it keeps the caption given above.
    const AccessTexts::ProfileList &t = control.texts().profileList;
    setWindowTitle(t.windowCaption);
    m_heading->setText(t.heading);
    m_add->setText(t.addButton);
    m_change->setText(t.changeButton);
    m_delete->setText(t.deleteButton);
    m_close->setText(t.closeButton);
    m_grid->horizontalHeaderItem(0)->setText(t.columnProfile);

    connect(m_add, &QPushButton::clicked, this, guarded([this] { btAdicClick(); }));
    connect(m_change, &QPushButton::clicked, this, guarded([this] { BtAltClick(); }));
    // A double-click on any cell does the same as Alterar, on the current row.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, guarded([this] { BtAltClick(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { BtExcluiClick(); }));
    connect(m_rights, &QPushButton::clicked, this, guarded([this] { BtAcessClick(); }));
    // Fechar only accepts the dialog, because every change has already been written by the
    // handlers.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    refresh();
}

// Row r of the grid shows m_profiles[r]. The selection goes to the row whose id is selectId, or
// else to the first row. With the default 0, the first row is selected unless some profile has id
// 0. With an empty list, nothing is selected.
void ProfileListWindow::refresh(int selectId)
{
    m_profiles = m_control.store()->profiles();
    // The list is sorted with Turkish rules, so grid order is not store order, and any lookup by
    // row must index this sorted vector.
    sortTurkish(m_profiles, [](const UserRow &r) { return r.name; });
    m_grid->setRowCount(int(m_profiles.size()));
    int select = m_profiles.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_profiles.size(); ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(m_profiles[r].name));
        if (m_profiles[r].id == selectId)
            select = r;
    }
    if (select >= 0)
        m_grid->selectRow(select);
}

const UserRow *ProfileListWindow::selectedProfile() const
{
    const int row = m_grid->currentRow();
    // currentRow() is -1 when there is no current row, and a row at or past the vector's end is
    // not a profile either; both cases give null.
    return row >= 0 && row < m_profiles.size() ? &m_profiles[row] : nullptr;
}

// A null profile opens the editor in add mode, and the second setTexts argument tells it so. A
// savedId() of 0 or less means nothing was saved, and the list is left as it was.
void ProfileListWindow::runEditor(const UserRow *profile)
{
    ProfileEditor editor(m_admin, this);
    editor.setTexts(m_control.texts().profileEditor, profile == nullptr);
    if (profile)
        editor.loadProfile(profile->id, profile->name);
    editor.exec();
    if (editor.savedId() > 0)
        refresh(editor.savedId());
}

void ProfileListWindow::btAdicClick()
{
    runEditor(nullptr);
}

void ProfileListWindow::BtAltClick()
{
    if (const UserRow *p = selectedProfile()) {
        // The copy is taken because runEditor may call refresh(), which reassigns m_profiles and
        // would leave p pointing into freed storage.
        const UserRow copy = *p;
        runEditor(&copy);
    }
}

void ProfileListWindow::BtExcluiClick()
{
    const UserRow *p = selectedProfile();
    if (!p)
        return;
    // The row is copied before any dialog or store call, since refresh() at the end replaces
    // m_profiles.
    const UserRow profile = *p;
    try {
        // Confirmation is asked only when users belong to the profile. A profile without users is
        // deleted without asking.
        if (m_admin.usersOfProfile(profile.id) > 0
            && !dialogs().confirm(
                this, fillIn(m_control.texts().profileList.confirmDelete, profile.name)))
            return;
        m_admin.deleteProfile(profile.id);
    } catch (const DbError &e) {
        dialogs().warning(this, u"Profil silinemedi.\n"_s + e.message());
        return;
    }
    refresh();
}

void ProfileListWindow::BtAcessClick()
{
    if (const UserRow *p = selectedProfile()) {
        // The callee gets a copy, not a row of m_profiles, which refresh() replaces.
        const UserRow copy = *p;
        m_openRights(copy);
    }
}

} // namespace belvira
