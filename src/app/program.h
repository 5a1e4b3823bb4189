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
     * maximised. When the folder or its database cannot be opened, tells the user so and
     * returns null.
     */
    static std::unique_ptr<MainWindow> start(const QString &requestedDataDir);
};

} // namespace belvira
