#include "application.h"

#include "dialect.h"
#include "error.h"
#include "errorguard.h"
#include "version.h"
#include "windowreporter.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace belvira {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setIdentity();
    // The installed menu entry (belvira.desktop) and the icon every window and the tray show.
    setDesktopFileName(QStringLiteral("belvira"));
    setWindowIcon(programIcon());
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_qtTranslator = installQtTranslations(*this);
    if (qEnvironmentVariableIsSet(WindowReporter::environmentVariable()))
        installEventFilter(new WindowReporter(this));
    // A statement waiting for another copy of the program that holds the library.
    setStoreWaitIndicator([](bool waiting) {
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

Application::~Application() = default;

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Written out rather than through runGuarded(): notify() sees every event of the
    // program and should not pay for a std::function each time.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleCurrentException();
    }
    return false;
}

QIcon Application::programIcon()
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/belvira/belvira-%1.png").arg(size), QSize(size, size));
    return icon;
}

void Application::setIdentity()
{
    // The task-bar text. The display name is left unset on purpose: Qt would append it to
    // every window title ("Belvira 1.2 — Belvira"). The version is the package's: --version.
    setApplicationName(QStringLiteral("Belvira"));
    setApplicationVersion(QString::fromUtf16(programVersion));
}

void Application::setUpWithoutWindow(QCoreApplication &app)
{
    setIdentity();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    installQtTranslations(app);
}

QTranslator *Application::installQtTranslations(QCoreApplication &app)
{
    auto translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
            QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator)) {
        return translator;
    }
    // Without them the boxes read "Yes" / "No"; the program still works.
    delete translator;
    return nullptr;
}

} // namespace belvira
