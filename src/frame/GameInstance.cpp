#include "frame/GameInstance.h"

// Never destroyed: a process ended by exit() from inside a frame would tear
// the map down after the shared objects it uses; endGame lets it go.
GameInstance& GV_Instance = *new GameInstance;
