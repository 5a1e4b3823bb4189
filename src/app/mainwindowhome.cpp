// The main window's start page, shown while no page is, and the backup it takes by itself
// at exit.
#include "autobackup.h"
#include "backupsettingsfile.h"
#include "clock.h"
#include "commandbinding.h"
#include "contentpages.h"
#include "dialogs.h"
#include "errorguard.h"
#include "inifile.h"
#include "leftmenupanel.h"
#include "lendingpage.h"
#include "librarydata.h"
#include "mainwindow.h"

#include "lendingpage.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "startpage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/** Each start-page button with the stored name whose right it follows. */
struct StartButton
{
    const char16_t *button;
    const char16_t *right;
};
// The lending page is opened through its command, as BtnMenu3 does; the other pages by
// their "Menü" entries, the names rights are granted on for them.
constexpr StartButton startButtons[] = {
    { u"startLendingButton", u"KitapAlVer" },
    { u"startBookListButton", u"KitapListesi1" },
    { u"startMembersButton", u"Uyeler1" },
    { u"startLoansButton", u"UyelerdekiKitaplar2" },
    { u"startArchiveButton", u"Arsiv1" },
    { u"startStatisticsButton", u"Istatistikler1" },
};

QString settingsPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(SettingsWindow::fileName());
}

/** Now, on the program's own calendar (which tests may fix). */
QDateTime now()
{
    return QDateTime(today(), QTime::currentTime());
}
} // namespace

void MainWindow::wireStartPage()
{
    StartPage *start = m_pages->start;
    start->setSchoolSource([this] {
        const SchoolInfoWindow *school = m_runWindows.schoolInfo;
        return std::make_pair(
            school ? school->schoolName() : QString(), school ? school->className() : QString());
    });
    start->setBackupSource([this] {
        const IniFile ini(settingsPath(m_dataFolder));
        const BackupRecord record = readBackupRecord(ini);
        const AutoBackupSettings settings = m_runWindows.settings
            ? m_runWindows.settings->autoBackupSettings()
            : readAutoBackupSettings(ini);
        StartPage::BackupState state;
        // "Last" is the backup the program took last, whatever the dates on the folders say
        // (a clock set back makes today's folder look the oldest): the one Settings.ini
        // names, while its folder is there. Otherwise the newest dated folder that is.
        const QList<AutoBackup::Taken> taken
            = AutoBackup::list(AutoBackup::backupFolder(m_dataFolder, settings));
        const bool recordHolds = !record.folder.isEmpty()
            && QFileInfo(QDir(record.folder).filePath(u"Data.mdb"_s)).isFile();
        if (recordHolds || (record.folder.isEmpty() && taken.isEmpty())) {
            // A record without a folder comes from an older version: its time is all there is.
            state.last = record.last;
            state.folder = record.folder;
        } else if (!taken.isEmpty()) {
            state.last = QFileInfo(QDir(taken.first().path).filePath(u"Data.mdb"_s)).lastModified();
            state.folder = taken.first().path;
        } else {
            state.last = record.last;
            state.folder = record.folder;
            state.folderGone = true;
        }
        state.warningDays = settings.warningDays;
        state.failure = record.failure;
        state.failedAt = record.failedAt;
        return state;
    });

    const auto onButton = [this, start](const QString &name, void (MainWindow::*open)()) {
        connect(start->button(name), &QPushButton::clicked, this,
            guarded([this, open] { openFromStartPage(open); }));
    };
    onButton(u"startBookListButton"_s, &MainWindow::BtnMenu1Click);
    onButton(u"startMembersButton"_s, &MainWindow::BtnMenu5Click);
    onButton(u"startLoansButton"_s, &MainWindow::BtnMenu6Click);
    onButton(u"startArchiveButton"_s, &MainWindow::BtnMenu2Click);
    onButton(u"startStatisticsButton"_s, &MainWindow::BtnMenu4Click);
    // Like BtnMenu3: through the command, which does nothing while the rights deny it.
    connect(start->button(u"startLendingButton"_s), &QPushButton::clicked, this, guarded([this] {
        openFromStartPage(nullptr);
        runCommand(command(u"KitapAlVer"_s));
    }));

    connect(m_userControl, &UserControl::rightsApplied, this, [this] { updateStartPageRights(); });
    updateStartPageRights();
}

void MainWindow::updateStartPageRights()
{
    for (const StartButton &b : startButtons) {
        m_pages->start->setButtonAllowed(
            QString::fromUtf16(b.button), m_userControl->isGranted(QString::fromUtf16(b.right)));
    }
    // Holds are accepted on the start page and placed on the lending page under one command.
    const bool holds = m_userControl->isGranted(u"Ayirtmalar"_s);
    m_pages->start->setHoldsAllowed(holds);
    m_pages->lending->setHoldsAllowed(holds);
}

void MainWindow::openFromStartPage(void (MainWindow::*open)())
{
    if (m_leftPanel->isHidden())
        BtnStartClick();
    if (open)
        (this->*open)();
}

void MainWindow::refreshStartPage()
{
    if (!m_pages->start->isHidden() && isVisible())
        runGuarded([this] { m_pages->start->refresh(); });
}

void MainWindow::runAutomaticBackup()
{
    // The data folder's database files are not what this run uses on a server: copying them
    // would look like a backup of the library without being one.
    if (m_data->connection().isServer())
        return;
    const AutoBackupSettings settings = m_runWindows.settings
        ? m_runWindows.settings->autoBackupSettings()
        : SettingsWindow::autoBackupSettings(m_dataFolder);
    AutoBackup::Outcome outcome;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        outcome = AutoBackup::run(m_dataFolder, settings, today());
        QApplication::restoreOverrideCursor();
    }
    const QString path = settingsPath(m_dataFolder);
    QString error;
    if (outcome.result == AutoBackup::Result::Done) {
        if (!recordBackupTaken(path, now(), outcome.folder, true, &error))
            qWarning("automatic backup: not remembered in Settings.ini: %s", qUtf8Printable(error));
        return;
    }
    if (outcome.result == AutoBackup::Result::Busy) {
        // Another copy of the program on this folder is taking the backup: nothing was
        // copied here, so nothing is claimed or remembered.
        qInfo("automatic backup: left to another copy of the program taking one");
        return;
    }
    if (outcome.result != AutoBackup::Result::Failed)
        return;
    qWarning("automatic backup failed: %s", qUtf8Printable(outcome.reason));
    QString message
        = u"Otomatik yedekleme yapılamadı; program yine de kapanacak.\n\n"_s + outcome.reason;
    if (!recordBackupFailure(path, now(), outcome.reason, &error))
        message += u"\n\nBu hata bir sonraki açılışta gösterilemeyecek (%1)."_s.arg(error);
    dialogs().error(this, message);
}

} // namespace belvira
