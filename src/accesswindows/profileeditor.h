#pragma once

#include "accesstexts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace belvira {

class UserAdministration;

/** The profile editor "TIncPerfilForm": adds a profile or renames one (its id stays). */
class ProfileEditor : public QDialog
{
    Q_OBJECT

public:
    explicit ProfileEditor(UserAdministration &admin, QWidget *parent = nullptr);

    void setTexts(const AccessTexts::ProfileEditor &texts, bool adding);
    /** Switches to renaming the profile of that id. */
    void loadProfile(int id, const QString &name);
    /** The id written by the last save; 0 before. */
    int savedId() const { return m_savedId; }

private:
    void btGravarClick();
    /** A refusal of the name typed (empty, or another profile's), or empty when it can be saved. */
    QString refusal() const;

    UserAdministration &m_admin;
    bool m_editMode = false;
    int m_profileId = 0;
    int m_savedId = 0;

    QLabel *m_heading = nullptr; ///< LbDescricao
    QLabel *m_nameLabel = nullptr; ///< lbNome
    QLineEdit *m_name = nullptr; ///< EditDescricao
    QPushButton *m_save = nullptr; ///< btGravar
    QPushButton *m_cancel = nullptr; ///< btCancela
};

} // namespace belvira
