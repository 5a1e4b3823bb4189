/*
 * A group box for the automatic backup settings: an on/off check box, a backup folder field with a
 * chooser button, how many backups to keep and after how many days to warn. The widgets start from
 * a default AutoBackupSettings. setSettings loads saved values into them, and settings reads them
 * back. The folder is shown with native separators and stored with forward slashes.
 */
#include "autobackupgroup.h"

#include "cp1254validator.h"
#include "dialogs.h"
#include "errorguard.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace belvira {

AutoBackupGroup::AutoBackupGroup(const QString &dataFolder, QWidget *parent)
    : QGroupBox(QStringLiteral(" Otomatik Yedekleme "), parent)
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("autoBackupGroup"));
    QWidget *page = this;
    const AutoBackupSettings defaults;

    m_enabled = new QCheckBox(
        QStringLiteral(
            "Programdan her çıkışta veritabanının yedeği otomatik alınsın (günde bir klasör)"),
        page);
    m_enabled->setObjectName(QStringLiteral("autoBackupBox"));
    m_enabled->setChecked(defaults.enabled);

    m_folder = new QLineEdit(page);
    m_folder->setObjectName(QStringLiteral("autoBackupFolderEdit"));
    m_folder->setPlaceholderText(
        QDir::toNativeSeparators(AutoBackup::backupFolder(m_dataFolder, AutoBackupSettings())));
    // The validator is a child of the line edit, which deletes it.
    m_folder->setValidator(new Cp1254Validator(m_folder));
    auto *chooseButton = new QPushButton(QStringLiteral("Seç..."), page);
    chooseButton->setObjectName(QStringLiteral("autoBackupFolderButton"));
    // Not auto-default, so Enter in the window does not click this button.
    chooseButton->setAutoDefault(false);
    connect(chooseButton, &QPushButton::clicked, this, guarded([this] { chooseFolder(); }));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(chooseButton);

    m_keep = new QSpinBox(page);
    m_keep->setObjectName(QStringLiteral("autoBackupKeepSpin"));
    // Both spin boxes accept 1 to 365, and setValue clamps a saved value outside that range.
    m_keep->setRange(1, 365);
    m_keep->setValue(defaults.keep);
    m_warningDays = new QSpinBox(page);
    m_warningDays->setObjectName(QStringLiteral("backupWarningDaysSpin"));
    m_warningDays->setRange(1, 365);
    m_warningDays->setValue(defaults.warningDays);
    m_warningDays->setSuffix(QStringLiteral(" gün"));

    auto *note = new QLabel(QStringLiteral("Klasör boş bırakılırsa yedekler veri klasöründeki "
                                           "\"Yedekler\" klasörüne alınır. Bir USB bellek ya da "
                                           "başka bir disk seçmek, disk bozulmasına karşı daha "
                                           "güvenlidir."),
        page);
    note->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Yedek klasörü :"), folderRow);
    form->addRow(QStringLiteral("Saklanacak yedek sayısı :"), m_keep);
    form->addRow(QStringLiteral("Son yedek şundan eskiyse uyar :"), m_warningDays);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_enabled);
    layout->addLayout(form);
    layout->addWidget(note);
}

void AutoBackupGroup::chooseFolder()
{
    // The chooser opens at the folder backupFolder gives for what the group currently shows.
    const QString start = AutoBackup::backupFolder(m_dataFolder, settings());
    const QString folder = dialogs().chooseFolder(
        this, QStringLiteral("Otomatik yedeklerin klasörünü seçin"), start);
    // A cancelled chooser returns an empty string and leaves the field as it was.
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}

AutoBackupSettings AutoBackupGroup::settings() const
{
    AutoBackupSettings s;
    s.enabled = m_enabled->isChecked();
    // The text is trimmed and stored with '/' separators; setSettings turns them back into native
    // ones, so a round trip shows the same folder.
    s.folder = QDir::fromNativeSeparators(m_folder->text().trimmed());
    s.keep = m_keep->value();
    s.warningDays = m_warningDays->value();
    return s;
}

void AutoBackupGroup::setSettings(const AutoBackupSettings &settings)
{
    m_enabled->setChecked(settings.enabled);
    m_folder->setText(QDir::toNativeSeparators(settings.folder));
    m_keep->setValue(settings.keep);
    m_warningDays->setValue(settings.warningDays);
}

} // namespace belvira
