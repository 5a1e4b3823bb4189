/*
 * Lets the user pick a backup location on a mounted volume and back up or restore the program's
 * data. The combo box lists the home folder and the usable volumes, each item carrying its root
 * path. The tree over a read-only QFileSystemModel shows that volume's folders, and the chosen
 * folder becomes m_location. m_location joined with the trimmed folder name is backupFolder(),
 * which the target label repeats on every change. A backup copies the chosen files with
 * BackupJob::run, or on a server store dumps the database and copies only the settings. Each run
 * is wrapped in a WorkingState scope, and the callbacks set from outside run before and after it.
 */
#include "backupwindow.h"

#include "autobackup.h"
#include "backupjob.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "serverupkeep.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace belvira {

namespace {
// File systems of the kernel and of packages: nowhere a teacher keeps a backup.
bool isPseudoVolume(const QStorageInfo &volume)
{
    // Compared exactly against the volume's file system type; the list is static, so it is built
    // once for all calls.
    static const QByteArrayList pseudo
        = { "tmpfs", "devtmpfs", "proc", "sysfs", "squashfs", "overlay", "cgroup", "cgroup2",
              "devpts", "securityfs", "pstore", "debugfs", "tracefs", "efivarfs", "autofs",
              "mqueue", "hugetlbfs", "fusectl", "configfs", "binfmt_misc", "ramfs", "nsfs", "bpf" };
    if (pseudo.contains(volume.fileSystemType()))
        return true;
    // Root prefixes catch mounts whose type is not listed. /boot is matched exactly or with a
    // trailing slash, so a volume mounted at /bootdata is not dropped while /boot/efi is.
    const QString root = volume.rootPath();
    return root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys"))
        || root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/snap"))
        || root == QLatin1String("/boot") || root.startsWith(QLatin1String("/boot/"));
}
} // namespace

// Widgets are built first, then the combo box is filled, then the signals are connected. The last
// step selects the home folder, and it needs the filled combo box and a live tree selection model.
BackupWindow::BackupWindow(const QString &dataFolder, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("TFrmYedek"));
    setWindowTitle(QStringLiteral(" Veritabanı Yedekleme Sihirbazı"));
    setModal(true);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("DriveComboBox1"));
    m_model = new QFileSystemModel(this);
    // Only folders and drive roots, with no "." or ".." entries, so the tree never lists files.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("DirectoryOutline1"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Column 0 is the name; the size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setMinimumHeight(150);

    // With this default the backup goes to the folder Yedek inside the chosen location.
    m_folderName = new QLineEdit(QStringLiteral("Yedek"), this);
    m_folderName->setObjectName(QStringLiteral("Edit1"));
    m_target = new QLabel(this);
    m_target->setObjectName(QStringLiteral("targetFolderLabel"));
    m_target->setWordWrap(true);
    m_target->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto choices = new QGroupBox(QStringLiteral(" Yedeklenecek Veriler "), this);
    m_database = new QCheckBox(QStringLiteral("Veritabanı"), choices);
    m_database->setObjectName(QStringLiteral("CheckBox1"));
    m_database->setChecked(true);
    m_settings = new QCheckBox(QStringLiteral("Ayar Dosyaları"), choices);
    m_settings->setObjectName(QStringLiteral("CheckBox2"));
    m_users = new QCheckBox(QStringLiteral("Kullanıcılar ve Yetkiler"), choices);
    m_users->setObjectName(QStringLiteral("CheckBox3"));
    m_users->setChecked(true);
    auto choiceLayout = new QVBoxLayout(choices);
    choiceLayout->addWidget(m_database);
    choiceLayout->addWidget(m_settings);
    choiceLayout->addWidget(m_users);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    m_backupButton = new QPushButton(QStringLiteral("Yedekle"), this);
    m_backupButton->setObjectName(QStringLiteral("BitBtn1"));
    m_backupButton->setDefault(true);
    m_restoreButton = new QPushButton(QStringLiteral("Yedeği Geri Yükle..."), this);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));

    auto automatic = new QGroupBox(QStringLiteral(" Otomatik Yedekler "), this);
    m_automaticList = new QListWidget(automatic);
    m_automaticList->setObjectName(QStringLiteral("automaticBackupList"));
    // About five text rows high plus 8 pixels of frame, so the list stays short under the main
    // controls.
    m_automaticList->setMaximumHeight(m_automaticList->fontMetrics().height() * 5 + 8);
    m_automaticRestoreButton
        = new QPushButton(QStringLiteral("Seçili Otomatik Yedeği Geri Yükle..."), automatic);
    m_automaticRestoreButton->setObjectName(QStringLiteral("automaticRestoreButton"));
    m_automaticRestoreButton->setAutoDefault(false);
    // It stays disabled until a row becomes current; the currentRowChanged handler below switches
    // it.
    m_automaticRestoreButton->setEnabled(false);
    auto automaticLayout = new QVBoxLayout(automatic);
    automaticLayout->addWidget(m_automaticList);
    automaticLayout->addWidget(m_automaticRestoreButton, 0, Qt::AlignRight);

    auto grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Yedekleme Konumu"), this), 0, 0);
    grid->addWidget(m_drives, 0, 1);
    grid->addWidget(m_tree, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Yedekleme Klasörü"), this), 2, 0);
    grid->addWidget(m_folderName, 2, 1);
    grid->addWidget(m_target, 3, 0, 1, 2);
    grid->addWidget(choices, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Durum"), this), 5, 0);
    grid->addWidget(m_progress, 5, 1);
    grid->setColumnStretch(1, 1);
    auto buttons = new QHBoxLayout;
    buttons->addWidget(m_restoreButton);
    buttons->addStretch(1);
    buttons->addWidget(m_backupButton);
    auto layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    layout->addWidget(automatic);
    resize(480, 660);

    fillVolumes();
    // activated is emitted only when the user picks an item, so the setCurrentIndex calls inside
    // setLocation do not re-root the tree a second time.
    connect(m_drives, qOverload<int>(&QComboBox::activated), this,
        guarded([this] { DriveComboBox1Change(); }));
    // An invalid current index, as after showVolume clears the selection, leaves m_location at the
    // volume root.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid()) {
                m_location = m_model->filePath(current);
                updateTargetText();
            }
        });
    // The target label follows each keystroke, because backupFolder reads the edit's text
    // directly.
    connect(m_folderName, &QLineEdit::textChanged, this, [this] { updateTargetText(); });
    connect(m_backupButton, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(m_restoreButton, &QPushButton::clicked, this, guarded([this] { restoreClick(); }));
    // The row is -1 when the list is cleared or has no current item, which disables the button.
    connect(m_automaticList, &QListWidget::currentRowChanged, this,
        [this](int row) { m_automaticRestoreButton->setEnabled(row >= 0); });
    connect(m_automaticRestoreButton, &QPushButton::clicked, this,
        guarded([this] { restoreAutomaticClick(); }));
    // The home entry wins here because its root is the longest one holding the home path. For
    // /home/user, the volume roots / and /home are shorter.
    setLocation(QDir::homePath());
}

// The item data is the root path, which setLocation and DriveComboBox1Change read back. The home
// folder is index 0, so setLocation can fall back to it.
void BackupWindow::fillVolumes()
{
    // The home folder first: where a teacher looks first, and writable.
    m_drives->addItem(
        QStringLiteral("Ev klasörü (%1)").arg(QDir::toNativeSeparators(QDir::homePath())),
        QDir::homePath());
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Unready volumes, such as a drive with no medium, and pseudo file systems are skipped.
        if (!volume.isValid() || !volume.isReady() || isPseudoVolume(volume))
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        // A volume named DATA at /media/DATA shows as "DATA (/media/DATA)". When the name equals
        // the root, as for /, the root is shown once.
        m_drives->addItem(name == root ? root : QStringLiteral("%1 (%2)").arg(name, root), root);
    }
}

void BackupWindow::DriveComboBox1Change()
{
    showVolume(m_drives->currentData().toString());
}

// Called both when the user picks a volume and from setLocation.
void BackupWindow::showVolume(const QString &root)
{
    // The tree lists the folders of the volume; with none selected the volume itself is
    // the location.
    m_model->setRootPath(root);
    m_tree->setRootIndex(m_model->index(root));
    // Drops a folder selected on the previous volume, so the location cannot point outside the
    // shown volume.
    m_tree->selectionModel()->clear();
    m_location = root;
    updateTargetText();
}

void BackupWindow::setLocation(const QString &folder)
{
    // Makes a relative path absolute. Symlinks are not resolved, so the root comparison below
    // works on the spelling given.
    const QString path = QDir(folder).absolutePath();
    // The volume whose root holds the folder most closely (the home folder counts as one).
    int best = 0;
    int bestLength = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        // A slash is added so that /media/usb does not hold /media/usb2/x. The root / already ends
        // in a slash and is used as is.
        const bool holds
            = path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
        // Strictly longer wins, so on equal lengths the earlier entry, the home folder first, is
        // kept.
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = int(root.size());
        }
    }
    m_drives->setCurrentIndex(best);
    showVolume(m_drives->itemData(best).toString());
    // When the path is the volume root itself, showVolume has already set it and no tree item is
    // selected.
    if (path != m_location) {
        const QModelIndex index = m_model->index(path);
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    // Set again because the currentChanged handler stores the model's spelling of the path.
    m_location = path;
    updateTargetText();
}

QString BackupWindow::backupFolder() const
{
    // For location /media/usb and name " Yedek ", the result is /media/usb/Yedek. An empty name
    // yields the location itself, with cleanPath removing any trailing slash.
    return QDir::cleanPath(QDir(m_location).filePath(m_folderName->text().trimmed()));
}

void BackupWindow::updateTargetText()
{
    m_target->setText(QStringLiteral("Yedek klasörü: ") + QDir::toNativeSeparators(backupFolder()));
}

// The list is refilled before the base handler on every showing, so backups taken while the window
// was hidden appear.
void BackupWindow::showEvent(QShowEvent *event)
{
    fillAutomaticList();
    QDialog::showEvent(event);
}

void BackupWindow::fillAutomaticList()
{
    // Clearing removes the current row, so the button is disabled first. With no folder callback
    // set, the list stays empty.
    m_automaticList->clear();
    m_automaticRestoreButton->setEnabled(false);
    if (!m_automaticFolder)
        return;
    // The Turkish locale gives the day name after the date, for example "05.03.2024 Salı".
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (const AutoBackup::Taken &taken : AutoBackup::list(m_automaticFolder())) {
        auto item = new QListWidgetItem(
            turkish.toString(taken.date, QStringLiteral("dd.MM.yyyy dddd")), m_automaticList);
        // restoreAutomaticClick reads the folder path back from this role.
        item->setData(Qt::UserRole, taken.path);
        item->setToolTip(QDir::toNativeSeparators(taken.path));
    }
}

void BackupWindow::showProgress(int percent)
{
    m_progress->setValue(percent);
    // User input is excluded, so the bar repaints during the synchronous work while clicks wait.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BackupWindow::WorkingState::WorkingState(BackupWindow *window)
    : m_window(window)
{
    // Override cursors stack; the destructor removes exactly one level.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window->m_backupButton->setEnabled(false);
    m_window->m_restoreButton->setEnabled(false);
    m_window->m_automaticRestoreButton->setEnabled(false);
}

BackupWindow::WorkingState::~WorkingState()
{
    m_window->m_progress->setValue(0);
    m_window->m_backupButton->setEnabled(true);
    m_window->m_restoreButton->setEnabled(true);
    // The automatic restore button comes back only with a current row, the same rule the
    // currentRowChanged handler keeps.
    m_window->m_automaticRestoreButton->setEnabled(m_window->m_automaticList->currentRow() >= 0);
    QApplication::restoreOverrideCursor();
}

void BackupWindow::BitBtn1Click()
{
    BackupJob::Items items;
    items.setFlag(BackupJob::Item::Database, m_database->isChecked());
    items.setFlag(BackupJob::Item::Settings, m_settings->isChecked());
    items.setFlag(BackupJob::Item::Users, m_users->isChecked());
    // No flag set means no check box is ticked.
    if (!items) {
        dialogs().warning(this, QStringLiteral("Yedekleme için seçim yapılmadı !"));
        return;
    }
    // A false result means the callback has already told the user, so the backup stops without
    // another message.
    if (m_beforeBackup && !m_beforeBackup())
        return;
    // When only the settings files are chosen, a server store takes the ordinary copy path below.
    if (m_server.isServer()
        && (items.testFlag(BackupJob::Item::Database) || items.testFlag(BackupJob::Item::Users))) {
        backUpServerStore(items);
        return;
    }
    const QString folder = backupFolder();
    // File names that could not be copied; an empty list means success.
    QStringList failures;
    {
        // Whatever the copy throws, the window is left usable: normal cursor, button on.
        const WorkingState working(this);
        // The inner scope ends before any dialog, so the message box appears with the buttons on
        // and the normal cursor.
        failures = BackupJob::run(m_dataFolder, folder, BackupJob::files(items),
            [this](int, int percent) { showProgress(percent); });
    }
    if (failures.isEmpty()) {
        if (m_afterBackup)
            m_afterBackup(items.testFlag(BackupJob::Item::Database));
        dialogs().information(this, QStringLiteral("Yedekleme işlemi başarıyla tamamlandı."));
    } else {
        dialogs().error(this,
            QStringLiteral("Yedekleme tamamlanamadı. Şu dosyalar yedeklenemedi:\n\n")
                + failures.join(u'\n'));
    }
}

void BackupWindow::backUpServerStore(BackupJob::Items items)
{
    // The library and the users are one database on the server: one dump holds both.
    const QString folder = backupFolder();
    // The dump file sits inside the same backup folder as the copied settings files.
    const QString dumpFile = QDir(folder).filePath(serverDumpFileName(m_server));
    QStringList failures;
    {
        const WorkingState working(this);
        if (items.testFlag(BackupJob::Item::Settings)) {
            failures = BackupJob::run(m_dataFolder, folder,
                BackupJob::files(BackupJob::Items(BackupJob::Item::Settings)),
                [this](int, int percent) { showProgress(percent / 2); });
        }
        try {
            // The folder is made here because the copy above runs only when settings are chosen,
            // and the dump needs the folder to exist.
            if (!QDir().mkpath(folder))
                throw DbError(QStringLiteral("Yedek klasörü oluşturulamadı: %1")
                                  .arg(QDir::toNativeSeparators(folder)),
                    DbError::Kind::WriteFailed);
            int tick = 0;
            dumpServer(m_server, dumpFile, [this, &tick] {
                // pg_dump tells no progress: the bar creeps towards its end while it works.
                tick = std::min(tick + 1, 45);
                showProgress(50 + tick);
            });
            showProgress(100);
        } catch (const DbError &e) {
            // A dump error is added after any settings-copy failures, so the user sees both.
            failures.append(e.message());
        }
    }
    if (failures.isEmpty()) {
        if (m_afterBackup)
            m_afterBackup(true);
        dialogs().information(this,
            QStringLiteral("Yedekleme işlemi başarıyla tamamlandı.\nSunucunun yedeği: %1")
                .arg(QDir::toNativeSeparators(dumpFile)));
    } else {
        dialogs().error(this,
            QStringLiteral("Yedekleme tamamlanamadı.\n\n") + failures.join(QStringLiteral("\n\n")));
    }
}

} // namespace belvira
