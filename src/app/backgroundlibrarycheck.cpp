/*
 * Runs probeLibraryFile() on the data folder's Data.mdb on its own thread from construction, and
 * result() hands its outcome back later. result() checks the future every 20 ms and runs the event
 * loop between checks, so the window keeps working during the wait. A progress window appears only
 * once the wait passes QuietWaitMs.
 */
#include "backgroundlibrarycheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <chrono>
#include <memory>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/** How long a wait goes unannounced. */
constexpr qint64 QuietWaitMs = 400;
} // namespace

BackgroundLibraryCheck::BackgroundLibraryCheck(const QString &dataFolder)
    : m_reading(std::async(std::launch::async, probeLibraryFile,
          QDir(dataFolder).filePath(u"Data.mdb"_s)))
{
}

BackgroundLibraryCheck::~BackgroundLibraryCheck()
{
    // After result() has taken the value the future is no longer valid, so only a reading still
    // held is waited for here.
    if (m_reading.valid())
        m_reading.wait();
}

LibraryProbe BackgroundLibraryCheck::result()
{
    using namespace std::chrono_literals;
    QElapsedTimer waiting;
    waiting.start();
    std::unique_ptr<QProgressDialog> progress;
    while (m_reading.wait_for(20ms) != std::future_status::ready) {
        if (!progress && waiting.elapsed() >= QuietWaitMs) {
            progress = std::make_unique<QProgressDialog>();
            progress->setObjectName(u"libraryCheckProgress"_s);
            progress->setWindowTitle(u"Belvira"_s);
            progress->setLabelText(u"Kütüphane veritabanı (Data.mdb) denetleniyor…\n"
                                   u"Büyük bir kütüphanede bu biraz sürebilir."_s);
            progress->setCancelButton(nullptr);
            progress->setRange(0, 0); // how far it is cannot be told
            progress->setMinimumDuration(0);
            progress->show();
        }
        // Keeps the progress window painted and the rest of the program answering while the thread
        // reads.
        QCoreApplication::processEvents();
    }
    return m_reading.get();
}

} // namespace belvira
