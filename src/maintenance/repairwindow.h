#pragma once

#include "storeaddress.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace belvira {

/**
 * "Veritabanı Bakım ve Onarımı" (TFrmTamir): compacts Data.mdb while the main window is
 * hidden and its connection closed, shows the size before and after, and then only lets
 * the user close the program. Made once at start, shown without blocking.
 */
class RepairWindow : public QDialog
{
    Q_OBJECT

public:
    explicit RepairWindow(const QString &dataFolder, QWidget *parent = nullptr);

    /**
     * How the window ends the program: closes the main window (with its exit question) and
     * tells whether it closed.
     */
    void setCloseProgram(std::function<bool()> closeProgram)
    {
        m_closeProgram = std::move(closeProgram);
    }
    /**
     * The store the program works on. On a server the repair is the server's own upkeep:
     * VACUUM (ANALYZE) on its database; the sizes show the server instead of a file.
     */
    void setServerStore(const StoreAddress &address) { m_server = address; }
    /** The length of each pause that lets the user follow the steps (tests use 0). */
    void setPauseMs(int ms) { m_pauseMs = ms; }

public Q_SLOTS:
    void Button1Click(); ///< "Başla", later "Kapat" or "İşlem Başarısız"
    void Button6Click(); ///< "İptal"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class State { Ready, Running, Finished };

    void runRepair();
    void runServerRepair();
    /** The window after a repair that went through; after is what the "after" label says. */
    void finishSucceeded(const QString &after);
    void finishFailed(const QString &reason);
    void pause(int steps);
    void addProgress(int amount);
    bool closeProgram();

    QString m_dataFolder;
    StoreAddress m_server;
    State m_state = State::Ready;
    int m_pauseMs = 150;
    QLabel *m_status = nullptr;
    QLabel *m_before = nullptr;
    QLabel *m_after = nullptr;
    QLabel *m_detail = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    std::function<bool()> m_closeProgram;
};

} // namespace belvira
