#include "frame/GameInstance.h"
GameInstance GV_Instance;
