// The game's entry: everything runs under the error handler, on one thread,
// in the engine's frame loop; only save files are written on a thread of
// their own.

#include "engine/sdl_app.h"
#include "frame/ErrorHandler.h"
#include "frame/SaveWriter.h"
#include "screens/GameStartUp.h"

int main() {
    GF_installErrorHandler();
    int exitCode = 1;
    SaveWriter::setBackground(true);
    GF_runProtected([&] {
        exitCode = engine::runSdlApp(startGame);
        endGame();
    });
    SaveWriter::setBackground(false);  // what is queued is written first
    return exitCode;
}
