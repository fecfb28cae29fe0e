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
}  // namespace

void setErrorHandler(ErrorHandler h) { handler() = std::move(h); }

void reportError(const std::string& message, const std::string& where) {
    if (handler()) {
        handler()(message, where);
    } else {
        defaultHandler(message, where);
    }
}

}  // namespace engine
