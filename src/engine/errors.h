#pragma once
// The error hook. Every dispatch boundary (touch, timer, action, keyframe,
// bridge call-back) runs its call-back through guard(): an exception ends
// that call-back, is handed to the hook, and the frame goes on.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// `message` is the exception's text, `where` names the boundary.
using ErrorHandler = std::function<void(const std::string& message, const std::string& where)>;

// The default handler logs the message between dashed lines. Passing an
// empty function restores it.
void setErrorHandler(ErrorHandler handler);
void reportError(const std::string& message, const std::string& where);

// A fault the game cannot run past (it cannot start). The app ends after the
// frame in progress: the desktop app shows an error box with `message` and
// the process exits with a non-zero status.
struct FatalStop {
    std::string title;
    std::string message;
};
void requestFatalStop(const std::string& title, const std::string& message);
// The stop asked for, if any; cleared by clearFatalStop (tests, tools).
const std::optional<FatalStop>& pendingFatalStop();
void clearFatalStop();

// Runs `f`; returns false when it threw (the hook has been called).
template <class F>
bool guard(const char* where, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        try { reportError(e.what(), where); } catch (...) {}
    } catch (...) {
        try { reportError("unknown exception", where); } catch (...) {}
    }
    return false;
}

}  // namespace engine
