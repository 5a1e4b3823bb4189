#pragma once

#include "backupjob.h"
#include "storeaddress.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace belvira {

/**
 * " Veritabanı Yedekleme Sihirbazı" (TFrmYedek): copies Data.mdb, User.dat and the two INI
 * files of the data folder into a backup folder the user picks on any mounted volume, and
 * puts such a backup back. Made once at start, shown modally.
 */
class BackupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit BackupWindow(const QString &dataFolder, QWidget *parent = nullptr);

    /** The folder the backup folder is made in: the one selected in the tree. */
    QString location() const { return m_location; }
    /** Chooses the volume that holds folder and selects folder in the tree. */
    void setLocation(const QString &folder);
    /** The backup folder a click on "Yedekle" writes to. */
    QString backupFolder() const;

    /**
     * What runs before a backup: writes what the program holds but has not written yet
     * (pending edits, a settings file not made yet). False when that failed and was told;
     * the backup does not start then.
     */
    void setBeforeBackup(std::function<bool()> beforeBackup)
    {
        m_beforeBackup = std::move(beforeBackup);
    }

    /** What runs after a backup that copied every chosen file; database: Data.mdb was one. */
    void setAfterBackup(std::function<void(bool database)> afterBackup)
    {
        m_afterBackup = std::move(afterBackup);
    }

    /** Where the automatic backups are, asked each time the window is shown. */
    void setAutomaticFolder(std::function<QString()> folder)
    {
        m_automaticFolder = std::move(folder);
        fillAutomaticList();
    }

    /**
     * The store the program works on. On a server the library and the users are backed up
     * by pg_dump into the backup folder (the settings files are still copied), and a restore
     * is the server's business (pg_restore).
     */
    void setServerStore(const StoreAddress &address) { m_server = address; }

    /** What runs after a successful restore (the program restarts on the restored files). */
    void setAfterRestore(std::function<void()> afterRestore)
    {
        m_afterRestore = std::move(afterRestore);
    }

public Q_SLOTS:
    void DriveComboBox1Change();
    void BitBtn1Click(); ///< the backup
    void restoreClick(); ///< "Geri Yükle": a backup back into the data folder
    /** The automatic backup selected in the list back into the data folder. */
    void restoreAutomaticClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    /** The hourglass and the disabled buttons of a backup or restore at work, undone on leaving. */
    class WorkingState
    {
    public:
        explicit WorkingState(BackupWindow *window);
        ~WorkingState();
        WorkingState(const WorkingState &) = delete;
        WorkingState &operator=(const WorkingState &) = delete;

    private:
        BackupWindow *m_window;
    };

    void fillVolumes();
    /** Lists the automatic backups, the newest first. */
    void fillAutomaticList();
    /** On a server store a restore is pg_restore's: says so and returns true. */
    bool restoreIsTheServers();
    /** Puts the backup in folder back, after the checks and the question. */
    void restoreFrom(const QString &folder);
    /** Shows the folders of a volume (or the home folder) in the tree. */
    void showVolume(const QString &root);
    void updateTargetText();
    /** Lets the progress bar repaint during the work, without taking clicks. */
    void showProgress(int percent);
    /** The backup on a server store: the settings files copied, the database dumped. */
    void backUpServerStore(BackupJob::Items items);

    QString m_dataFolder;
    QString m_location;
    StoreAddress m_server;
    QComboBox *m_drives = nullptr;
    QTreeView *m_tree = nullptr;
    QFileSystemModel *m_model = nullptr;
    QLineEdit *m_folderName = nullptr;
    QCheckBox *m_database = nullptr;
    QCheckBox *m_settings = nullptr;
    QCheckBox *m_users = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_target = nullptr;
    QPushButton *m_backupButton = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QListWidget *m_automaticList = nullptr;
    QPushButton *m_automaticRestoreButton = nullptr;
    std::function<bool()> m_beforeBackup;
    std::function<void(bool)> m_afterBackup;
    std::function<QString()> m_automaticFolder;
    std::function<void()> m_afterRestore;
};

} // namespace belvira
