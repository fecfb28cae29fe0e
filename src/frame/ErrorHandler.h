#pragma once
// The global error handler: every error that ends a call-back (touch,
// timer, action, keyframe, bridge) is printed here and the game goes on.

#include <exception>
#include <string>

// Prints dashes, the error label with the message and an empty line, the
// call trace, dashes, and the marker line with GV_docPath.
void GF_errorHandler(const std::string& message);

// Makes the engine's error hook print through GF_errorHandler.
void GF_installErrorHandler();

// Runs `f` as main runs: an error is printed by GF_errorHandler and the
// result is false.
template <class F>
bool GF_runProtected(F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        try { GF_errorHandler(e.what()); } catch (...) {}
    } catch (...) {
        try { GF_errorHandler("unknown error"); } catch (...) {}
    }
    return false;
}
