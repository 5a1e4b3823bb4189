#pragma once

#include "librarysummary.h"

#include <QDateTime>
#include <QMap>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace belvira {

class HoldsPanel;
class LibraryData;

/**
 * "StartPage": what the content area shows while no page is shown. The school and the
 * class, how the library stands (counts read fresh from Data.mdb at every showing), the
 * latest returns and the loans due soonest, the age of the last backup, a few sentences for a
 * library that has not lent a book yet, and buttons to the pages the user may open.
 */
class StartPage : public QWidget
{
    Q_OBJECT

public:
    /** What the page says about backups; the main window reads it from Settings.ini. */
    struct BackupState
    {
        QDateTime last; ///< the last backup, automatic or by hand; invalid: none known
        QString folder; ///< the folder that holds it; empty when not known
        bool folderGone = false; ///< the folder it was taken into is not there any more
        int warningDays = 7; ///< older than this many days: a warning
        QDateTime failedAt; ///< the last automatic backup that failed, if the last one did
        QString failure; ///< its reason
    };

    /** The page buttons, by objectName, in the order they stand. */
    static QStringList buttonNames();

    explicit StartPage(LibraryData &data, QWidget *parent = nullptr);

    void setSchoolSource(std::function<std::pair<QString, QString>()> source)
    {
        m_school = std::move(source);
    }
    void setBackupSource(std::function<BackupState()> source) { m_backup = std::move(source); }

    /** The page button of that objectName, or null. */
    QPushButton *button(const QString &name) const;
    /** A button the user may not use is hidden; the lending one also decides the rights note. */
    void setButtonAllowed(const QString &name, bool allowed);
    /** Each button as granted says of the command or menu entry that opens its page. */
    void followRights(const std::function<bool(const QString &)> &granted);

    /** Whether the user may accept, decline and remove requests and holds (they are shown). */
    void setHoldsAllowed(bool allowed);

    /** Reads everything again; done at every showing. Throws DbError. */
    void refresh();

    /**
     * "3 gün önce (10.12.2026 17:05)" and the like, for a backup taken at last; a time after
     * today (the computer's date was set back since) is said as such.
     */
    static QString backupAgeText(const QDateTime &last, const QDate &today);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *addCount(QGridLayout *grid, int row, const QString &caption, const QString &name);
    /** Reads the library's figures again and shows them. Throws DbError. */
    LibrarySummary::Counts showCounts();
    /** Reads the requests and the figures again while the page is shown ("startHoldsPoll"). */
    void pollHolds();
    void showBackupState();
    void showGuide(bool nothingLentYet);

    LibraryData &m_data;
    std::function<std::pair<QString, QString>()> m_school;
    std::function<BackupState()> m_backup;
    QLabel *m_schoolLabel = nullptr;
    QLabel *m_classLabel = nullptr;
    QLabel *m_books = nullptr;
    QLabel *m_members = nullptr;
    QLabel *m_loans = nullptr;
    QLabel *m_overdue = nullptr;
    QLabel *m_archive = nullptr;
    QLabel *m_openHolds = nullptr;
    QTimer *m_holdsPoll = nullptr;
    QLabel *m_lastBackup = nullptr;
    QLabel *m_backupFailure = nullptr;
    QLabel *m_guide = nullptr;
    QLabel *m_rightsNote = nullptr;
    HoldsPanel *m_holds = nullptr;
    QListWidget *m_returns = nullptr;
    QListWidget *m_due = nullptr;
    QMap<QString, QPushButton *> m_buttons;
    QMap<QString, bool> m_allowed;
};

} // namespace belvira
