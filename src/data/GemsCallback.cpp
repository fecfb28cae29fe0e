/*
 * Turns reported gem purchases into grants on the player record and then tells a listener the
 * count. A report made on the game thread is granted at once; one from another thread waits in a
 * mutex-guarded queue until GF_grantCarriedGems is called. The game thread is whichever thread
 * first calls GF_markGameThread or GF_onGameThread, so it has to get there before any other.
 */
#include "data/GemsCallback.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/PlayerData.h"
#include "frame/Console.h"
#include "frame/Constants.h"
#include "frame/RecordText.h"

namespace {

GemsListener& listener() {
    static GemsListener fn;
    return fn;
}

struct CarriedPurchase {
    double gems;
    std::string transactionId;
};

// Purchases reported on other threads, for the game thread to grant.
struct Carried {
    std::mutex mutex;
    std::vector<CarriedPurchase> purchases;
    // Lets GF_grantCarriedGems return without taking the mutex when nothing waits.
    std::atomic<bool> any{false};
};

Carried& carried() {
    static Carried c;
    return c;
}

std::once_flag g_markOnce;
std::thread::id g_gameThread;

// The listener takes an int: no one purchase may count more.
constexpr double kMostGemsOneGrantHolds = std::numeric_limits<int>::max();

void grant(double gems, std::string_view transactionId) {
    // A NaN or infinite amount is formatted as 0 here and refused just below.
    const std::string amount = formatRecordNumber(std::isfinite(gems) ? gems : 0);
    if (!std::isfinite(gems) || gems <= 0 || gems != std::floor(gems)) {
        GF_consoleLine("GF_CallbackGems: " + std::to_string(gems) + " is not a positive whole number of gems; refused");
        return;
    }
    // Has to come before the cast, since converting a double beyond the int range is undefined:
    // 2147483647 passes, 2147483648 is refused.
    if (gems > kMostGemsOneGrantHolds) {
        GF_consoleLine("GF_CallbackGems: " + amount + " gems is more than the player record can count; refused");
        return;
    }
    const int count = static_cast<int>(gems);
    if (count > GF_largestGemPack())
        GF_consoleLine("GF_CallbackGems: " + amount + " gems is more than the largest pack (" +
                       std::to_string(GF_largestGemPack()) + "); granted as the store reported it");
    // A false result means this transaction was already granted, so the listener is not told a
    // second time.
    if (!PlayerData::getInstance().grantPurchasedGolds(count, transactionId)) {
        GF_consoleLine("GF_CallbackGems: transaction " + std::string(transactionId) + " was granted already");
        return;
    }
    if (listener()) listener()(count);
}

}  // namespace

void GF_markGameThread() {
    std::call_once(g_markOnce, [] { g_gameThread = std::this_thread::get_id(); });
}

bool GF_onGameThread() {
    // If no thread has been marked yet, the caller becomes the game thread and gets true.
    GF_markGameThread();
    return std::this_thread::get_id() == g_gameThread;
}

GemsListener GF_setGemsListener(GemsListener fn) {
    GemsListener old = std::move(listener());
    listener() = std::move(fn);
    return old;
}

int GF_largestGemPack() {
    using namespace Constants;
    return std::max({PurchaseDiamondLevel1.diamond, PurchaseDiamondLevel2.diamond, PurchaseDiamondLevel3.diamond,
                     PurchaseDiamondLevel4.diamond, PurchaseDiamondLevel5.diamond});
}

void GF_CallbackGems(double gems) { GF_CallbackGems(gems, {}); }

void GF_CallbackGems(double gems, std::string_view transactionId) {
    if (GF_onGameThread()) {
        grant(gems, transactionId);
        return;
    }
    Carried& c = carried();
    std::lock_guard lock(c.mutex);
    // The id is copied into a string because the caller's view may not outlive this call.
    c.purchases.push_back({gems, std::string(transactionId)});
    c.any = true;
}

void GF_grantCarriedGems() {
    Carried& c = carried();
    if (!c.any.load()) return;
    std::vector<CarriedPurchase> purchases;
    {
        std::lock_guard lock(c.mutex);
        purchases.swap(c.purchases);
        // Cleared under the same lock as the swap, so a purchase queued afterwards sets the flag
        // again and is not overlooked.
        c.any = false;
    }
    // Runs after the lock is released, so a slow listener does not hold up threads reporting
    // purchases.
    for (const CarriedPurchase& p : purchases) grant(p.gems, p.transactionId);
}
