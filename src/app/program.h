#pragma once

#include "connection.h"
#include "earlylogin.h"
#include "storeaddress.h"

#include <QString>
#include <memory>
#include <optional>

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
    /**
     * The checks of the data folder's files before the library is opened for writing;
     * returns how to open it, or nothing when the program is to end (exitCode set when that
     * is no failure). When reading the library through takes long, the login comes first,
     * over User.dat alone (early): its outcome is then to be played back to the window.
     */
    static std::optional<Connection::OpenMode> checkStoresAtStart(
        const QString &folder, std::optional<EarlyLogin> &early, int *exitCode);
    /**
     * The login of the start (through prompt when given, see UserControl::load()); false
     * when the program is to end instead.
     */
    static bool logIn(MainWindow &window, int *exitCode, const UserControl::LoginPrompt &prompt);
};

} // namespace belvira
