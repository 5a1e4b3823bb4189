// The main window's ties between pages, commands and the windows that live for the whole
// run: who carries out which command, where the loan period and the school name come from,
// what Belvira.ini remembers, and the tray icon with the about and help windows.
#include "aboutbox.h"
#include "archivecommands.h"
#include "archivepage.h"
#include "autobackup.h"
#include "backupsettingsfile.h"
#include "backupwindow.h"
#include "bookeditor.h"
#include "booklistpage.h"
#include "clock.h"
#include "columnchooser.h"
#include "commandlist.h"
#include "contentpages.h"
#include "dialogs.h"
#include "errorguard.h"
#include "helpwindow.h"
#include "lendingpage.h"
#include "librarydata.h"
#include "localsettings.h"
#include "mainwindow.h"
#include "membereditor.h"
#include "membernotewindow.h"
#include "memberspage.h"
#include "repairwindow.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "srdbgrid.h"
#include "trayicon.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>

namespace belvira {

using namespace Qt::StringLiterals;

void MainWindow::connectPageCommands()
{
    const auto onCommand = [this](const QString &name, auto handler) {
        connect(command(name), &QAction::triggered, this, guarded(handler));
    };
    onCommand(u"KayitEkle"_s, [this] { m_pages->bookList->KayitEkleExecute(); });
    onCommand(u"KaydiDuzenle"_s, [this] { m_pages->bookList->KaydiDuzenleExecute(); });
    onCommand(u"KayitSil"_s, [this] { m_pages->bookList->KayitSilExecute(); });
    onCommand(u"ArsiveGonder"_s, [this] { archivecommands::ArsiveGonderExecute(*m_data, this); });
    onCommand(u"UyeArsiv1"_s, [this] { archivecommands::UyeArsiv1Execute(*m_data, this); });
    onCommand(u"ArsivSil"_s, [this] { m_pages->archive->ArsivSilExecute(); });
    onCommand(u"ArsivGeriYukle"_s, [this] { m_pages->archive->ArsivGeriYukleExecute(); });
    onCommand(u"GorunumAyarlari"_s, [this] { GorunumAyarlariExecute(); });
}

void MainWindow::setRunWindows(const RunWindows &windows)
{
    m_runWindows = windows;
    wireRunWindows();
}

void MainWindow::wireRunWindows()
{
    const RunWindows &w = m_runWindows;
    if (w.bookEditor)
        m_pages->bookList->setEditor(w.bookEditor);
    if (w.memberEditor)
        m_pages->members->setEditor(w.memberEditor);
    if (MemberNoteWindow *note = w.memberNote)
        m_pages->lending->setShowMemberNote([note] { note->exec(); });
    if (SettingsWindow *settings = w.settings) {
        m_pages->lending->setLoanPeriod([settings] { return settings->loanPeriodDays(); });
        if (w.bookEditor)
            w.bookEditor->setIsbnLookupSettings(
                [settings] { return settings->isbnLookupSettings(); });
        settings->setPurgeDatasets({ &m_data->query1(), &m_data->qUye(), &m_data->qOdunc(),
            &m_data->qZayi(), &m_data->qOkuma(), &m_data->qAyirtma() });
        // A move to the server copies the files: pending rows are written into them first.
        settings->setBeforeServerMove(
            [this] { return writePendingEdits(u"Sunucuya aktarma başlatılmadı."_s); });
        applyMailSettings(settings->mailSettings());
        // Every close saves the window's settings; the mail notices follow them at once.
        connect(settings, &QDialog::finished, this,
            [this, settings] { applyMailSettings(settings->mailSettings()); });
    }
    if (SchoolInfoWindow *school = w.schoolInfo)
        setSchoolNameSource([school] { return school->schoolName(); });
    if (RepairWindow *repair = w.repair) {
        repair->setCloseProgram([this] {
            if (!close())
                return false;
            QCoreApplication::quit();
            return true;
        });
    }
    if (BackupWindow *backup = w.backup) {
        backup->setBeforeBackup([this] { return prepareBackup(); });
        // A backup by hand of the database counts for the start page's age of the last one.
        backup->setAfterBackup([this, backup](bool database) {
            if (!database)
                return;
            QString error;
            const QString path = QDir(m_dataFolder).filePath(SettingsWindow::fileName());
            if (!recordBackupTaken(path, QDateTime(today(), QTime::currentTime()),
                    backup->backupFolder(), false, &error))
                qWarning("backup: not remembered in Settings.ini: %s", qUtf8Printable(error));
        });
        backup->setAutomaticFolder([this] {
            SettingsWindow *settings = m_runWindows.settings;
            return AutoBackup::backupFolder(m_dataFolder,
                settings ? settings->autoBackupSettings()
                         : SettingsWindow::autoBackupSettings(m_dataFolder));
        });
        // The restored files are in place; a new run opens them and asks for a login again.
        // Leaving without the close steps keeps this run's Belvira.ini from overwriting
        // the restored one.
        backup->setAfterRestore([] {
            QProcess::startDetached(
                QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
            QCoreApplication::exit(0);
        });
    }
}

bool MainWindow::prepareBackup()
{
    // The backup holds what the screen shows: edits still pending are written first, as
    // before a repair; a refused write keeps the backup from starting.
    if (!writePendingEdits(u"Yedekleme başlatılmadı."_s))
        return false;
    // Before the first close of a new folder there is no Belvira.ini yet: it is written now,
    // as the window stands. A failed write is told here and named again by the backup.
    if (!QFileInfo::exists(QDir(m_dataFolder).filePath(LocalSettings::fileName())))
        saveLocalSettings();
    if (SettingsWindow *settings = m_runWindows.settings)
        settings->createFileIfMissing();
    return true;
}

namespace {
/**
 * A column's width, or for a hidden one the width it had when shown (the header keeps it
 * and gives it back when the column is shown again; a hidden column itself reads 0).
 */
int shownWidth(const SrDBGrid *grid, int column)
{
    if (!grid->isColumnHidden(column))
        return grid->columnWidth(column);
    QHeaderView *header = grid->horizontalHeader();
    const QSignalBlocker quiet(header);
    header->showSection(column);
    const int width = header->sectionSize(column);
    header->hideSection(column);
    return width;
}

/** What the book grid and the school window hold now. */
LocalSettings currentLocalSettings(const SrDBGrid *grid, const SchoolInfoWindow *school)
{
    LocalSettings now;
    for (int i = 0; i < LocalSettings::ColumnCount; ++i) {
        now.columnWidths[i] = shownWidth(grid, i);
        now.columnVisible[i] = !grid->isColumnHidden(i);
    }
    if (school)
        school->storeTo(now);
    return now;
}

void applyColumns(SrDBGrid *grid, const LocalSettings &settings)
{
    for (int i = 0; i < LocalSettings::ColumnCount; ++i) {
        grid->setColumnWidth(i, settings.columnWidths[i]);
        grid->setColumnHidden(i, !settings.columnVisible[i]);
    }
}
} // namespace

void MainWindow::loadLocalSettings()
{
    SrDBGrid *grid = m_pages->bookList->grid();
    const LocalSettings loaded = LocalSettings::load(m_dataFolder,
        currentLocalSettings(grid, m_runWindows.schoolInfo),
        screen() ? screen()->availableGeometry().width() : LocalSettings::DefaultMaxColumnWidth);
    applyColumns(grid, loaded);
    if (m_runWindows.schoolInfo)
        m_runWindows.schoolInfo->loadFrom(loaded);
}

void MainWindow::saveLocalSettings()
{
    const LocalSettings now
        = currentLocalSettings(m_pages->bookList->grid(), m_runWindows.schoolInfo);
    QString error;
    if (!now.save(m_dataFolder, &error)) {
        dialogs().error(this,
            u"Pencere ayarları kaydedilemedi (%1):\n%2"_s.arg(LocalSettings::fileName(), error));
    }
}

void MainWindow::GorunumAyarlariExecute()
{
    SrDBGrid *grid = m_pages->bookList->grid();
    LocalSettings::ColumnVisibility visible {};
    for (int i = 0; i < LocalSettings::ColumnCount; ++i)
        visible[i] = !grid->isColumnHidden(i);
    ColumnChooser::choose(this, visible, [grid](const LocalSettings::ColumnVisibility &shown) {
        for (int i = 0; i < LocalSettings::ColumnCount; ++i)
            grid->setColumnHidden(i, !shown[i]);
    });
}

void MainWindow::createTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(u"PopupMenu3"_s);
    const auto addEntry = [this](const QString &name, const QString &text) {
        QAction *entry = m_trayMenu->addAction(text);
        entry->setObjectName(name);
        return entry;
    };
    QAction *about = addEntry(u"trayAboutEntry"_s, u"Hakkında"_s);
    m_trayMenu->addSeparator();
    QAction *open = addEntry(u"trayOpenEntry"_s, u"Aç"_s);
    m_trayMenu->addSeparator();
    QAction *exit = addEntry(u"trayExitEntry"_s, u"Kapat"_s);

    m_tray = new TrayIcon(this);
    m_tray->setHint(u"Belvira 1.0"_s);
    m_tray->setPopupMenu(m_trayMenu);
    connect(about, &QAction::triggered, this, guarded([this] { Hakknda2Click(); }));
    connect(open, &QAction::triggered, this, guarded([this] { m_tray->RestoreFromTray(); }));
    connect(exit, &QAction::triggered, this, guarded([this] { m_tray->closeOwner(); }));
}

void MainWindow::Hakknda2Click()
{
    const SchoolInfoWindow *school = m_runWindows.schoolInfo;
    AboutBox::showFor(
        this, school ? school->schoolName() : QString(), school ? school->className() : QString());
}

void MainWindow::Yardm1Click()
{
    HelpWindow::showFor(this);
}

} // namespace belvira
