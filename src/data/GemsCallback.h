#pragma once
// The bridge's way back into the game after a gem purchase.

#include <functional>
#include <string_view>

// Adds the bought gems to the player record. Accepts only a positive whole
// number of gems no larger than the largest gem pack, on the game thread;
// anything else is refused with a console line. Then the gems listener runs
// (start-up sets it to refresh the map's counters and show the gems message).
// With a transaction id, a purchase the store reports again is granted once.
void GF_CallbackGems(double gems);
void GF_CallbackGems(double gems, std::string_view transactionId);

// The most gems one purchase can bring (the largest gem pack).
int GF_largestGemPack();

// Sets what runs after the gems are added; returns the previous listener.
using GemsListener = std::function<void(int gems)>;
GemsListener GF_setGemsListener(GemsListener listener);

// The thread that counts as the game thread (the first caller of
// GF_markGameThread, normally start-up; until then the first thread that
// creates the bridge).
void GF_markGameThread();
bool GF_onGameThread();
