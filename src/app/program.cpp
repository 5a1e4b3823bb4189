#include "program.h"

#include "datafolder.h"
#include "dialogs.h"
#include "error.h"
#include "librarycheck.h"
#include "mainwindow.h"
#include "startupwindows.h"
#include "userstore.h"

#include <QScreen>

namespace belvira {

using namespace Qt::StringLiterals;

bool Program::logIn(MainWindow &window, int *exitCode)
{
    const LoginOutcome outcome = window.logIn();
    if (outcome == LoginOutcome::LoggedIn)
        return true;
    // Cancel and too many attempts are the user's choice; a store that cannot be upgraded
    // is a failure, already explained in its own box.
    if (exitCode)
        *exitCode = outcome == LoginOutcome::StoreRefused ? 1 : 0;
    return false;
}

std::unique_ptr<MainWindow> Program::start(const QString &requestedDataDir, int *exitCode)
{
    if (exitCode)
        *exitCode = 1;
    QString failure;
    try {
        const QString folder = resolveDataFolder(requestedDataDir);
        const std::optional<Connection::OpenMode> mode = checkLibraryAtStart(folder);
        if (!mode)
            return nullptr;
        if (!checkUserStoreAtStart(folder, UserStore::Names().users))
            return nullptr;
        auto window = std::make_unique<MainWindow>(folder, *mode);
        if (!logIn(*window, exitCode))
            return nullptr;
        window->setRunWindows(StartupWindows::createAll(*window));
        // Full size even where no window manager honours the maximised state.
        if (const QScreen *screen = window->screen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
        return window;
    } catch (const DbError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    const QString text
        = u"Belvira başlatılamadı: veri klasörü ya da veritabanı açılamadı.\n\n"_s + failure;
    // Also on standard error, for a script that started the program.
    qWarning("%s", qUtf8Printable(text));
    dialogs().error(nullptr, text, u"Belvira"_s);
    return nullptr;
}

} // namespace belvira
