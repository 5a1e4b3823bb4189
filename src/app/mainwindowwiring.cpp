// The main window's ties between pages, commands and the windows that live for the whole
// run: who carries out which command, where the loan period and the school name come from,
// and the tray icon with the about and help windows.
#include "aboutbox.h"
#include "accesssession.h"
#include "archivecommands.h"
#include "archivepage.h"
#include "backupwindow.h"
#include "backupwiring.h"
#include "bookeditor.h"
#include "booklistpage.h"
#include "contentpages.h"
#include "dialogs.h"
#include "errorguard.h"
#include "helpwindow.h"
#include "lendingpage.h"
#include "librarydata.h"
#include "mainwindow.h"
#include "membereditor.h"
#include "membernotewindow.h"
#include "memberspage.h"
#include "repairwindow.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "trayicon.h"
#include "windowsettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace belvira {

using namespace Qt::StringLiterals;

void MainWindow::connectPageCommands()
{
    // The action is looked up by its name through command(). Each handler is wrapped by guarded()
    // before it is connected to triggered.
    const auto onCommand = [this](const QString &name, auto handler) {
        connect(command(name), &QAction::triggered, this, guarded(handler));
    };
    onCommand(u"KayitEkle"_s, [this] { m_pages->bookList->KayitEkleExecute(); });
    onCommand(u"KaydiDuzenle"_s, [this] { m_pages->bookList->KaydiDuzenleExecute(); });
    onCommand(u"KayitSil"_s, [this] { m_pages->bookList->KayitSilExecute(); });
    // The archive commands work on the library data directly, with this window as their parent.
    onCommand(u"ArsiveGonder"_s, [this] { archivecommands::ArsiveGonderExecute(*m_data, this); });
    onCommand(u"UyeArsiv1"_s, [this] { archivecommands::UyeArsiv1Execute(*m_data, this); });
    onCommand(u"ArsivSil"_s, [this] { m_pages->archive->ArsivSilExecute(); });
    onCommand(u"ArsivGeriYukle"_s, [this] { m_pages->archive->ArsivGeriYukleExecute(); });
    onCommand(u"GorunumAyarlari"_s, [this] { m_windowSettings->GorunumAyarlariExecute(); });
}

void MainWindow::setRunWindows(const RunWindows &windows)
{
    // wireRunWindows() reads m_runWindows, so the copy must be made first.
    m_runWindows = windows;
    wireRunWindows();
}

void MainWindow::wireRunWindows()
{
    // Each run window may be null. A null one leaves its page's hook as it was.
    const RunWindows &w = m_runWindows;
    if (w.bookEditor)
        m_pages->bookList->setEditor(w.bookEditor);
    if (w.memberEditor)
        m_pages->members->setEditor(w.memberEditor);
    // The lending page gets a callback rather than the window, and it opens the note modally
    // through exec().
    if (MemberNoteWindow *note = w.memberNote)
        m_pages->lending->setShowMemberNote([note] { note->exec(); });
    if (SettingsWindow *settings = w.settings) {
        // The period is read through the lambda at each call, so a changed setting reaches the
        // next loan without rewiring.
        m_pages->lending->setLoanPeriod([settings] { return settings->loanPeriodDays(); });
        if (w.bookEditor)
            w.bookEditor->setIsbnLookupSettings(
                [settings] { return settings->isbnLookupSettings(); });
        // These six shared datasets are handed to the settings window as the ones it purges.
        settings->setPurgeDatasets({ &m_data->query1(), &m_data->qUye(), &m_data->qOdunc(),
            &m_data->qZayi(), &m_data->qOkuma(), &m_data->qAyirtma() });
        // A move to the server copies the files: pending rows are written into them first.
        settings->setBeforeServerMove(
            [this] { return writePendingEdits(u"Sunucuya aktarma başlatılmadı."_s); });
        // Applying the mail settings now makes them take effect before the settings window has
        // ever been opened.
        m_access->applyMailSettings(settings->mailSettings());
        // Every close saves the window's settings; the mail notices follow them at once.
        connect(settings, &QDialog::finished, this,
            [this, settings] { m_access->applyMailSettings(settings->mailSettings()); });
    }
    // The school name is fetched through the lambda on demand, so later edits in the school window
    // are seen.
    if (SchoolInfoWindow *school = w.schoolInfo)
        setSchoolNameSource([school] { return school->schoolName(); });
    if (RepairWindow *repair = w.repair) {
        repair->setCloseProgram([this] {
            // close() may be refused. The repair window is then told false and the program keeps
            // running; the application quits only after the main window has closed.
            if (!close())
                return false;
            QCoreApplication::quit();
            return true;
        });
    }
    // Without a backup window, m_backup stays untied.
    if (w.backup)
        m_backup->tie(w.backup);
}

void MainWindow::createTray()
{
    // The menu is parented to the window, so Qt deletes it together with the window.
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(u"PopupMenu3"_s);
    const auto addEntry = [this](const QString &name, const QString &text) {
        QAction *entry = m_trayMenu->addAction(text);
        entry->setObjectName(name);
        return entry;
    };
    // Entries appear in this order: about, separator, open, separator, exit.
    QAction *about = addEntry(u"trayAboutEntry"_s, u"Hakkında"_s);
    m_trayMenu->addSeparator();
    QAction *open = addEntry(u"trayOpenEntry"_s, u"Aç"_s);
    m_trayMenu->addSeparator();
    QAction *exit = addEntry(u"trayExitEntry"_s, u"Kapat"_s);

    // The tray icon shares the window's lifetime through its parent.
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
    // Without a school window the about box gets two empty strings.
    AboutBox::showFor(
        this, school ? school->schoolName() : QString(), school ? school->className() : QString());
}

void MainWindow::Yardm1Click()
{
    HelpWindow::showFor(this);
}

} // namespace belvira
