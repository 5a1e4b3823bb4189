#pragma once

#include "storeaddress.h"

#include <QString>
#include <memory>

namespace belvira {

class MainWindow;

/** The start-up sequence of the program, apart from the event loop. */
class Program
{
public:
    /**
     * Resolves the data folder (requestedDataDir, or the default when empty), opens the
     * library, builds the main window and the windows of the run and shows the main window
     * maximised, once a user has logged in. When the folder or its database cannot be
     * opened, tells the user so and returns null; so also when the login ends the program.
     * exitCode, when given, receives the code to end the program with in that case.
     * requestedStore: the store named on the command line (--database); it wins over the
     * choice saved on this computer. A server that cannot be reached, or holds what is not
     * ours, is told with its name and the reason; the user retries, starts on the data
     * folder's files instead, or quits.
     */
    static std::unique_ptr<MainWindow> start(const QString &requestedDataDir,
        int *exitCode = nullptr, const StoreAddress &requestedStore = {});

private:
    /**
     * Chooses the store of this run (see chooseStore()): the requested one, else the one
     * saved for this computer, else the files. Returns false when the user chose to quit.
     */
    static bool chooseStoreAtStart(const QString &dataFolder, const StoreAddress &requested);
    /** The login of the start; false when the program is to end instead. */
    static bool logIn(MainWindow &window, int *exitCode);
};

} // namespace belvira
