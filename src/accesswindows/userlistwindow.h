#pragma once

#include "accesslistwindow.h"

class QMenu;

namespace belvira {

/**
 * The user list "TFormCadUser": users by login, with add, change, delete, password and
 * rights buttons. Every change is written at once; the list then reads the store again.
 * The logged-in user cannot be deleted.
 */
class UserListWindow : public AccessListWindow
{
    Q_OBJECT

public:
    /** openRights opens the permission editor for a user of the list. */
    UserListWindow(UserControl &control, std::function<void(const UserRow &)> openRights,
        QWidget *parent = nullptr);

    /** The selected user, or null on an empty list. */
    const UserRow *selectedUser() const { return selectedRow(); }

    void BtPassClick();

private:
    void applyTexts();
    /** The users by login; the profiles, which the editor offers, are read again too. */
    QVector<UserRow> readRows() override;
    void showRow(int r, const UserRow &user) override;
    void runEditor(const UserRow *user) override;
    bool deleteRow(const UserRow &user) override;

    QVector<UserRow> m_profiles; ///< CdsPerfilUser, offered by the editor
    QPushButton *m_password = nullptr; ///< BtPass
    QMenu *m_popup = nullptr; ///< PopupMenu1
};

} // namespace belvira
