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

namespace detail {
// One overload per case, so that only the one that applies is compiled (clang compiles the
// lambdas of a discarded `if constexpr` branch inside a generic lambda).
template<typename F, typename... A>
void callGuarded(std::true_type, const F &f, A &&...args)
{
    runGuarded([&] { f(std::forward<A>(args)...); });
}
template<typename F, typename... A>
void callGuarded(std::false_type, const F &f, A &&...)
{
    runGuarded([&] { f(); });
}
} // namespace detail

/**
 * Wraps a slot so that no exception crosses Qt's event loop:
 *   connect(button, &QPushButton::clicked, this, guarded([this] { save(); }));
 */
template<typename F>
auto guarded(F f)
{
    // A handler may take the signal's arguments or none of them. The return type says which
    // calls exist without looking into the body, so that Qt can ask whether the slot takes n
    // arguments without compiling a call that does not exist.
    return [f = std::move(f)](auto &&...args) -> std::enable_if_t<
                                                   std::is_invocable_v<const F &, decltype(args)...>
                                                   || std::is_invocable_v<const F &>> {
        detail::callGuarded(
            std::bool_constant<std::is_invocable_v<const F &, decltype(args)...>>(), f,
            std::forward<decltype(args)>(args)...);
    };
}

} // namespace belvira
