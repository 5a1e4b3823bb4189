#pragma once

#include <QObject>

namespace belvira {

class BackupWiring;
class MainWindow;

/**
 * The main window's start page "StartPage": where its school, backup age and figures come
 * from, its page buttons (each starts the program when it is not yet, then opens its page),
 * and which of them and of the holds' buttons the current user's rights show.
 */
class StartPageWiring : public QObject
{
    Q_OBJECT

public:
    /** Ties window's start page to its pages, its access control and its backups. */
    StartPageWiring(MainWindow &window, const BackupWiring &backups);

    /** Shows and hides the start page's buttons as the current user's rights say. */
    void updateRights();
    /** Refreshes the start page when it is the one shown (after a window that changed data). */
    void refresh();

private:
    /** From the start page: starts the program when it is not yet, then runs open. */
    void openFromStartPage(void (MainWindow::*open)());

    MainWindow &m_window;
};

} // namespace belvira
