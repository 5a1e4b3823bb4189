/*
 * Asks for a profile's name, checks it against the other profiles through UserAdministration, and
 * writes it: a new profile gets an id from the store's nextId, while an existing one keeps its id
 * and is renamed. loadProfile must be called before exec to switch from adding to renaming, and
 * setTexts replaces the built-in texts. Only a successful write sets savedId, which the caller
 * reads after exec to tell a save from a cancel.
 */
#include "profileeditor.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "useradministration.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace belvira {

using namespace Qt::StringLiterals;

ProfileEditor::ProfileEditor(UserAdministration &admin, QWidget *parent)
    : QDialog(parent)
    , m_admin(admin)
{
    setObjectName(u"TIncPerfilForm"_s);
    setWindowTitle(u"Perfil de Usuários"_s);
    setModal(true);

    auto band = makeHeadingBand(this, &m_heading, u"LbDescricao"_s);
    m_heading->setText(u"Adicionar Perfil"_s);
    m_nameLabel = new QLabel(u"Descrição :"_s, this);
    m_nameLabel->setObjectName(u"lbNome"_s);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"EditDescricao"_s);
    m_name->setMaxLength(30);
    auto field = new QHBoxLayout;
    field->setContentsMargins(12, 12, 12, 4);
    field->addWidget(m_nameLabel);
    field->addWidget(m_name, 1);

    layOutEditor(this, band, field, &m_save, &m_cancel);
    resize(476, 134);

    connect(m_save, &QPushButton::clicked, this, guarded([this] { btGravarClick(); }));
}

// adding picks which heading is shown; the label and both buttons are replaced either way.
void ProfileEditor::setTexts(const AccessTexts::ProfileEditor &texts, bool adding)
{
    setWindowTitle(texts.windowCaption);
    m_heading->setText(adding ? texts.headingAdd : texts.headingChange);
    m_nameLabel->setText(texts.labelName);
    m_save->setText(texts.saveButton);
    m_cancel->setText(texts.cancelButton);
}

void ProfileEditor::loadProfile(int id, const QString &name)
{
    m_editMode = true;
    m_profileId = id;
    m_name->setText(name);
}

QString ProfileEditor::refusal() const
{
    const QString name = m_name->text();
    if (name.isEmpty())
        return u"Profil adı boş olamaz !"_s;
    // When renaming, the profile's own id is left out of the check, so keeping the same name is
    // not refused; when adding, 0 is passed and every stored profile counts.
    if (m_admin.profileNameTaken(name, m_editMode ? m_profileId : 0))
        return u"\"%1\" adında başka bir profil var !"_s.arg(name);
    return {};
}

void ProfileEditor::btGravarClick()
{
    // Profiles are told apart by their names alone: no blanks at either end, no repeats.
    m_name->setText(m_name->text().trimmed());
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        dialogs().warning(this, refused);
        m_name->setFocus();
        return;
    }
    // Disabled while writing so that a second click cannot write twice; it is enabled again only
    // when the write fails, since success closes the dialog.
    m_save->setEnabled(false);
    int id = m_profileId;
    try {
        if (m_editMode) {
            m_admin.renameProfile(id, m_name->text());
        } else {
            id = m_admin.store().nextId();
            m_admin.store().insertProfile(id, m_name->text());
        }
    } catch (const DbError &e) {
        m_save->setEnabled(true);
        dialogs().warning(this, u"Profil kaydedilemedi.\n"_s + e.message());
        return;
    }
    m_savedId = id;
    accept();
}

} // namespace belvira
