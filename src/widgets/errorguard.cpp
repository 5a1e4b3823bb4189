#include "errorguard.h"

#include "dialogs.h"
#include "error.h"

namespace belvira {

namespace {
std::function<void(const QString &)> &logHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
int g_errorCount = 0;
} // namespace

void handleUnhandledError(const QString &message)
{
    ++g_errorCount;
    if (logHook()) {
        try {
            logHook()(message);
        } catch (...) {
            // The log itself failing must not take the program down.
        }
    }
    dialogs().beep();
}

void setUnhandledErrorLog(std::function<void(const QString &message)> log)
{
    logHook() = std::move(log);
}

int unhandledErrorCount()
{
    return g_errorCount;
}

bool runGuarded(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const DbError &e) {
        handleUnhandledError(e.message());
    } catch (const std::exception &e) {
        handleUnhandledError(QString::fromUtf8(e.what()));
    } catch (...) {
        handleUnhandledError(QStringLiteral("Bilinmeyen hata"));
    }
    return false;
}

} // namespace belvira
