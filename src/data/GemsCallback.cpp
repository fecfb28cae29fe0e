#include "data/GemsCallback.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "data/PlayerData.h"
#include "frame/Console.h"

namespace {

GemsListener& listener() {
    static GemsListener fn;
    return fn;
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

void GF_CallbackGems(double gems) {
    if (!GF_onGameThread()) {
        GF_consoleLine("GF_CallbackGems called off the game thread; refused");
        return;
    }
    if (!std::isfinite(gems) || gems <= 0 || gems != std::floor(gems) ||
        gems > static_cast<double>(std::numeric_limits<int>::max())) {
        GF_consoleLine("GF_CallbackGems: " + std::to_string(gems) + " is not a positive whole number of gems; refused");
        return;
    }
    const int count = static_cast<int>(gems);
    PlayerData::getInstance().addGolds(count);
    if (listener()) listener()(count);
}
