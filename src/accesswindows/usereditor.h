#pragma once

#include "accesstexts.h"
#include "userstore.h"

#include <QDialog>
#include <QTime>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace belvira {

class UserAdministration;
class UserControl;

/**
 * The user editor "TIncUserForm", for adding and for changing a user. Saving checks the
 * login (not empty, not another user's in any letter case), asks a new user's password
 * with a proposal made from the clock, and writes the row; a refusal or a failed write
 * keeps the window open with what was typed. A saved user is told by mail when mail is
 * attached (after the write: a notice never announces a change that failed).
 */
class UserEditor : public QDialog
{
    Q_OBJECT

public:
    /** profiles: the profiles offered in the profile box, in the order shown. */
    UserEditor(UserControl &control, UserAdministration &admin, const QVector<UserRow> &profiles,
        QWidget *parent = nullptr);

    /** The texts of the group, with the heading for adding or for changing. */
    void SetWindow(const AccessTexts::UserEditor &texts, bool adding);
    /** Switches to changing user and fills the boxes from it. */
    void loadUser(const UserRow &user);
    /** The id written by the last save; 0 before. */
    int savedId() const { return m_savedId; }
    /** The profile chosen; 0 for none. */
    int profileId() const;

    /** The time a proposed password is made from (tests fix it). */
    void setClock(std::function<QTime()> clock) { m_clock = std::move(clock); }

private:
    void btGravarClick();
    void btlimpaClick();
    /** A new user's password, asked with a proposal; empty when the box is cancelled. */
    QString askPassword();
    /** Mails the added or changed user's notice, once the row is written. */
    void notify(const UserRow &user, const QString &password);
    /** A refusal of what was typed, or empty when it can be saved. */
    QString refusal() const;

    UserControl &m_control;
    UserAdministration &m_admin;
    bool m_editMode = false;
    int m_userId = 0;
    QString m_storedPassword; ///< of the user being changed
    int m_savedId = 0;
    std::function<QTime()> m_clock;

    QLabel *m_heading = nullptr; ///< LbDescricao
    QLabel *m_nameLabel = nullptr; ///< lbNome
    QLabel *m_loginLabel = nullptr; ///< lbLogin
    QLabel *m_emailLabel = nullptr; ///< lbEmail
    QLineEdit *m_name = nullptr; ///< EditNome
    QLineEdit *m_login = nullptr; ///< EditLogin
    QLineEdit *m_email = nullptr; ///< EditEmail
    QComboBox *m_profile = nullptr; ///< ComboPerfil
    QCheckBox *m_privileged = nullptr; ///< ckPrivilegiado
    QPushButton *m_save = nullptr; ///< btGravar
    QPushButton *m_cancel = nullptr; ///< btCancela
};

} // namespace belvira
