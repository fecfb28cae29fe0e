#include "data/GemsCallback.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "data/PlayerData.h"
#include "frame/Console.h"
#include "frame/Constants.h"

namespace {

GemsListener& listener() {
    static GemsListener fn;
    return fn;
}

// Transactions granted in this run.
std::set<std::string, std::less<>>& grantedTransactions() {
    static std::set<std::string, std::less<>> ids;
    return ids;
}

std::once_flag g_markOnce;
std::thread::id g_gameThread;

}  // namespace

void GF_markGameThread() {
    std::call_once(g_markOnce, [] { g_gameThread = std::this_thread::get_id(); });
}

bool GF_onGameThread() {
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
    if (!GF_onGameThread()) {
        GF_consoleLine("GF_CallbackGems called off the game thread; refused");
        return;
    }
    if (!std::isfinite(gems) || gems <= 0 || gems != std::floor(gems) || gems > GF_largestGemPack()) {
        GF_consoleLine("GF_CallbackGems: " + std::to_string(gems) +
                       " is not a whole number of gems from 1 to the largest pack; refused");
        return;
    }
    if (!transactionId.empty() && !grantedTransactions().emplace(transactionId).second) {
        GF_consoleLine("GF_CallbackGems: transaction " + std::string(transactionId) + " was granted already");
        return;
    }
    const int count = static_cast<int>(gems);
    PlayerData::getInstance().addGolds(count);
    if (listener()) listener()(count);
}
