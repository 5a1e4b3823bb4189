#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace belvira {

class UserControl;

/**
 * The password change of the logged-in user "TTrocaSenhaForm": the current password (not
 * asked when there is none), the new one twice. Saving checks them (passwordrules.h),
 * stores the keyed form and makes the new password the current one at once.
 */
class PasswordChangeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordChangeWindow(UserControl &control, QWidget *parent = nullptr);

    void btGravaClick();

private:
    UserControl &m_control;
    QLabel *m_heading = nullptr; ///< lbDescricao
    QLineEdit *m_current = nullptr; ///< EditAtu
    QLineEdit *m_new = nullptr; ///< EditNova
    QLineEdit *m_confirm = nullptr; ///< EditConfirma
    QPushButton *m_save = nullptr; ///< btGrava
};

} // namespace belvira
