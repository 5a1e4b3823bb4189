/*
 * Binds the start page to the main window. It supplies the school and backup state through
 * callbacks, and routes the page's buttons to the main window's menu handlers through
 * openFromStartPage(). It follows the user's rights on every rightsApplied signal. The holds right
 * is applied to both the start page and the lending page. The object is parented to the window.
 */
#include "startpagewiring.h"

#include "backupwiring.h"
#include "commandbinding.h"
#include "contentpages.h"
#include "errorguard.h"
#include "leftmenupanel.h"
#include "lendingpage.h"
#include "mainwindow.h"
#include "schoolinfowindow.h"
#include "startpage.h"

#include <QAction>
#include <QPushButton>

namespace belvira {

using namespace Qt::StringLiterals;

StartPageWiring::StartPageWiring(MainWindow &window, const BackupWiring &backups)
    : QObject(&window)
    , m_window(window)
{
    StartPage *start = window.startPage();
    // The lambda reads the school window at each call. Without one, both strings are empty.
    start->setSchoolSource([this] {
        const SchoolInfoWindow *school = m_window.runWindows().schoolInfo;
        return std::make_pair(
            school ? school->schoolName() : QString(), school ? school->className() : QString());
    });
    // backups is captured by reference, so it must outlive this object.
    start->setBackupSource([&backups] { return backups.lastBackupState(); });

    // Each named start-page button opens its view through openFromStartPage(), guarded.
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
        // A null handler only brings back the left panel; the lending view then opens through its
        // command.
        openFromStartPage(nullptr);
        runCommand(m_window.command(u"KitapAlVer"_s));
    }));

    connect(&window.userControl(), &UserControl::rightsApplied, this, [this] { updateRights(); });
    // Called once here so the start page matches the rights before the first signal arrives.
    updateRights();
}

void StartPageWiring::updateRights()
{
    const UserControl &control = m_window.userControl();
    StartPage *start = m_window.startPage();
    // Each right name the start page asks about is checked against the current user's grants.
    start->followRights([&control](const QString &right) { return control.isGranted(right); });
    // Holds are accepted on the start page and placed on the lending page under one command.
    const bool holds = control.isGranted(u"Ayirtmalar"_s);
    start->setHoldsAllowed(holds);
    m_window.contentPages().lending->setHoldsAllowed(holds);
}

void StartPageWiring::openFromStartPage(void (MainWindow::*open)())
{
    // When the left panel is hidden, the start view is left through BtnStartClick() before the
    // chosen view opens.
    if (m_window.leftPanel()->isHidden())
        m_window.BtnStartClick();
    if (open)
        (m_window.*open)();
}

void StartPageWiring::refresh()
{
    StartPage *start = m_window.startPage();
    // Refreshing only while both the start page and the window are visible; the refresh runs
    // through runGuarded().
    if (!start->isHidden() && m_window.isVisible())
        runGuarded([start] { start->refresh(); });
}

} // namespace belvira
