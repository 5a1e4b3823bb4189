#pragma once

#include "connection.h"
#include "startupwindows.h"
#include "usercontrol.h"

#include <QMainWindow>
#include <functional>

class QMenu;

namespace belvira {

class AccessSession;
class BackupWiring;
class BookListPage;
class CommandList;
class ContentPages;
class MailUserControl;
class IdlePass;
class LeftMenuPanel;
class LibraryData;
class MainMenu;
class MainStatusBar;
class MainToolBar;
class Page;
class StartPage;
class StartPageWiring;
class TrayIcon;
class WheelToKeyFilter;
class WindowSettings;

/**
 * The main window "TForm1": owns the library database and its shared queries, the six
 * content pages, the main menu, the tool bar, the status bar and the command list, and
 * hosts the idle pass, the hint display and the wheel translation. Every other window is
 * opened from here. What it does for one subject is a part of its own, owned here: the
 * access control (AccessSession), the start page (StartPageWiring), the backups
 * (BackupWiring), Belvira.ini (WindowSettings), the printed lists (PrintCommands), the CSV
 * lists (ExchangeCommands) and the labels (LabelCommands).
 */
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /**
     * Opens the library in dataFolder (read-only when mode says so; creating Data.mdb when
     * missing) and builds the window; throws DbError when the library cannot be opened.
     */
    explicit MainWindow(const QString &dataFolder,
        Connection::OpenMode mode = Connection::OpenMode::ReadWrite, QWidget *parent = nullptr);
    ~MainWindow() override;

    QString dataFolder() const { return m_dataFolder; }
    LibraryData &data() { return *m_data; }
    CommandList &commands() { return *m_commands; }
    /** The command of ActionList2 with that name, or null. */
    QAction *command(const QString &name) const;
    MainMenu *mainMenu() const { return m_menu; }
    MainToolBar *mainToolBar() const { return m_toolBar; }
    LeftMenuPanel *leftPanel() const { return m_leftPanel; }
    MainStatusBar *mainStatusBar() const { return m_statusBar; }
    IdlePass &idlePass() { return *m_idlePass; }
    /** "DCMinTray1", the notification-area icon, and its menu "PopupMenu3". */
    TrayIcon *tray() const { return m_tray; }
    QMenu *trayMenu() const { return m_trayMenu; }

    /** The content page of that panel name ("Panel5", …), or null. */
    Page *page(const QString &name) const;
    QList<Page *> pages() const;
    /** The content area: the six pages and the start page. */
    ContentPages &contentPages() const { return *m_pages; }
    BookListPage *bookListPage() const;
    /** The page shown at the moment, or null before the first page command. */
    Page *visiblePage() const;
    /** "StartPage", shown in the content area while no page is. */
    StartPage *startPage() const;

    /** Status-bar panel 0, which the book list fills with its position. */
    void setBookListPosition(const QString &text);

    /** The windows created at start; the commands show them. */
    void setRunWindows(const RunWindows &windows);
    const RunWindows &runWindows() const { return m_runWindows; }

    /** Where the caption takes the school name from (the school information window). */
    void setSchoolNameSource(std::function<QString()> source);
    /** "Belvira 1.2", followed by " - " and the school name when there is one. */
    void updateCaption();

    /**
     * Sets the main menu and the commands for the current user's rights (the idle pass then
     * overrides its own menu entries).
     */
    void applyRights();

    /** The access control "ADOUserControl1", bound to User.dat in the data folder. */
    UserControl &userControl();
    /** The mail component; the access control uses it only while mail is attached. */
    MailUserControl &mailUserControl();
    /**
     * Runs the access control's loading sequence: store preparation, the login (through
     * prompt, or the login dialog when empty) and the rights. Throws when the store cannot
     * be prepared; the program is to end unless the outcome is LoggedIn.
     */
    LoginOutcome logIn(const UserControl::LoginPrompt &prompt = {});

    /**
     * Writes what is pending in the shared queries; tells the user of each write the store
     * refused, followed by whatFollows. Returns true when nothing is left unwritten.
     */
    bool writePendingEdits(const QString &whatFollows);
    /** Writes Belvira.ini as the window stands; a failed write is told to the user. */
    void saveLocalSettings();

public Q_SLOTS:
    /** "Başlat": opens the left menu and the settings and database buttons. */
    void BtnStartClick();
    void BtnMenu1Click(); ///< book list
    void BtnMenu2Click(); ///< archive
    void BtnMenu4Click(); ///< statistics
    void BtnMenu5Click(); ///< members
    void BtnMenu6Click(); ///< books held by members
    void UyelerdekiKitaplar2Click(); ///< the same page from the menu, which also resets it
    void KitapAlVerExecute(); ///< lending and returns
    /** Closes the library database, hides this window and leaves the rest to TFrmTamir. */
    void VTOnarExecute();
    void Hakknda2Click(); ///< the about box, with the school and the class
    void Yardm1Click(); ///< the help window

Q_SIGNALS:
    /** Before the exit question, at every close request: the local settings save here. */
    void aboutToAskExit();
    /** At the first show, before the shared queries open: the local settings load here. */
    void aboutToOpenShared();
    /** The program ends (Cancel in the login dialog): the local settings are saved. */
    void programEnding();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    /** Connects the commands that the pages and the run windows carry out. */
    void connectPageCommands();
    /** Ties the pages to the run windows once both exist. */
    void wireRunWindows();
    void connectMenu();
    void connectCommands();
    void createIdlePass();
    void createTray();
    /**
     * Makes page the one visible page, then lets it reopen its data. False when the page
     * being left kept its pending edit (and stays shown).
     */
    bool showPage(Page *page, bool activate = true);
    void showModal(QDialog *window);
    void onFirstShow();
    /** Leaves without the exit question (Cancel at a change of user): the settings saved. */
    void endProgram();

    QString m_dataFolder;
    LibraryData *m_data = nullptr;
    AccessSession *m_access = nullptr;
    StartPageWiring *m_startPage = nullptr;
    BackupWiring *m_backup = nullptr;
    WindowSettings *m_windowSettings = nullptr;
    CommandList *m_commands = nullptr;
    MainMenu *m_menu = nullptr;
    MainToolBar *m_toolBar = nullptr;
    LeftMenuPanel *m_leftPanel = nullptr;
    MainStatusBar *m_statusBar = nullptr;
    ContentPages *m_pages = nullptr; ///< contentArea
    IdlePass *m_idlePass = nullptr;
    WheelToKeyFilter *m_wheelFilter = nullptr;
    TrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    RunWindows m_runWindows;
    std::function<QString()> m_schoolName;
    bool m_shown = false;
};

} // namespace belvira
