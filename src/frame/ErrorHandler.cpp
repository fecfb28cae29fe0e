/*
 * Prints an error block through the replaceable console sink and routes the engine's error hook to
 * the same printer.
 */
#include "frame/ErrorHandler.h"

#include "engine/errors.h"
#include "frame/Common.h"
#include "frame/Console.h"
#include "frame/SaveStore.h"

void GF_errorHandler(const std::string& message) {
    const std::string dashes(40, '-');
    GF_consoleLine(dashes);
    GF_consoleLine("GAME ERROR: " + message + "\n");
    GF_consoleLine(GF_callTrace());
    GF_consoleLine(dashes);
    GF_consoleLine("MEADRUN " + GV_docPath);
}

void GF_installErrorHandler() {
    engine::setErrorHandler([](const std::string& message, const std::string& where) {
        // With a place given, "bad" in "f" reads "bad (in f)".
        GF_errorHandler(where.empty() ? message : message + " (in " + where + ")");
    });
}
