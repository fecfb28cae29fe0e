#pragma once
// The bridge's way back into the game after a gem purchase.

#include <functional>
#include <string_view>

// Adds the bought gems to the player record, then the gems listener runs
// (start-up sets it to refresh the map's counters and show the gems message).
// The store reports what was paid: any positive whole number of gems is
// granted, one above the largest pack with a console line; an amount that is
// not finite, not whole, not positive or more than the record can count is
// refused with a console line. With a transaction id, a purchase the store
// reports again, in this run or after a restart, is granted once.
//
// A call from another thread is carried to the game thread and granted there
// by GF_grantCarriedGems, which start-up runs every frame.
void GF_CallbackGems(double gems);
void GF_CallbackGems(double gems, std::string_view transactionId);

// Grants the purchases carried from other threads; on the game thread.
void GF_grantCarriedGems();

// The most gems one pack brings.
int GF_largestGemPack();

// Sets what runs after the gems are added; returns the previous listener.
using GemsListener = std::function<void(int gems)>;
GemsListener GF_setGemsListener(GemsListener listener);

// The thread that counts as the game thread (the first caller of
// GF_markGameThread, normally start-up; until then the first thread that
// creates the bridge).
void GF_markGameThread();
bool GF_onGameThread();
