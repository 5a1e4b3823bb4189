#pragma once

#include "useradministration.h"
#include "userstore.h"

#include <QDialog>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace belvira {

class UserControl;

/**
 * The user list "TFormCadUser": users by login, with add, change, delete, password and
 * rights buttons. Every change is written at once; the list then reads the store again.
 * The logged-in user cannot be deleted.
 */
class UserListWindow : public QDialog
{
    Q_OBJECT

public:
    /** openRights opens the permission editor for a user of the list. */
    UserListWindow(UserControl &control, std::function<void(const UserRow &)> openRights,
        QWidget *parent = nullptr);

    /** Reads users and profiles again and selects the user of that id (else the first). */
    void refresh(int selectId = 0);
    /** The selected user, or null on an empty list. */
    const UserRow *selectedUser() const;

    void btAdicClick();
    void BtAltClick();
    void BtExcluiClick();
    void BtPassClick();
    void BtAcessClick();

private:
    void applyTexts();
    /** Runs the editor; loads it from user when changing. */
    void runEditor(const UserRow *user);

    UserControl &m_control;
    UserAdministration m_admin;
    std::function<void(const UserRow &)> m_openRights;
    QVector<UserRow> m_users; ///< CdsCadUser
    QVector<UserRow> m_profiles; ///< CdsPerfilUser, offered by the editor

    QLabel *m_heading = nullptr; ///< lbDescricao
    QTableWidget *m_grid = nullptr; ///< DBGrid1
    QPushButton *m_add = nullptr; ///< btAdic
    QPushButton *m_change = nullptr; ///< BtAlt
    QPushButton *m_delete = nullptr; ///< BtExclui
    QPushButton *m_rights = nullptr; ///< BtAcess
    QPushButton *m_password = nullptr; ///< BtPass
    QPushButton *m_close = nullptr; ///< BtExit
    QMenu *m_popup = nullptr; ///< PopupMenu1
};

/** Sorts rows by the text key gives, in Turkish alphabetical order. */
void sortTurkish(QVector<UserRow> &rows, QString (*key)(const UserRow &));

} // namespace belvira
