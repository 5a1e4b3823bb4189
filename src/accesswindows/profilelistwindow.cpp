/*
 * Fills AccessListWindow's one-column grid with the store's profiles sorted by name and supplies
 * the add, rename and delete steps that the base window runs. The control's texts replace the
 * constructor's defaults before the first refresh, so the list opens already in the chosen texts.
 */
#include "profilelistwindow.h"

#include "dialogs.h"
#include "error.h"
#include "profileeditor.h"
#include "usercontrol.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace belvira {

using namespace Qt::StringLiterals;

ProfileListWindow::ProfileListWindow(
    UserControl &control, std::function<void(const UserRow &)> openRights, QWidget *parent)
    : AccessListWindow(
        control, std::move(openRights), u"TCadPerfilForm"_s, { { u"Nome"_s, 379 } }, parent)
{
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_rights->setText(u"Yetki Ver"_s);
    resize(520, 300);

    const AccessTexts::ProfileList &t = control.texts().profileList;
    setWindowTitle(t.windowCaption);
    m_heading->setText(t.heading);
    m_add->setText(t.addButton);
    m_change->setText(t.changeButton);
    m_delete->setText(t.deleteButton);
    m_close->setText(t.closeButton);
    m_grid->horizontalHeaderItem(0)->setText(t.columnProfile);

    refresh();
}

QVector<UserRow> ProfileListWindow::readRows()
{
    QVector<UserRow> profiles = m_control.store()->profiles();
    sortTurkish(profiles, [](const UserRow &r) { return r.name; });
    return profiles;
}

void ProfileListWindow::showRow(int r, const UserRow &profile)
{
    m_grid->setItem(r, 0, new QTableWidgetItem(profile.name));
}

void ProfileListWindow::runEditor(const UserRow *profile)
{
    // A null profile means adding. The grid is refreshed with the saved id only when the editor
    // wrote something, so a cancel reads nothing again.
    ProfileEditor editor(m_admin, this);
    editor.setTexts(m_control.texts().profileEditor, profile == nullptr);
    if (profile)
        editor.loadProfile(profile->id, profile->name);
    editor.exec();
    if (editor.savedId() > 0)
        refresh(editor.savedId());
}

bool ProfileListWindow::deleteRow(const UserRow &profile)
{
    try {
        // Confirmation is asked only when some user has the profile; an unused profile is deleted
        // without a question. The count runs inside the try, so a failing lookup is reported like
        // a failing delete and returns false.
        if (m_admin.usersOfProfile(profile.id) > 0
            && !dialogs().confirm(
                this, fillIn(m_control.texts().profileList.confirmDelete, profile.name)))
            return false;
        m_admin.deleteProfile(profile.id);
    } catch (const DbError &e) {
        dialogs().warning(this, u"Profil silinemedi.\n"_s + e.message());
        return false;
    }
    return true;
}

} // namespace belvira
