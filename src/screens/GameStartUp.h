#pragma once
// The game's own start-up steps (pools, tutorial, combo layout, the map,
// the login rewards, the gems message), shared by the game's entry and the
// headless harness.

#include "frame/StartUp.h"

StartUpSteps gameStartUpSteps();
