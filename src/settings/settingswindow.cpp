/*
 * Builds the general settings dialog from two tabs of its own, five tab classes and a backup
 * group. It reads their values from one ini file in the data folder, plus Sunucu.ini, and writes
 * them back when the dialog finishes. loadSettings runs at construction and on each programmatic
 * show. done() first saves the server choice, then checks the ISBN tab, then writes the ini. The
 * static readers give the backup, mail and event-log values straight from the file without a
 * window.
 */
#include "settingswindow.h"

#include "autobackupgroup.h"
#include "backupsettingsfile.h"
#include "capitalizefilter.h"
#include "cataloguesettingstab.h"
#include "cp1254validator.h"
#include "dialogs.h"
#include "digitsonlyfilter.h"
#include "error.h"
#include "errorguard.h"
#include "inifile.h"
#include "isbnserverstab.h"
#include "isbnsettingsfile.h"
#include "mailsettingsfile.h"
#include "mailsettingstab.h"
#include "serverchoice.h"
#include "serversettingstab.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace belvira {

namespace {

// The names in Settings.ini that belong to the window itself; the other tabs' sections are
// read and written by their own files.
const QString kLoanSection = QStringLiteral("Kisitlama");
const QString kLoanKey = QStringLiteral("Süre");
const QString kPrintSection = QStringLiteral("YazıcıAyar");
const QString kPrintKey = QStringLiteral("Format");
const QString kLogSection = QStringLiteral("Kütük");
const QString kLogKey = QStringLiteral("Etkin");
const QString kTitleSection = QStringLiteral("Listeler");

// A row of the titles tab: the list it names, the edit's object name, its label and its built-in
// text.
struct TitleField
{
    SettingsWindow::ListTitle list;
    const char *objectName;
    const char16_t *label;
    const char16_t *initialText;
};

// In the order of the tab, which is also the order of the keys in the file.
const TitleField titleFields[] = {
    { SettingsWindow::ListTitle::Books, "Edit2", u"Kitap Listesi :", u"Belvira Kitap Listesi" },
    { SettingsWindow::ListTitle::Members, "Edit3", u"Üyel Listesi :", u"Belvira Üye Listesi" },
    { SettingsWindow::ListTitle::Loans, "Edit4", u"Ödünçteki Kitap Listesi :",
        u"Üyelerdeki Kitap Litesi" },
    { SettingsWindow::ListTitle::Archive, "Edit5", u"Arşiv Listesi :", u"Arşiv Listesi" },
    { SettingsWindow::ListTitle::Readers, "Edit6", u"En Çok Kitap Okuyanlar :",
        u"En Çok Kitap Okuyanların Listesi" },
    { SettingsWindow::ListTitle::MostRead, "Edit8", u"En Çok Okunan Kitaplar :",
        u"En Çok Okunan Kitapların Listesi" },
};

// The key is the enum's integer value, so renumbering ListTitle would move the titles stored in
// existing files.
QString titleKey(SettingsWindow::ListTitle list)
{
    return QString::number(int(list));
}

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Object names are plain ASCII, so Latin-1 reads them; captions use the UTF-16 helper above.
QString name(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

SettingsWindow::SettingsWindow(const QString &dataFolder, QWidget *parent)
    : QDialog(parent)
    , m_path(QDir(dataFolder).filePath(fileName()))
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("TAyarFrm"));
    setWindowTitle(QStringLiteral("Genel Ayarlar"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabs->addTab(createGeneralTab(), QStringLiteral("İade Süresi / Yazdırma"));
    m_tabs->addTab(createTitlesTab(), QStringLiteral("Liste Başlıkları"));
    m_purgeTab = new PurgeTablesTab;
    m_tabs->addTab(m_purgeTab, QStringLiteral("Tablo Sil"));
    m_mailTab = new MailSettingsTab;
    m_tabs->addTab(m_mailTab, QStringLiteral("E-posta"));
    m_serverTab = new ServerSettingsTab;
    m_tabs->addTab(m_serverTab, QStringLiteral("Sunucu"));
    m_isbnTab = new IsbnServersTab;
    m_tabs->addTab(m_isbnTab, QStringLiteral("ISBN"));
    // The move uses the server typed in the tab, not the saved choice, and reads m_openServer and
    // m_beforeServerMove at the moment of the click.
    m_serverTab->setMoveCommand([this](const StoreAddress &server) {
        ServerMove::run(this, m_dataFolder, server, m_openServer, m_beforeServerMove);
    });
    // The catalogue tab gets the data folder; loadSettings and saveSettings never touch it.
    m_catalogueTab = new CatalogueSettingsTab(m_dataFolder);
    m_tabs->addTab(m_catalogueTab, QStringLiteral("Katalog"));
    // Re-evaluated on every tab switch, so İptal is usable only while Tablo Sil is shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { updateCancelButton(); });

    m_cancelButton = new QPushButton(QStringLiteral("İptal"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelButton->setAutoDefault(false);
    m_okButton = new QPushButton(QStringLiteral("Tamam"), this);
    m_okButton->setObjectName(QStringLiteral("OkBtn"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    // The first tab is current here, so İptal starts disabled.
    updateCancelButton();
    // Must come after every tab exists, since it fills each of them.
    loadSettings();
}

SettingsWindow::~SettingsWindow() = default;

QWidget *SettingsWindow::createGeneralTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));

    auto *group = new QGroupBox(QStringLiteral(" Kitap İade Süreleri "), page);
    // "15" stays when the file has no Süre key, because loadSettings falls back to the field's own
    // text.
    m_loanPeriod = new QLineEdit(QStringLiteral("15"), group);
    m_loanPeriod->setObjectName(QStringLiteral("Edit1"));
    m_loanPeriod->setMaximumWidth(60);
    DigitsOnlyFilter::install(m_loanPeriod);
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Üyeler İçin :"), group));
    row->addWidget(m_loanPeriod);
    row->addWidget(new QLabel(QStringLiteral("gün"), group));
    row->addStretch();

    m_printDirectly = new QCheckBox(
        QStringLiteral("Yazıcı önizleme penceresi görünmesin (Direkt Yazdır)"), page);
    m_printDirectly->setObjectName(QStringLiteral("ChkYazdir"));
    m_eventLog = new QCheckBox(
        QStringLiteral("Olay kütüğü tutulsun (programın bir sonraki açılışında)"), page);
    m_eventLog->setToolTip(
        QStringLiteral("Kullanıcı girişleri, hatalı girişler ve program hataları kaydedilir."));
    m_eventLog->setObjectName(QStringLiteral("ChkKutuk"));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(m_printDirectly);
    layout->addWidget(m_eventLog);
    m_backupGroup = new AutoBackupGroup(m_dataFolder, page);
    layout->addWidget(m_backupGroup);
    layout->addStretch();
    return page;
}

QWidget *SettingsWindow::createTitlesTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto *form = new QFormLayout(page);

    // The title fields are set apart by their colour and left out of the Tab order, so Tab
    // moves between the window's buttons.
    QPalette palette = page->palette();
    palette.setColor(QPalette::Base, QColor(0xD6, 0xDF, 0xF7));
    int i = 0;
    for (const TitleField &field : titleFields) {
        auto *edit = new QLineEdit(text(field.initialText), page);
        edit->setObjectName(name(field.objectName));
        edit->setPalette(palette);
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setMinimumWidth(260);
        edit->installEventFilter(new CapitalizeFilter(edit));
        edit->setValidator(new Cp1254Validator(edit));
        form->addRow(text(field.label), edit);
        // m_titles[i] pairs with titleFields[i]; listTitle, loadSettings and saveSettings all rely
        // on that index match.
        m_titles[i++] = edit;
    }
    return page;
}

AutoBackupSettings SettingsWindow::autoBackupSettings() const
{
    return m_backupGroup->settings();
}

// Reads the backup settings from the file alone, with no window needed.
AutoBackupSettings SettingsWindow::autoBackupSettings(const QString &dataFolder)
{
    return readAutoBackupSettings(IniFile(QDir(dataFolder).filePath(fileName())));
}

std::optional<int> SettingsWindow::loanPeriodDays() const
{
    bool ok = false;
    const int days = m_loanPeriod->text().trimmed().toInt(&ok);
    // Empty or non-numeric text and negative numbers give no value: "" and "x" are nullopt, "0" is
    // 0, "15" is 15.
    if (!ok || days < 0)
        return std::nullopt;
    return days;
}

bool SettingsWindow::printDirectly() const
{
    return m_printDirectly->isChecked();
}

QString SettingsWindow::listTitle(ListTitle list) const
{
    // A linear search over the rows; a list with no row gives an empty title.
    for (int i = 0; i < TitleCount; ++i) {
        if (titleFields[i].list == list)
            return m_titles[i]->text();
    }
    return {};
}

MailSettings SettingsWindow::mailSettings() const
{
    return m_mailTab->settings();
}

MailSettings SettingsWindow::mailSettings(const QString &dataFolder)
{
    return readMailSettings(IniFile(QDir(dataFolder).filePath(fileName())));
}

StoreAddress SettingsWindow::serverChoice() const
{
    return m_serverTab->address();
}

bool SettingsWindow::eventLogOn() const
{
    return m_eventLog->isChecked();
}

bool SettingsWindow::eventLogSwitch(const QString &dataFolder)
{
    const IniFile ini(QDir(dataFolder).filePath(fileName()));
    // A file without the key means the log is off.
    return ini.readBool(kLogSection, kLogKey, false);
}

void SettingsWindow::loadSettings()
{
    // Each read falls back to what the widget already holds, so a missing key keeps the built-in
    // or last loaded value instead of clearing it.
    const IniFile ini(m_path);
    m_loanPeriod->setText(ini.readString(kLoanSection, kLoanKey, m_loanPeriod->text()));
    m_printDirectly->setChecked(
        ini.readBool(kPrintSection, kPrintKey, m_printDirectly->isChecked()));
    m_eventLog->setChecked(ini.readBool(kLogSection, kLogKey, m_eventLog->isChecked()));
    for (int i = 0; i < TitleCount; ++i) {
        m_titles[i]->setText(
            ini.readString(kTitleSection, titleKey(titleFields[i].list), m_titles[i]->text()));
    }
    m_mailTab->setSettings(readMailSettings(ini, m_mailTab->settings()));
    m_backupGroup->setSettings(readAutoBackupSettings(ini, autoBackupSettings()));
    // Kept so saveServerChoiceIfChanged writes Sunucu.ini only when the tab differs from what was
    // loaded.
    m_savedChoice = loadServerChoice(m_dataFolder);
    m_serverTab->setAddress(m_savedChoice);
    // Unlike the reads above, the ISBN settings get no fallback from the tab's current values.
    m_isbnTab->setSettings(readIsbnLookupSettings(ini));
}

IsbnLookupSettings SettingsWindow::isbnLookupSettings() const
{
    return m_isbnTab->settings();
}

bool SettingsWindow::saveSettings(QString *errorText) const
{
    IniFile ini(m_path);
    // Written readable by its owner only, as the mail section can carry a password.
    ini.setOwnerOnly(true);
    ini.writeString(kLoanSection, kLoanKey, m_loanPeriod->text());
    ini.writeBool(kPrintSection, kPrintKey, m_printDirectly->isChecked());
    // The switch is an addition of this program: a file without it stays as it was until the
    // log is turned on.
    if (m_eventLog->isChecked() || ini.contains(kLogSection, kLogKey))
        ini.writeBool(kLogSection, kLogKey, m_eventLog->isChecked());
    for (int i = 0; i < TitleCount; ++i)
        ini.writeString(kTitleSection, titleKey(titleFields[i].list), m_titles[i]->text());
    // Likewise mail: a file stays without it until mail is turned on or set up here.
    const MailSettings mail = m_mailTab->settings();
    // Example: a file without a mail section and a tab still at MailSettings() defaults gets no
    // mail keys.
    if (hasMailSettings(ini) || !sameMailSettings(mail, MailSettings()))
        writeMailSettings(ini, mail);
    // And the backup: the section appears once the settings differ from those shipped.
    const AutoBackupSettings backup = autoBackupSettings();
    const AutoBackupSettings shipped;
    // Only these four fields are compared; any non-empty folder counts as a change.
    if (hasBackupSection(ini) || backup.enabled != shipped.enabled || !backup.folder.isEmpty()
        || backup.keep != shipped.keep || backup.warningDays != shipped.warningDays) {
        writeAutoBackupSettings(ini, backup);
    }
    // The catalogues too: the section appears once they differ from those shipped.
    const IsbnLookupSettings catalogues = m_isbnTab->settings();
    const IsbnLookupSettings shippedCatalogues;
    if (hasIsbnLookupSettings(ini) || catalogues.servers != shippedCatalogues.servers
        || catalogues.fetchAfterScan != shippedCatalogues.fetchAfterScan)
        writeIsbnLookupSettings(ini, catalogues);
    // Nothing reaches the disk until this call; errorText receives the reason when it fails.
    return ini.save(errorText);
}

bool SettingsWindow::createFileIfMissing()
{
    // An existing file is left untouched, whatever sections it lacks.
    if (QFileInfo::exists(m_path))
        return true;
    QString error;
    if (saveSettings(&error))
        return true;
    // Returns false only after telling the user, with the full path in native separators.
    dialogs().error(parentWidget(),
        QStringLiteral("Ayarlar kaydedilemedi:\n%1\n%2")
            .arg(QDir::toNativeSeparators(m_path), error));
    return false;
}

bool SettingsWindow::saveServerChoiceIfChanged()
{
    // Sunucu.ini is written only for a change: a folder that never chose a server keeps
    // without the file, and a failing disk does not hold up a window with nothing new in it.
    const StoreAddress choice = m_serverTab->address();
    if (choice == m_savedChoice)
        return true;
    // A problem, or a failed write whose DbError message replaces it, keeps the window open on the
    // Sunucu tab.
    QString problem = m_serverTab->problem();
    if (problem.isEmpty()) {
        try {
            saveServerChoice(m_dataFolder, choice);
            // Updated only after a successful write, so the next attempt compares against what is
            // on disk.
            m_savedChoice = choice;
            return true;
        } catch (const DbError &e) {
            problem = e.message();
        }
    }
    m_tabs->setCurrentWidget(m_serverTab);
    dialogs().error(this, problem);
    return false;
}

// Runs for Tamam, İptal, Escape and closing alike, so each of them saves. Only a server or ISBN
// problem keeps the window open; a failed ini write is reported, and the window still closes.
void SettingsWindow::done(int result)
{
    if (!saveServerChoiceIfChanged())
        return;
    // Checked after Sunucu.ini is written, so a rejected ISBN entry can follow a server choice
    // already saved.
    if (const QString problem = m_isbnTab->problem(); !problem.isEmpty()) {
        m_tabs->setCurrentWidget(m_isbnTab);
        dialogs().error(this, problem);
        return;
    }
    QString error;
    if (!saveSettings(&error)) {
        dialogs().error(this,
            QStringLiteral("Ayarlar kaydedilemedi:\n%1\n%2")
                .arg(QDir::toNativeSeparators(m_path), error));
    }
    QDialog::done(result);
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    // Programmatic shows reload from disk and return to the first tab, dropping edits left when
    // the window was hidden; spontaneous shows such as restoring from minimized keep them.
    if (!event->spontaneous()) {
        m_tabs->setCurrentIndex(0);
        loadSettings();
    }
    QDialog::showEvent(event);
}

void SettingsWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape is the "İptal" button's key, and that button only works on the "Tablo Sil" tab.
    if (event->key() == Qt::Key_Escape && !m_cancelButton->isEnabled()) {
        // On every tab but Tablo Sil the key is consumed here, so Escape neither rejects nor
        // closes the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SettingsWindow::updateCancelButton()
{
    m_cancelButton->setEnabled(m_tabs->currentWidget() == m_purgeTab);
}

} // namespace belvira
