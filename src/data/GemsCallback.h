#pragma once
// The bridge's way back into the game after a gem purchase.

#include <functional>

// Adds the bought gems to the player record. Accepts only a positive whole
// number of gems on the game thread; anything else is refused with a
// console line. Then the gems listener runs (start-up sets it to refresh
// the map's counters and show the gems message).
void GF_CallbackGems(double gems);

// Sets what runs after the gems are added; returns the previous listener.
using GemsListener = std::function<void(int gems)>;
GemsListener GF_setGemsListener(GemsListener listener);

// The thread that counts as the game thread (the first caller of
// GF_markGameThread, normally start-up; until then the first thread that
// creates the bridge).
void GF_markGameThread();
bool GF_onGameThread();
