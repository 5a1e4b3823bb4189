/*
 * Lets the logged-in user change their password in a dialog of three masked edits under the
 * heading band. Saving runs checkPasswordChange on the three texts. A refusal is shown and focus
 * moves to the edit it names. An acceptance stores the encrypted password first and only then
 * updates the in-memory current password, sends the change notice, shows a message and closes.
 */
#include "passwordchangewindow.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "editguard.h"
#include "error.h"
#include "errorguard.h"
#include "passwordrules.h"
#include "usercontrol.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

PasswordChangeWindow::PasswordChangeWindow(UserControl &control, QWidget *parent)
    : QDialog(parent)
    , m_control(control)
{
    setObjectName(u"TTrocaSenhaForm"_s);
    setModal(true);
    const AccessTexts::PasswordChange &t = control.texts().passwordChange;
    setWindowTitle(t.windowCaption);

    auto band = makeHeadingBand(this, &m_heading, u"lbDescricao"_s);
    m_heading->setText(t.heading);
    auto fields = new QGridLayout;
    fields->setContentsMargins(16, 12, 16, 4);
    // Each call appends its label and edit on the next row the grid reports, so the order of the
    // calls below is the row order.
    const auto row = [&](const QString &labelName, const QString &text, const QString &editName) {
        auto label = new QLabel(text, this);
        label->setObjectName(labelName);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto edit = new QLineEdit(this);
        edit->setObjectName(editName);
        edit->setMaxLength(MaxPasswordLength);
        edit->setEchoMode(QLineEdit::Password);
        guardEditText(edit, refuseUnstorablePasswordText);
        edit->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
        const int r = fields->rowCount();
        fields->addWidget(label, r, 0);
        fields->addWidget(edit, r, 1);
        return edit;
    };
    m_current = row(u"lbSenhaAtu"_s, t.labelCurrent, u"EditAtu"_s);
    m_new = row(u"lbNovaSenha"_s, t.labelNew, u"EditNova"_s);
    m_confirm = row(u"lbConfirma"_s, t.labelConfirm, u"EditConfirma"_s);
    fields->setColumnStretch(1, 1);

    m_save = makeButton(u"btGrava"_s, t.saveButton, this);
    m_save->setDefault(true);
    auto cancel = makeButton(u"btCancel"_s, t.cancelButton, this);
    auto buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 4, 16, 10);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(353, 200);

    // Nothing to confirm for a user without a password.
    m_current->setEnabled(!control.currentUser().password.isEmpty());
    connect(m_save, &QPushButton::clicked, this, guarded([this] { btGravaClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordChangeWindow::btGravaClick()
{
    const CurrentUser &user = m_control.currentUser();
    const AccessTexts::Messages &messages = m_control.texts().messages;
    const PasswordRefusal refusal = checkPasswordChange(user, m_control.settings(),
        messages.passwordChange, m_current->text(), m_new->text(), m_confirm->text());
    if (!refusal.accepted()) {
        dialogs().warning(this, refusal.message);
        // Focus goes to the current or the new edit as the refusal names, and any other focus
        // value leaves it where it is.
        if (refusal.focus == PasswordRefusal::Focus::Current)
            m_current->setFocus();
        else if (refusal.focus == PasswordRefusal::Focus::New)
            m_new->setFocus();
        return;
    }
    const QString password = m_new->text();
    try {
        // On a database error the warning is shown and the dialog stays open, and the current
        // password in memory is left as it was.
        m_control.store()->setStoredPassword(user.id, m_control.encryptPassword(password));
    } catch (const DbError &e) {
        dialogs().warning(this, u"Şifre kaydedilemedi.\n"_s + e.message());
        return;
    }
    // This runs only after the store succeeded, so memory and database agree.
    m_control.setCurrentPassword(password);
    // The notice carries the new password itself along with name, login and email, and its last
    // field is left empty.
    m_control.notify(
        MailNotice::PasswordChanged, { user.name, user.login, password, user.email, {} });
    // An empty new password gets messages.passwordEmpty filled in with the login, and any other
    // gets messages.passwordChanged.
    dialogs().information(this,
        password.isEmpty() ? fillIn(messages.passwordEmpty, user.login) : messages.passwordChanged);
    accept();
}

} // namespace belvira
