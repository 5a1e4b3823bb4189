#include "program.h"

#include "backgroundlibrarycheck.h"
#include "datafolder.h"
#include "dialogs.h"
#include "error.h"
#include "librarycheck.h"
#include "libraryschema.h"
#include "mainwindow.h"
#include "serverchoice.h"
#include "startupwindows.h"
#include "userstore.h"

#include <QScreen>

namespace belvira {

using namespace Qt::StringLiterals;

bool Program::logIn(MainWindow &window, int *exitCode, const UserControl::LoginPrompt &prompt)
{
    const LoginOutcome outcome = window.logIn(prompt);
    if (outcome == LoginOutcome::LoggedIn)
        return true;
    // Cancel and too many attempts are the user's choice; a store that cannot be upgraded
    // is a failure, already explained in its own box.
    if (exitCode)
        *exitCode = outcome == LoginOutcome::StoreRefused ? 1 : 0;
    return false;
}

std::optional<Connection::OpenMode> Program::checkStoresAtStart(
    const QString &folder, std::optional<EarlyLogin> &early, int *exitCode)
{
    if (!libraryNeedsFullCheck(folder)) {
        const auto mode = checkLibraryAtStart(folder);
        if (!mode || !checkUserStoreAtStart(folder, UserStore::Names().users))
            return std::nullopt;
        return mode;
    }
    // Reading a large library through takes long: it goes on meanwhile, and only its verdict
    // lets anything open the library for writing.
    BackgroundLibraryCheck check(folder);
    if (!checkUserStoreAtStart(folder, UserStore::Names().users))
        return std::nullopt;
    if (EarlyLogin::isPossible(folder)) {
        early.emplace(folder);
        if (early->run() != LoginOutcome::LoggedIn) {
            if (exitCode)
                *exitCode = 0; // the user's choice, as at the window's login
            // Wrong logins go to the event log through the window, on a sound library only;
            // the user, who chose to leave, hears nothing more.
            if (!early->hadFailedAttempts())
                return std::nullopt;
            try {
                const LibraryProbe found = check.result();
                if (found.busy || !found.problems.isEmpty())
                    return std::nullopt;
            } catch (const DbError &) {
                return std::nullopt;
            }
            return Connection::OpenMode::ReadWrite;
        }
    }
    return checkLibraryAtStart(folder, [&check] { return check.result(); });
}

bool Program::chooseStoreAtStart(const QString &dataFolder, const StoreAddress &requested)
{
    // The one place the store of a run is decided: the command line wins over the choice
    // saved for this computer (beside the local settings of dataFolder).
    const StoreAddress saved = loadServerChoice(dataFolder);
    Q_UNUSED(dataFolder);
    const StoreAddress store = requested.isServer() ? requested : saved;
    if (!store.isServer())
        return true; // the data folder's files (the default)
    for (;;) {
        QString reason;
        try {
            Connection probe;
            probe.openServer(store, libraryTables());
            chooseStore(store);
            return true;
        } catch (const StoreDamagedError &e) {
            reason = (e.isForeign() ? u"Sunucudaki veritabanında başka bir programın tabloları "
                                      u"var; Belvira onlara dokunmaz.\n"_s
                                    : u"Sunucudaki veritabanı Belvira'nın beklediği biçimde "
                                      u"değil (eski ya da eksik); hiçbir şey yazılmadı.\n"_s)
                + e.problems().join(u"\n"_s);
        } catch (const DbError &e) {
            reason = e.message();
        }
        const QString text = u"Veritabanı sunucusuna bağlanılamadı: %1\n\n%2\n\n"
                             u"Evet: yeniden dene\nHayır: bu bilgisayardaki dosyalarla başla\n"
                             u"İptal: programı kapat"_s.arg(store.displayName(), reason);
        qWarning("%s", qUtf8Printable(text));
        const auto answer = dialogs().message(nullptr, u"Belvira"_s, text, Dialogs::Icon::Critical,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::No) {
            chooseStore(StoreAddress());
            return true;
        }
        if (answer != QMessageBox::Yes)
            return false;
    }
}

std::unique_ptr<MainWindow> Program::start(
    const QString &requestedDataDir, int *exitCode, const StoreAddress &requestedStore)
{
    if (exitCode)
        *exitCode = 1;
    QString failure;
    try {
        const QString folder = resolveDataFolder(requestedDataDir);
        if (!chooseStoreAtStart(folder, requestedStore)) {
            if (exitCode)
                *exitCode = 0;
            return nullptr;
        }
        // The files' checks; a server checks its own tables as it is opened.
        std::optional<Connection::OpenMode> mode = Connection::OpenMode::ReadWrite;
        std::optional<EarlyLogin> early;
        if (!chosenStore().isServer()) {
            mode = checkStoresAtStart(folder, early, exitCode);
            if (!mode)
                return nullptr;
        }
        auto window = std::make_unique<MainWindow>(folder, *mode);
        if (!logIn(*window, exitCode, early ? early->replay() : UserControl::LoginPrompt()))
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
