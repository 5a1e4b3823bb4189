/*
 * Builds and runs the modal dialog that adds or changes one user. The constructor lays out the
 * fields and fills the profile box from the list it is given, each item carrying its profile id as
 * data; loadUser then switches the dialog to changing. On save, btGravarClick trims the login,
 * checks it with refusal, writes the row, and only after that mails a notice through UserControl;
 * askPassword is reached only when adding. savedId stays 0 until a write succeeds.
 */
#include "usereditor.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "passwordcodec.h"
#include "passwordrules.h"
#include "useradministration.h"
#include "usercontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// The caps given below are 30 characters for the name, 15 for the login and 100 for the email.
QLineEdit *edit(const QString &name, int maxLength, QWidget *parent)
{
    auto e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

UserEditor::UserEditor(UserControl &control, UserAdministration &admin,
    const QVector<UserRow> &profiles, QWidget *parent)
    : QDialog(parent)
    , m_control(control)
    , m_admin(admin)
{
    setObjectName(u"TIncUserForm"_s);
    setWindowTitle(u"Cadastro de Usuários"_s);
    setModal(true);

    auto band = makeHeadingBand(this, &m_heading, u"LbDescricao"_s);
    m_heading->setText(u"Adicionar Usuário"_s);

    m_nameLabel = label(u"lbNome"_s, u"Nome :"_s, this);
    m_name = edit(u"EditNome"_s, 30, this);
    m_loginLabel = label(u"lbLogin"_s, u"Login :"_s, this);
    m_login = edit(u"EditLogin"_s, 15, this);
    m_emailLabel = label(u"lbEmail"_s, u"Email :"_s, this);
    m_email = edit(u"EditEmail"_s, 100, this);
    auto profileLabel = label(u"lbPerfil"_s, u"Perfil :"_s, this);
    m_profile = new QComboBox(this);
    m_profile->setObjectName(u"ComboPerfil"_s);
    for (const UserRow &p : profiles)
        m_profile->addItem(p.name, p.id);
    // No profile is chosen at first, so a new user has none unless one is picked, and profileId
    // then reads 0.
    m_profile->setCurrentIndex(-1);
    auto clear = makeButton(u"btlimpa"_s, u"X"_s, this);
    clear->setFixedWidth(28);
    clear->setToolTip(u"Profili kaldır"_s);
    m_privileged = new QCheckBox(u"Usuário privilegiado"_s, this);
    m_privileged->setObjectName(u"ckPrivilegiado"_s);

    // Labels sit in column 0 and the boxes span columns 1 and 2, except on the profile row, where
    // the box takes column 1 and the clear button column 2; only column 1 stretches.
    auto fields = new QGridLayout;
    fields->setContentsMargins(12, 10, 12, 4);
    fields->addWidget(m_nameLabel, 0, 0);
    fields->addWidget(m_name, 0, 1, 1, 2);
    fields->addWidget(m_loginLabel, 1, 0);
    fields->addWidget(m_login, 1, 1, 1, 2);
    fields->addWidget(m_emailLabel, 2, 0);
    fields->addWidget(m_email, 2, 1, 1, 2);
    fields->addWidget(profileLabel, 3, 0);
    fields->addWidget(m_profile, 3, 1);
    fields->addWidget(clear, 3, 2);
    fields->addWidget(m_privileged, 4, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    layOutEditor(this, band, fields, &m_save, &m_cancel);
    resize(500, 250);

    connect(m_save, &QPushButton::clicked, this, guarded([this] { btGravarClick(); }));
    connect(clear, &QPushButton::clicked, this, [this] { btlimpaClick(); });
}

void UserEditor::SetWindow(const AccessTexts::UserEditor &texts, bool adding)
{
    setWindowTitle(texts.windowCaption);
    m_heading->setText(adding ? texts.headingAdd : texts.headingChange);
    m_nameLabel->setText(texts.labelName);
    m_loginLabel->setText(texts.labelLogin);
    m_emailLabel->setText(texts.labelEmail);
    m_privileged->setText(texts.privilegedCheck);
    m_save->setText(texts.saveButton);
    m_cancel->setText(texts.cancelButton);
}

void UserEditor::loadUser(const UserRow &user)
{
    m_editMode = true;
    m_userId = user.id;
    // Kept so that a save in change mode can decrypt it for the notice; no box ever shows it.
    m_storedPassword = user.storedPassword;
    m_name->setText(user.name);
    m_login->setText(user.login);
    m_email->setText(user.email);
    // A profile that no longer exists shows as none.
    m_profile->setCurrentIndex(user.profile > 0 ? m_profile->findData(user.profile) : -1);
    m_privileged->setChecked(user.privileged);
}

int UserEditor::profileId() const
{
    // Index -1 means no profile and reads as 0; otherwise the item's data is the profile id stored
    // by the constructor.
    return m_profile->currentIndex() < 0 ? 0 : m_profile->currentData().toInt();
}

void UserEditor::btlimpaClick()
{
    m_profile->setCurrentIndex(-1);
}

QString UserEditor::refusal() const
{
    const QString login = m_login->text().trimmed();
    if (login.isEmpty())
        return u"Kullanıcı adı boş olamaz !"_s;
    // In change mode the user's own id is excluded, so keeping the same login is not refused; when
    // adding, 0 is passed and every stored login counts.
    if (m_admin.loginTaken(login, m_editMode ? m_userId : 0))
        return u"\"%1\" kullanıcı adını başka bir kullanıcı kullanıyor !"_s.arg(login);
    return {};
}

QString UserEditor::askPassword()
{
    // setClock lets tests fix the time; without it the current time is used. The proposal is
    // legacyEncode of the time written as milliseconds then minutes, and it is put in the input
    // box, where it can be kept or overwritten.
    const QTime now = m_clock ? m_clock() : QTime::currentTime();
    QString password = passwordcodec::legacyEncode(now.toString(u"zzzmm"_s));
    const AccessTexts &texts = m_control.texts();
    for (;;) {
        if (!dialogs().inputText(this, fillIn(texts.setPassword.windowCaption, m_login->text()),
                texts.setPassword.label, &password)) {
            // Cancelling the box warns and returns an empty string.
            dialogs().warning(this, fillIn(texts.messages.passwordEmpty, m_login->text()));
            return QString();
        }
        const QString refused = passwordSetRefusal(password);
        if (refused.isEmpty())
            return password;
        // Asked again with what was typed, so that it can be mended.
        dialogs().warning(this, refused);
    }
}

void UserEditor::btGravarClick()
{
    // Blanks at either end cannot be seen in the list, and the login box would need them.
    m_login->setText(m_login->text().trimmed());
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        dialogs().warning(this, refused);
        m_login->setFocus();
        return;
    }
    UserRow user;
    user.name = m_name->text();
    user.login = m_login->text();
    user.email = m_email->text();
    user.privileged = m_privileged->isChecked();
    user.profile = profileId();
    // Disabled during the write so that a second click cannot write twice; it is enabled again
    // only on failure, since success closes the dialog.
    m_save->setEnabled(false);
    QString password;
    try {
        if (m_editMode) {
            user.id = m_userId;
            m_admin.updateUser(user);
            // Decrypted after the update, so the change notice can carry the password that was
            // left unchanged.
            password = m_control.decryptPassword(m_storedPassword);
        } else {
            password = askPassword();
            user.id = m_admin.store().nextId();
            user.storedPassword = m_control.encryptPassword(password);
            // Written like a change: no profile is 0.
            m_admin.store().insertUser(user, UserStore::NoProfile::Zero);
        }
    } catch (const DbError &e) {
        m_save->setEnabled(true);
        dialogs().warning(this, u"Kullanıcı kaydedilemedi.\n"_s + e.message());
        return;
    }
    // Set only after a successful write; the list window refreshes with it.
    m_savedId = user.id;
    notify(user, password);
    accept();
}

void UserEditor::notify(const UserRow &user, const QString &password)
{
    // The profile sent is the box's text, which is empty when no profile is chosen.
    m_control.notify(m_editMode ? MailNotice::UserChanged : MailNotice::UserAdded,
        { user.name, user.login, password, user.email, m_profile->currentText() });
}

} // namespace belvira
