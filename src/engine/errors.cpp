/*
 * Keeps two pieces of process-wide state, the error hook and one pending fatal stop, each in a
 * function-local static, so it is built on first use whatever the order of static initialisation.
 * Reports go straight to the hook; a fatal stop is only recorded until someone polls it.
 */
#include "engine/errors.h"

#include "engine/log.h"

namespace engine {

namespace {
ErrorHandler& handler() {
    static ErrorHandler h;
    return h;
}

void defaultHandler(const std::string& message, const std::string& where) {
    log("----------------------------------------");
    log("error in " + where + ": " + message);
    log("----------------------------------------");
}
std::optional<FatalStop>& fatalStop() {
    static std::optional<FatalStop> stop;
    return stop;
}
}  // namespace

void requestFatalStop(const std::string& title, const std::string& message) {
    if (!fatalStop()) fatalStop() = FatalStop{title, message};  // the first cause is the one to show
}

const std::optional<FatalStop>& pendingFatalStop() { return fatalStop(); }

void clearFatalStop() { fatalStop().reset(); }

void setErrorHandler(ErrorHandler h) { handler() = std::move(h); }

void reportError(const std::string& message, const std::string& where) {
    // An empty std::function tests false, so clearing the hook is enough to bring the default
    // back.
    if (handler()) {
        handler()(message, where);
    } else {
        defaultHandler(message, where);
    }
}

}  // namespace engine
