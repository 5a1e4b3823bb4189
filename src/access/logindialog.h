#pragma once

#include "accesstexts.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace belvira {

/**
 * The login dialog "TLoginForm": a login name, a password and OK / Cancel, framed by up to
 * three pictures. It holds no logic: the access control applies its texts, answers OK and
 * decides when the close box may close it. Cancel (or Esc) ends it with Cancelled, which
 * ends the program.
 */
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    /** exec() results. */
    enum Result {
        Cancelled = QDialog::Rejected,
        LoggedIn = QDialog::Accepted,
        Closed,
        TooManyAttempts
    };

    explicit LoginDialog(QWidget *parent = nullptr);

    /** Caption, labels, buttons and pictures; sizes the window around the pictures. */
    void applyTexts(const AccessTexts::Login &texts);
    /**
     * Shows the forgotten-password link "lbEsqueci" (or keeps it hidden) with caption; it
     * is enabled while a login name is typed.
     */
    void setForgottenLink(bool visible, const QString &caption);
    /** Asked when the close box is used; without it the close box does nothing. */
    void setCloseAllowed(std::function<bool()> allowed);

    QString login() const;
    QString password() const;

Q_SIGNALS:
    void okClicked();
    /** The forgotten-password link was clicked while enabled. */
    void forgottenClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLoginPanel();
    void BtCancelaClick();
    void EditUsuarioChange(const QString &text);
    /** Sizes the window and its picture strips from the pictures, then centres it. */
    void FormShow();

    QWidget *m_top = nullptr; ///< PTop
    QWidget *m_left = nullptr; ///< PLeft
    QWidget *m_bottom = nullptr; ///< PBottom
    QWidget *m_loginPanel = nullptr; ///< PLogin
    QLabel *m_topImage = nullptr; ///< ImgTop
    QLabel *m_leftImage = nullptr; ///< imgLeft
    QLabel *m_bottomImage = nullptr; ///< ImgBottom
    QLabel *m_userLabel = nullptr; ///< LbUsuario
    QLabel *m_passwordLabel = nullptr; ///< LbSenha
    QLabel *m_forgotten = nullptr; ///< lbEsqueci
    QLineEdit *m_user = nullptr; ///< EditUsuario
    QLineEdit *m_password = nullptr; ///< EditSenha
    QPushButton *m_ok = nullptr; ///< btOK
    QPushButton *m_cancel = nullptr; ///< BtCancela
    std::function<bool()> m_closeAllowed;
};

} // namespace belvira
