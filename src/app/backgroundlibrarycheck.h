#pragma once

#include "librarycheck.h"

#include <QString>
#include <future>

namespace belvira {

/**
 * The reading of the library file (probeLibraryFile()) on a thread of its own, started when
 * this is made, so that the start can go on to the login meanwhile. The thread has its own
 * connection, which only reads. Nothing waits for it until result(); the destructor waits
 * for a reading still under way.
 */
class BackgroundLibraryCheck
{
public:
    explicit BackgroundLibraryCheck(const QString &dataFolder);
    ~BackgroundLibraryCheck();
    BackgroundLibraryCheck(const BackgroundLibraryCheck &) = delete;
    BackgroundLibraryCheck &operator=(const BackgroundLibraryCheck &) = delete;

    /**
     * What the reading found; waits for it when it is still under way, with a window that
     * says so when that takes a while. Rethrows what the reading threw. Once only.
     */
    LibraryProbe result();

private:
    std::future<LibraryProbe> m_reading;
};

} // namespace belvira
