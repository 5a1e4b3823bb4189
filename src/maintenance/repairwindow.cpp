/*
 * Runs a one-time database upkeep from a small dialog. On a file store it compacts and replaces
 * the database through DatabaseRepair; on a server store it calls vacuumServer. m_state moves from
 * Ready to Running to Finished and decides what the start button and closing do: Ready starts the
 * repair, Running refuses to close, and Finished closes the program. The work runs on the GUI
 * thread, and pause() keeps the window painted between steps.
 */
#include "repairwindow.h"

#include "boldtext.h"
#include "bytesizetext.h"
#include "databaserepair.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "serverupkeep.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace belvira {

namespace {
// Maroon marks the "before" value and the error text; blue marks the "after" value and the restart
// notice.
const QString kMaroon = QStringLiteral("color: #800000;");
const QString kBlue = QStringLiteral("color: #0000ff;");
} // namespace

RepairWindow::RepairWindow(const QString &dataFolder, QWidget *parent)
    : QDialog(parent)
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("TFrmTamir"));
    setWindowTitle(QStringLiteral("Veritabanı Bakım ve Onarımı"));

    m_status = new QLabel(QStringLiteral("Gösterge paneli"), this);
    m_status->setObjectName(QStringLiteral("Label3"));
    makeBold(m_status);
    // Greyed until a finish method enables it with the outcome.
    m_status->setEnabled(false);
    auto sizeTitle = new QLabel(QStringLiteral("Veritabanı boyutu :"), this);
    sizeTitle->setEnabled(false);

    auto panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sizePanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette silver = panel->palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    panel->setPalette(silver);
    m_before = new QLabel(QStringLiteral("..."), panel);
    m_before->setObjectName(QStringLiteral("Label5"));
    m_after = new QLabel(QStringLiteral("..."), panel);
    m_after->setObjectName(QStringLiteral("Label6"));
    auto sizes = new QGridLayout(panel);
    sizes->addWidget(new QLabel(QStringLiteral("İşlem öncesi :"), panel), 0, 0);
    sizes->addWidget(m_before, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("İşlem sonrası :"), panel), 1, 0);
    sizes->addWidget(m_after, 1, 1);
    sizes->setColumnStretch(1, 1);

    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("errorDetail"));
    m_detail->setWordWrap(true);
    m_detail->setStyleSheet(kMaroon);
    m_detail->hide();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    m_start = new QPushButton(QStringLiteral("Başla"), this);
    m_start->setObjectName(QStringLiteral("Button1"));
    m_start->setFlat(true);
    m_cancel = new QPushButton(QStringLiteral("İptal"), this);
    m_cancel->setObjectName(QStringLiteral("Button6"));
    m_cancel->setFlat(true);
    auto notice = new QLabel(QStringLiteral("İŞLEM SONRASINDA PROGRAMI YENİDEN BAŞLATIN"), this);
    notice->setObjectName(QStringLiteral("restartNotice"));
    notice->setStyleSheet(kBlue);

    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(sizeTitle);
    layout->addWidget(panel);
    layout->addWidget(m_detail);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    layout->addWidget(notice, 0, Qt::AlignHCenter);
    setMinimumWidth(400);

    connect(m_start, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
}

void RepairWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled only before the repair. Showing the window again later keeps the value taken at the
    // start, which runRepair compares with the value after.
    if (m_state == State::Ready) {
        // A server has no file to measure, so the label names the server; otherwise it shows the
        // size of Data.mdb in the data folder.
        m_before->setText(m_server.isServer()
                ? QStringLiteral("Sunucu: %1").arg(m_server.displayName())
                : fileSizeText(QDir(m_dataFolder).filePath(QStringLiteral("Data.mdb"))));
        m_before->setStyleSheet(kMaroon);
    }
}

void RepairWindow::Button1Click()
{
    // A click while Running does nothing. After a success the button reads "Kapat", after a
    // failure "İşlem Başarısız", and both close.
    if (m_state == State::Finished)
        closeProgram();
    else if (m_state == State::Ready)
        runRepair();
}

void RepairWindow::Button6Click()
{
    closeProgram();
}

// While Running, a close is always refused, so the window cannot go away halfway through a repair.
void RepairWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program; when the user stays in it, the window stays too,
    // since it is the only one left on the screen.
    if (m_state == State::Running || !closeProgram())
        event->ignore();
}

bool RepairWindow::closeProgram()
{
    // On a server the program went on beside the repair: closing the window closes just it.
    const bool closed = m_server.isServer() || !m_closeProgram || m_closeProgram();
    // With no callback set, or on a server, the window is hidden at once. A callback that returns
    // false leaves it shown and makes closeEvent ignore the close.
    if (closed)
        hide();
    return closed;
}

void RepairWindow::runRepair()
{
    if (m_server.isServer()) {
        runServerRepair();
        return;
    }
    // Every path below ends in finishSucceeded or finishFailed. Those restore the wait cursor set
    // here and re-enable the start button; the cancel button stays disabled.
    m_state = State::Running;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cancel->setEnabled(false);
    m_start->setEnabled(false);
    DatabaseRepair repair(m_dataFolder);
    try {
        repair.compact();
    } catch (const DbError &e) {
        // A failed compact still moves the bar to 20 and waits two pause steps before the error
        // shows.
        addProgress(20);
        pause(2);
        finishFailed(e.message());
        return;
    }
    m_start->setText(QStringLiteral("Bekleyiniz ..."));
    // After a successful compact, three timed steps take the bar from 0 to 70.
    for (int amount : { 20, 20, 30 }) {
        pause(1);
        addProgress(amount);
    }
    try {
        // Each reported step other than KeepOld adds 10 after a pause. Three such steps take the
        // bar from 70 to 100, and any further ones stay at 100.
        repair.replace([this](DatabaseRepair::Step step) {
            if (step != DatabaseRepair::Step::KeepOld) {
                pause(1);
                addProgress(10);
            }
        });
    } catch (const DbError &e) {
        finishFailed(e.message());
        return;
    }
    // The after size is measured at repair.databasePath() once replace has returned.
    finishSucceeded(fileSizeText(repair.databasePath()));
    // The labels are compared as texts, so equal texts mean the shown size did not change, and the
    // user is told so.
    if (m_before->text() == m_after->text())
        dialogs().information(
            this, QStringLiteral("Veritabanı performansı en iyi durumda. Değişik yapılmadı."));
}

void RepairWindow::runServerRepair()
{
    m_state = State::Running;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cancel->setEnabled(false);
    m_start->setEnabled(false);
    m_start->setText(QStringLiteral("Bekleyiniz ..."));
    // The bar stands at 20 during the vacuum and goes to 100 after it; a failure leaves it at 20.
    addProgress(20);
    pause(1);
    try {
        vacuumServer(m_server);
    } catch (const DbError &e) {
        // The server's reason comes first, followed by a line telling how the server's
        // administrator can run the same upkeep by hand.
        finishFailed(e.message()
            + QStringLiteral("\nSunucunun yöneticisi aynı bakımı psql ile \"VACUUM (ANALYZE);\" "
                             "komutunu çalıştırarak yapabilir."));
        return;
    }
    addProgress(80);
    finishSucceeded(QStringLiteral("VACUUM (ANALYZE) tamamlandı"));
}

void RepairWindow::finishSucceeded(const QString &after)
{
    m_state = State::Finished;
    m_status->setEnabled(true);
    m_status->setText(QStringLiteral("İşlem başarıyla tamamlandı"));
    m_start->setEnabled(true);
    m_start->setText(QStringLiteral("Kapat"));
    QApplication::restoreOverrideCursor();
    m_after->setText(after);
    m_after->setStyleSheet(kBlue);
}

void RepairWindow::finishFailed(const QString &reason)
{
    m_state = State::Finished;
    m_status->setEnabled(true);
    // The maroon regular style: the colour and the weight of the plain template text.
    m_status->setStyleSheet(kMaroon);
    QFont regular = m_status->font();
    regular.setBold(false);
    m_status->setFont(regular);
    m_status->setText(QStringLiteral("Hata! Veritabanının adı değiştirilmiş veya kullanımda !"));
    // The fixed text above does not say which file or why; the program's own reason does.
    m_detail->setText(reason);
    m_detail->show();
    m_start->setEnabled(true);
    m_start->setText(QStringLiteral("İşlem Başarısız"));
    QApplication::restoreOverrideCursor();
}

void RepairWindow::addProgress(int amount)
{
    // Example: at 70, adding 10 gives 80; at 100, adding 10 stays at 100.
    m_progress->setValue(std::min(100, m_progress->value() + amount));
}

void RepairWindow::pause(int steps)
{
    // Long enough to follow each step on the bar; input waits until the work is done.
    QElapsedTimer timer;
    // Example: with the default 150 ms and steps 2, the loop runs for at least 300 ms, handling
    // paint and timer events and sleeping 10 ms between checks.
    timer.start();
    // The do-while handles events at least once even with a pause of 0, so tests still see the
    // window update, and with 0 it skips the sleep.
    do {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (timer.elapsed() < m_pauseMs * steps)
            QThread::msleep(10);
    } while (timer.elapsed() < m_pauseMs * steps);
}

} // namespace belvira
