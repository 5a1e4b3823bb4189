#pragma once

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
     */
    static std::unique_ptr<MainWindow> start(
        const QString &requestedDataDir, int *exitCode = nullptr);

private:
    /** The login of the start; false when the program is to end instead. */
    static bool logIn(MainWindow &window, int *exitCode);
};

} // namespace belvira
