#pragma once

#include "autobackup.h"
#include "startpage.h"

#include <QObject>

namespace belvira {

class BackupWindow;
class MainWindow;

/**
 * The main window's backups: what is written before one by hand ("TFrmYedek"), what one
 * taken by hand or a restore leaves behind, and the automatic backup at exit.
 */
class BackupWiring : public QObject
{
    Q_OBJECT

public:
    explicit BackupWiring(MainWindow &window);

    /** Ties the backup window to the main window's pending edits and settings files. */
    void tie(BackupWindow *backup);
    /**
     * At exit, after the question: today's automatic backup when it is due. A failure is told
     * in one message and remembered for the next start; it never keeps the program open.
     */
    void runAtExit();
    /**
     * The last backup as the start page shows it: the one the program took last (Settings.ini
     * names it), while its folder is there; otherwise the newest dated folder.
     */
    StartPage::BackupState lastBackupState() const;

private:
    /** Before a backup: pending edits and settings files not made yet are written. */
    bool prepare();
    /** The automatic backups' settings as the settings window holds them, or as saved. */
    AutoBackupSettings autoBackupSettings() const;

    MainWindow &m_window;
};

} // namespace belvira
