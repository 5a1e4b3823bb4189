#include "backupwiring.h"

#include "autobackup.h"
#include "backupsettingsfile.h"
#include "backupwindow.h"
#include "clock.h"
#include "dialogs.h"
#include "inifile.h"
#include "librarydata.h"
#include "localsettings.h"
#include "mainwindow.h"
#include "settingswindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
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

AutoBackupSettings BackupWiring::autoBackupSettings() const
{
    const SettingsWindow *settings = m_window.runWindows().settings;
    return settings ? settings->autoBackupSettings()
                    : SettingsWindow::autoBackupSettings(m_window.dataFolder());
}

BackupWiring::BackupWiring(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{
}

void BackupWiring::runAtExit()
{
    // The data folder's database files are not what this run uses on a server: copying them
    // would look like a backup of the library without being one.
    if (m_window.data().connection().isServer())
        return;
    const QString dataFolder = m_window.dataFolder();
    const AutoBackupSettings settings = autoBackupSettings();
    AutoBackup::Outcome outcome;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        outcome = AutoBackup::run(dataFolder, settings, today());
        QApplication::restoreOverrideCursor();
    }
    const QString path = settingsPath(dataFolder);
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
    dialogs().error(&m_window, message);
}

StartPage::BackupState BackupWiring::lastBackupState() const
{
    const IniFile ini(settingsPath(m_window.dataFolder()));
    const BackupRecord record = readBackupRecord(ini);
    const SettingsWindow *window = m_window.runWindows().settings;
    const AutoBackupSettings settings
        = window ? window->autoBackupSettings() : readAutoBackupSettings(ini);
    StartPage::BackupState state;
    // "Last" is the backup the program took last, whatever the dates on the folders say
    // (a clock set back makes today's folder look the oldest): the one Settings.ini
    // names, while its folder is there. Otherwise the newest dated folder that is.
    const QList<AutoBackup::Taken> taken
        = AutoBackup::list(AutoBackup::backupFolder(m_window.dataFolder(), settings));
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
}

void BackupWiring::tie(BackupWindow *backup)
{
    backup->setBeforeBackup([this] { return prepare(); });
    // A backup by hand of the database counts for the start page's age of the last one.
    backup->setAfterBackup([this, backup](bool database) {
        if (!database)
            return;
        QString error;
        if (!recordBackupTaken(
                settingsPath(m_window.dataFolder()), now(), backup->backupFolder(), false, &error))
            qWarning("backup: not remembered in Settings.ini: %s", qUtf8Printable(error));
    });
    backup->setAutomaticFolder(
        [this] { return AutoBackup::backupFolder(m_window.dataFolder(), autoBackupSettings()); });
    // The restored files are in place; a new run opens them and asks for a login again.
    // Leaving without the close steps keeps this run's Belvira.ini from overwriting
    // the restored one.
    backup->setAfterRestore([] {
        QProcess::startDetached(
            QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        QCoreApplication::exit(0);
    });
}

bool BackupWiring::prepare()
{
    // The backup holds what the screen shows: edits still pending are written first, as
    // before a repair; a refused write keeps the backup from starting.
    if (!m_window.writePendingEdits(u"Yedekleme başlatılmadı."_s))
        return false;
    // Before the first close of a new folder there is no Belvira.ini yet: it is written now,
    // as the window stands. A failed write is told here and named again by the backup.
    if (!QFileInfo::exists(QDir(m_window.dataFolder()).filePath(LocalSettings::fileName())))
        m_window.saveLocalSettings();
    if (SettingsWindow *settings = m_window.runWindows().settings)
        settings->createFileIfMissing();
    return true;
}

} // namespace belvira
