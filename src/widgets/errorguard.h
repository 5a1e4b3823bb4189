#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace belvira {

/**
 * The program-wide handler of errors that lose nothing: the error is never shown; the beep
 * sounds (through dialogs()), and the message goes to the diagnostic output and to the log
 * hook, if one is set.
 */
void handleUnhandledError(const QString &message);
/**
 * Handles the exception being caught (call only inside a catch block). Every error is
 * written with its time to the diagnostic output (Qt logging) and to the log hook. A store
 * failure the user must hear about (a refused write, a store held by another copy, a row
 * changed meanwhile, a value that cannot be kept) is shown in a message box, after the
 * lists of a changed row are read again; any other error takes handleUnhandledError().
 */
void handleCurrentException();
/** The event log's entry point for unhandled errors (empty: no logging). */
void setUnhandledErrorLog(std::function<void(const QString &message)> log);
/** How many errors reached the handler since start (for diagnostics and tests). */
int unhandledErrorCount();

/** Runs f; an exception it throws ends in handleUnhandledError(). Returns false then. */
bool runGuarded(const std::function<void()> &f);

/** Calls a slot with the signal's arguments, or with none when it takes none. */
template<typename F, typename... Args>
void callSlot(const F &f, Args &&...args)
{
    // Both branches depend on Args, so that no compiler checks the one it discards.
    if constexpr (std::is_invocable_v<const F &, Args...>)
        f(std::forward<Args>(args)...);
    else
        f();
}

/**
 * Wraps a slot so that no exception crosses Qt's event loop:
 *   connect(button, &QPushButton::clicked, this, guarded([this] { save(); }));
 */
template<typename F>
auto guarded(F f)
{
    return [f = std::move(f)](auto &&...args) {
        runGuarded([&] { callSlot(f, std::forward<decltype(args)>(args)...); });
    };
}

} // namespace belvira
