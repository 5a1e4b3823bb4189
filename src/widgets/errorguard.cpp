#include "errorguard.h"

#include "dialogs.h"
#include "error.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace belvira {

namespace {
Q_LOGGING_CATEGORY(lcErrors, "belvira.errors")

std::function<void(const QString &)> &logHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
int g_errorCount = 0;

/** Standard error and, where Qt writes there, the system journal: with the time. */
void writeDiagnostic(const QString &message)
{
    qCWarning(lcErrors).noquote() << QDateTime::currentDateTime().toString(Qt::ISODateWithMs)
                                  << message;
}

void callLogHook(const QString &message)
{
    if (!logHook())
        return;
    try {
        logHook()(message);
    } catch (...) {
        // The log itself failing must not take the program down.
    }
}

QString userText(const DbError &error)
{
    switch (error.kind()) {
    case DbError::Kind::WriteFailed:
        return QStringLiteral("İstenen değişiklik kaydedilemedi.\n\n") + error.message();
    case DbError::Kind::Busy:
        // A read can meet a held store as well as a write: nothing is said to be lost.
        return QStringLiteral("İstenen işlem şu anda yapılamadı.\n\n") + error.message();
    case DbError::Kind::Disconnected:
        return QStringLiteral("Veritabanı sunucusuyla bağlantı yok; son işlem kaydedilmedi.\n\n")
            + error.message();
    default:
        return error.message();
    }
}

/** An error the user must hear about: written down, lists read again, then shown. */
void reportToUser(const DbError &error)
{
    ++g_errorCount;
    writeDiagnostic(error.message());
    callLogHook(error.message());
    if (const auto *stale = dynamic_cast<const StaleRowError *>(&error)) {
        try {
            stale->rereadLists();
        } catch (const std::exception &e) {
            writeDiagnostic(QString::fromUtf8(e.what()));
        }
        dialogs().warning(nullptr, userText(error), QStringLiteral("Belvira"));
        return;
    }
    dialogs().error(nullptr, userText(error), QStringLiteral("Belvira"));
}
} // namespace

void handleUnhandledError(const QString &message)
{
    ++g_errorCount;
    writeDiagnostic(message);
    callLogHook(message);
    dialogs().beep();
}

void handleCurrentException()
{
    try {
        throw;
    } catch (const DbError &e) {
        if (e.mustBeShown())
            reportToUser(e);
        else
            handleUnhandledError(e.message());
    } catch (const std::exception &e) {
        handleUnhandledError(QString::fromUtf8(e.what()));
    } catch (...) {
        handleUnhandledError(QStringLiteral("Bilinmeyen hata"));
    }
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
    } catch (...) {
        handleCurrentException();
    }
    return false;
}

} // namespace belvira
