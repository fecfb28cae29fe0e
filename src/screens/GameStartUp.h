#pragma once
// The game's own start-up: its steps (pools, tutorial, combo layout, the map,
// the login rewards, the gems message), and the whole start of the game as
// its binary makes it, shared by the entry and the tools that run the game.

#include "frame/StartUp.h"

StartUpSteps gameStartUpSteps();

// What the game binary starts, on the running director: the screens around a
// stage, the start-up steps and the entry (the splash, then the start-up
// 0.1 s later).
void startGame();

// Grants the gem purchases still carried from other threads, then lets go
// of the screens the game keeps outside the scene (the running play screen,
// the map) while the director their timers run on still stands. Call it
// before the director goes, outside any dispatch. A process ended by exit()
// (the display lost) skips it: then their holders, which are never
// destroyed, keep them, and nothing of them is torn down.
void endGame();
