#pragma once

#include "useradministration.h"
#include "userstore.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace belvira {

class UserControl;

/**
 * The profile list "TCadPerfilForm": add, rename and delete profiles and open their rights.
 * Deleting a profile that users have asks first; they are then left without one.
 */
class ProfileListWindow : public QDialog
{
    Q_OBJECT

public:
    /** openRights opens the permission editor for a profile of the list. */
    ProfileListWindow(UserControl &control, std::function<void(const UserRow &)> openRights,
        QWidget *parent = nullptr);

    void refresh(int selectId = 0);
    /** The selected profile, or null on an empty list. */
    const UserRow *selectedProfile() const;

    void btAdicClick();
    void BtAltClick();
    void BtExcluiClick();
    void BtAcessClick();

private:
    void runEditor(const UserRow *profile);

    UserControl &m_control;
    UserAdministration m_admin;
    std::function<void(const UserRow &)> m_openRights;
    QVector<UserRow> m_profiles; ///< CdsPerfilUser

    QLabel *m_heading = nullptr; ///< lbDescricao
    QTableWidget *m_grid = nullptr; ///< DBGrid1
    QPushButton *m_add = nullptr; ///< btAdic
    QPushButton *m_change = nullptr; ///< BtAlt
    QPushButton *m_delete = nullptr; ///< BtExclui
    QPushButton *m_rights = nullptr; ///< BtAcess
    QPushButton *m_close = nullptr; ///< BtExit
};

} // namespace belvira
