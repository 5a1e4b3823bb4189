#pragma once

#include "autobackup.h"
#include "mailsettings.h"
#include "servermove.h"
#include "storeaddress.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace belvira {

class Dataset;
class AutoBackupGroup;
class MailSettingsTab;
class ServerSettingsTab;

/**
 * "Genel Ayarlar": the loan period, the direct-print option and the titles of the printed
 * lists, kept in Settings.ini in the data folder, and a tab that empties library tables.
 *
 * Made once at start; its fields are the live settings for the whole run, which other
 * windows read through the accessors below. The file is read on creation and on every
 * showing, and written on every close, however the window is closed.
 */
class SettingsWindow : public QDialog
{
    Q_OBJECT

public:
    /** The printed lists whose titles are kept here; the value is the key in the file. */
    enum class ListTitle {
        Books = 1,
        Members = 2,
        Loans = 3,
        Archive = 4,
        Readers = 5,
        MostRead = 7
    };

    /** The main window's datasets the "Tablo Sil" tab empties, one per table. */
    struct PurgeDatasets
    {
        Dataset *books = nullptr; ///< Liste
        Dataset *members = nullptr; ///< Uyeler
        Dataset *loans = nullptr; ///< Odunc
        Dataset *archive = nullptr; ///< Zayi
        Dataset *readings = nullptr; ///< OkumaSayisi
        Dataset *holds = nullptr; ///< Ayirtma
    };

    static QString fileName() { return QStringLiteral("Settings.ini"); }

    explicit SettingsWindow(const QString &dataFolder, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    QString settingsPath() const { return m_path; }

    /** The loan period in days; empty when the field is empty or too large a number. */
    std::optional<int> loanPeriodDays() const;
    /** True when lists go to the printer without a preview. */
    bool printDirectly() const;
    /** The event-log switch as the window shows it; it takes effect at the next start. */
    bool eventLogOn() const;
    /** The event-log switch as Settings.ini in dataFolder holds it (off when missing). */
    static bool eventLogSwitch(const QString &dataFolder);
    QString listTitle(ListTitle list) const;
    /** The mail settings as the "E-posta" tab shows them. */
    MailSettings mailSettings() const;
    /** The mail settings as Settings.ini in dataFolder holds them (not attached when none). */
    static MailSettings mailSettings(const QString &dataFolder);
    /** The automatic backup's settings as the first tab's group shows them. */
    AutoBackupSettings autoBackupSettings() const;
    /** The automatic backup's settings as Settings.ini in dataFolder holds them. */
    static AutoBackupSettings autoBackupSettings(const QString &dataFolder);

    /** This computer's store as the "Sunucu" tab shows it; it takes effect at the next start. */
    StoreAddress serverChoice() const;

    void setPurgeDatasets(const PurgeDatasets &datasets) { m_purgeDatasets = datasets; }
    /** Where "Sunucuya aktar" opens the server's stores (openServerStores unless set). */
    void setServerStoreOpener(ServerMove::StoreOpener open) { m_openServer = std::move(open); }
    /**
     * What runs before "Sunucuya aktar" copies the files: writes what the program holds but
     * has not written yet. False when that failed and was told; the move does not start then.
     */
    void setBeforeServerMove(std::function<bool()> beforeMove)
    {
        m_beforeServerMove = std::move(beforeMove);
    }

    /** Reads Settings.ini into the fields; a missing file or key leaves a field as it is. */
    void loadSettings();
    /**
     * Writes every key from the fields, the file readable by its owner alone (it may hold the
     * mail password); false (and errorText) when the file is not written.
     */
    [[nodiscard]] bool saveSettings(QString *errorText = nullptr) const;
    /**
     * At the first start: writes Settings.ini with the defaults when there is none. A failed
     * write is reported ("Ayarlar kaydedilemedi") and returns false.
     */
    bool createFileIfMissing();
    /** Writes a changed choice of store; false after telling the user why it was not. */
    bool saveServerChoiceIfChanged();

public Q_SLOTS:
    /**
     * Every close ends here: the settings are saved, and a failed save of Settings.ini never
     * stops it. A changed choice of store that is not complete or cannot be written keeps the
     * window open on its tab, with the reason: it must not look chosen when it is not.
     */
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr int TitleCount = 6;
    static constexpr int PurgeTableCount = 6;

    QWidget *createGeneralTab();
    QWidget *createTitlesTab();
    QWidget *createPurgeTab();
    void updateCancelButton();
    void setAllPurgeBoxes(bool checked);
    void purgeSelected(); // BitBtn3Click
    void purgeTable(Dataset *dataset, const QString &what);
    /** The question before a purge, with the count of each ticked list that is narrowed. */
    QString purgeQuestion(const std::array<Dataset *, PurgeTableCount> &datasets);

    QString m_path;
    QString m_dataFolder;
    PurgeDatasets m_purgeDatasets;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_purgeTab = nullptr;
    QLineEdit *m_loanPeriod = nullptr;
    QCheckBox *m_printDirectly = nullptr;
    QCheckBox *m_eventLog = nullptr;
    std::array<QLineEdit *, TitleCount> m_titles {};
    std::array<QCheckBox *, PurgeTableCount> m_purgeBoxes {};
    MailSettingsTab *m_mailTab = nullptr;
    ServerSettingsTab *m_serverTab = nullptr;
    StoreAddress m_savedChoice;
    ServerMove::StoreOpener m_openServer = openServerStores;
    std::function<bool()> m_beforeServerMove;
    AutoBackupGroup *m_backupGroup = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_purgeButton = nullptr;
};

} // namespace belvira
