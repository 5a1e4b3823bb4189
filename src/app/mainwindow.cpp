#include "mainwindow.h"

#include "accesssession.h"
#include "archivepage.h"
#include "backupwindow.h"
#include "backupwiring.h"
#include "bookeditor.h"
#include "booklistpage.h"
#include "cataloguesettingstab.h"
#include "clock.h"
#include "commandbinding.h"
#include "commandlist.h"
#include "contentpages.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "exchangecommands.h"
#include "idlepass.h"
#include "labelcommands.h"
#include "leftmenupanel.h"
#include "lendingpage.h"
#include "librarydata.h"
#include "loanspage.h"
#include "mainmenu.h"
#include "mainstatusbar.h"
#include "maintoolbar.h"
#include "membereditor.h"
#include "membernotewindow.h"
#include "memberspage.h"
#include "printcommands.h"
#include "repairwindow.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "startpagewiring.h"
#include "statisticspage.h"
#include "version.h"
#include "wheeltokeyfilter.h"
#include "windowsettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QToolButton>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString baseCaption = QString::fromUtf16(programName);
const QString readOnlyCaption = u" [SALT OKUNUR: değişiklikler kaydedilmez]"_s;
} // namespace

MainWindow::MainWindow(const QString &dataFolder, Connection::OpenMode mode, QWidget *parent)
    : QMainWindow(parent)
    , m_dataFolder(dataFolder)
{
    setObjectName(u"TForm1"_s);
    setWindowTitle(baseCaption);

    // First, so that a data folder that cannot be opened stops here, before any window.
    m_data = new LibraryData(dataFolder, mode, this);
    m_commands = new CommandList(this);

    m_menu = new MainMenu(this);
    setMenuBar(m_menu);
    m_toolBar = new MainToolBar(*m_commands, this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);
    if (m_data->connection().isReadOnly()) {
        m_statusBar->showReadOnlyMark();
        updateCaption();
    }

    auto central = new QWidget(this);
    central->setObjectName(u"centralArea"_s);
    auto layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_leftPanel = new LeftMenuPanel(central);
    m_leftPanel->hide();
    layout->addWidget(m_leftPanel);
    m_pages = new ContentPages(
        *m_data, [this](const QString &name) { return command(name); }, central);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    connect(m_pages->bookList, &BookListPage::positionTextChanged, this,
        &MainWindow::setBookListPosition);
    m_windowSettings = new WindowSettings(*this);
    m_backup = new BackupWiring(*this);

    connectMenu();
    connectCommands();
    createIdlePass();
    m_access
        = new AccessSession(*this, m_dataFolder, *m_menu, *m_commands, [this] { endProgram(); });
    m_startPage = new StartPageWiring(*this, *m_backup);
    createTray();

    m_wheelFilter = new WheelToKeyFilter(this);
    m_wheelFilter->install();
}

MainWindow::~MainWindow()
{
    // The pages and the run windows work on the shared queries, so they go first; left to
    // QObject, the queries (created first) would be destroyed before them.
    const QList<QDialog *> runWindows = { m_runWindows.bookEditor, m_runWindows.schoolInfo,
        m_runWindows.settings, m_runWindows.memberEditor, m_runWindows.memberNote,
        m_runWindows.repair, m_runWindows.backup };
    qDeleteAll(runWindows);
    setUnhandledErrorLog({});
    delete takeCentralWidget();
    delete m_data;
}

void MainWindow::connectMenu()
{
    const auto onEntry = [this](const QString &name, auto handler) {
        connect(m_menu->entry(name), &QAction::triggered, this,
            guarded([this, handler] { (this->*handler)(); }));
    };
    onEntry(u"ProgramiBaslat1"_s, &MainWindow::BtnStartClick);
    onEntry(u"KitapListesi1"_s, &MainWindow::BtnMenu1Click);
    onEntry(u"Uyeler1"_s, &MainWindow::BtnMenu5Click);
    onEntry(u"UyelerdekiKitaplar2"_s, &MainWindow::UyelerdekiKitaplar2Click);
    onEntry(u"Arsiv1"_s, &MainWindow::BtnMenu2Click);
    onEntry(u"Istatistikler1"_s, &MainWindow::BtnMenu4Click);
    onEntry(u"Hakknda2"_s, &MainWindow::Hakknda2Click);
    onEntry(u"Yardm1"_s, &MainWindow::Yardm1Click);
    connect(m_menu->entry(u"ProgramiKapat1"_s), &QAction::triggered, this, &QWidget::close);

    // The idle pass decides whether these entries are enabled; the command still decides
    // whether choosing them does anything.
    bindEntry(m_menu->entry(u"VeritabaniniOnar1"_s), command(u"VTOnar"_s), false);
    bindEntry(m_menu->entry(u"VeritabaniniYedekle1"_s), command(u"VTYedekle"_s), false);
    bindEntry(m_menu->entry(u"KitapAlVer1"_s), command(u"KitapAlVer"_s), false);

    connect(m_toolBar->startButton(), &QToolButton::clicked, this,
        guarded([this] { BtnStartClick(); }));
    connect(m_toolBar->exitButton(), &QToolButton::clicked, this, &QWidget::close);

    const auto onButton = [this](const QString &name, auto handler) {
        connect(m_leftPanel->button(name), &QPushButton::clicked, this,
            guarded([this, handler] { (this->*handler)(); }));
    };
    onButton(u"BtnMenu1"_s, &MainWindow::BtnMenu1Click);
    onButton(u"BtnMenu2"_s, &MainWindow::BtnMenu2Click);
    onButton(u"BtnMenu4"_s, &MainWindow::BtnMenu4Click);
    onButton(u"BtnMenu5"_s, &MainWindow::BtnMenu5Click);
    onButton(u"BtnMenu6"_s, &MainWindow::BtnMenu6Click);
    // Tied to its command, but enabled by the idle pass like the other page buttons.
    QAction *lendingCommand = command(u"KitapAlVer"_s);
    connect(m_leftPanel->button(u"BtnMenu3"_s), &QPushButton::clicked, lendingCommand,
        [lendingCommand] { runCommand(lendingCommand); });
}

void MainWindow::connectCommands()
{
    const auto onCommand = [this](const QString &name, auto handler) {
        connect(command(name), &QAction::triggered, this, guarded(handler));
    };
    onCommand(u"SabitBilgi"_s, [this] {
        showModal(m_runWindows.schoolInfo);
        updateCaption();
        m_startPage->refresh();
    });
    onCommand(u"Ayarlar"_s, [this] {
        showModal(m_runWindows.settings);
        m_startPage->refresh();
    });
    onCommand(u"VTYedekle"_s, [this] {
        // On a server the window dumps the database with pg_dump instead of copying files.
        showModal(m_runWindows.backup);
        m_startPage->refresh();
    });
    onCommand(u"VTOnar"_s, [this] { VTOnarExecute(); });
    onCommand(u"KitapAlVer"_s, [this] { KitapAlVerExecute(); });
    connectPageCommands();
    new PrintCommands(*this);
    new LabelCommands(*this);
    new ExchangeCommands(*this);
}

void MainWindow::createIdlePass()
{
    IdlePass::Controls controls;
    controls.pageButtons = {
        { m_leftPanel->button(u"BtnMenu1"_s), m_pages->bookList },
        { m_leftPanel->button(u"BtnMenu2"_s), m_pages->archive },
        { m_leftPanel->button(u"BtnMenu3"_s), m_pages->lending },
        { m_leftPanel->button(u"BtnMenu4"_s), m_pages->statistics },
        { m_leftPanel->button(u"BtnMenu5"_s), m_pages->members },
        { m_leftPanel->button(u"BtnMenu6"_s), m_pages->memberBooks },
    };
    controls.startButton = m_toolBar->startButton();
    controls.leftPanel = m_leftPanel;
    controls.startEntry = m_menu->entry(u"ProgramiBaslat1"_s);
    controls.startedEntries = m_menu->startedEntries();
    controls.pages = pages();
    m_idlePass = new IdlePass(controls, this);
    // One pass now, so that the menu is right before the first idle moment.
    m_idlePass->run();
}

QAction *MainWindow::command(const QString &name) const
{
    return m_commands->command(name);
}

Page *MainWindow::page(const QString &name) const
{
    return m_pages->page(name);
}

QList<Page *> MainWindow::pages() const
{
    return m_pages->all();
}

BookListPage *MainWindow::bookListPage() const
{
    return m_pages->bookList;
}

Page *MainWindow::visiblePage() const
{
    return m_pages->visible();
}

StartPage *MainWindow::startPage() const
{
    return m_pages->start;
}

void MainWindow::setBookListPosition(const QString &text)
{
    m_statusBar->setPositionText(text);
}

void MainWindow::setSchoolNameSource(std::function<QString()> source)
{
    m_schoolName = std::move(source);
}

void MainWindow::updateCaption()
{
    const QString school = m_schoolName ? m_schoolName() : QString();
    QString caption = school.isEmpty() ? baseCaption : baseCaption + u" - "_s + school;
    // A library opened read-only says so for as long as it stays open that way.
    if (m_data->connection().isReadOnly())
        caption += readOnlyCaption;
    if (m_data->connection().isServer())
        caption += u" [Sunucu: %1]"_s.arg(m_data->connection().address().displayName());
    setWindowTitle(caption);
}

UserControl &MainWindow::userControl()
{
    return m_access->userControl();
}

MailUserControl &MainWindow::mailUserControl()
{
    return m_access->mailUserControl();
}

LoginOutcome MainWindow::logIn(const UserControl::LoginPrompt &prompt)
{
    return m_access->logIn(prompt);
}

void MainWindow::applyRights()
{
    m_access->userControl().applyRights();
}

void MainWindow::BtnStartClick()
{
    m_leftPanel->show();
    m_toolBar->setStartedItemsVisible(true);
}

void MainWindow::BtnMenu1Click()
{
    showPage(m_pages->bookList);
}

void MainWindow::BtnMenu2Click()
{
    showPage(m_pages->archive);
}

void MainWindow::BtnMenu4Click()
{
    showPage(m_pages->statistics);
}

void MainWindow::BtnMenu5Click()
{
    showPage(m_pages->members);
}

void MainWindow::BtnMenu6Click()
{
    showPage(m_pages->memberBooks);
}

void MainWindow::UyelerdekiKitaplar2Click()
{
    if (showPage(m_pages->memberBooks, false))
        m_pages->memberBooks->activateFromMenu();
}

void MainWindow::KitapAlVerExecute()
{
    showPage(m_pages->lending);
}

bool MainWindow::showPage(Page *page, bool activate)
{
    // What was typed on the page being left is written first; a refused write keeps that page.
    if (!writePendingEdits(u"Sayfa değiştirilmedi."_s))
        return false;
    m_pages->showOnly(page);
    if (activate)
        page->activate();
    return true;
}

void MainWindow::VTOnarExecute()
{
    if (m_data->connection().isServer()) {
        // The server's tables are tidied by the server (VACUUM (ANALYZE)) while this run
        // keeps its connection: nothing here is closed for it.
        showModal(m_runWindows.repair);
        return;
    }
    // The repair swaps the file: nothing of this run may keep it open. An edit still
    // pending is saved first; when that fails the repair does not start.
    try {
        for (Dataset *dataset : m_data->datasets()) {
            const Dataset::State state = dataset->state();
            if (state == Dataset::State::Edit || state == Dataset::State::Insert)
                dataset->checkBrowseMode(); // a new row left empty is dropped
        }
    } catch (const DbError &e) {
        dialogs().error(this,
            u"Kaydedilmemiş bir değişiklik kaydedilemedi; onarım başlatılmadı.\n\n"_s
                + e.message());
        return;
    }
    // There is no way back from the repair window but closing the program.
    m_data->connection().close();
    hide();
    if (QDialog *repair = m_runWindows.repair) {
        repair->show();
        repair->raise();
        repair->activateWindow();
    }
}

bool MainWindow::writePendingEdits(const QString &whatFollows)
{
    const QStringList refused = m_data->writePendingEdits();
    if (refused.isEmpty())
        return true;
    for (const QString &reason : refused)
        qWarning("%s", qUtf8Printable(reason));
    dialogs().error(this,
        u"Yapılan değişiklikler kaydedilemedi:\n%1\n\n%2"_s.arg(refused.join(u'\n'), whatFollows));
    return false;
}

void MainWindow::saveLocalSettings()
{
    m_windowSettings->save();
}

void MainWindow::endProgram()
{
    // Leaves without the exit question: the user has already said so.
    runGuarded([this] { saveLocalSettings(); });
    Q_EMIT programEnding();
    QCoreApplication::exit(0);
}

void MainWindow::showModal(QDialog *window)
{
    if (window)
        window->exec();
}

bool MainWindow::event(QEvent *event)
{
    // Every hint change reaches the window as a status tip; QMainWindow would show it as
    // a temporary message over both panels, but only panel 1 shows hints.
    if (event->type() == QEvent::StatusTip) {
        m_statusBar->showLongHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        onFirstShow();
    }
}

void MainWindow::onFirstShow()
{
    // In this order: the local settings first, since the caption shows the school they hold.
    runGuarded([this] { m_windowSettings->load(); });
    m_leftPanel->setDate(today());
    updateCaption();
    runGuarded([this] { Q_EMIT aboutToOpenShared(); });
    runGuarded([this] { m_data->openShared(); });
    m_idlePass->start();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Saved even when the user then stays; a failing save must not keep the program open.
    runGuarded([this] { saveLocalSettings(); });
    runGuarded([this] { Q_EMIT aboutToAskExit(); });
    // Nothing typed is dropped silently: it is written now, or the user hears why not.
    writePendingEdits(u"Programdan çıkarsanız bu değişiklikler kaybolacak."_s);
    const QMessageBox::StandardButton answer
        = dialogs().message(this, u" "_s + baseCaption, u"Programdan çıkmak istiyor musunuz?"_s,
            Dialogs::Icon::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // The day's copy, of what has just been written; whatever happens, the program closes.
    runGuarded([this] { m_backup->runAtExit(); });
    // The students' catalogue ends with the program.
    if (SettingsWindow *settings = m_runWindows.settings)
        settings->catalogueTab()->stopService();
}

} // namespace belvira
