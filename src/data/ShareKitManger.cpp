/*
 * Forwards the game's bridge calls to one replaceable backend and supplies the desktop backend,
 * which logs them and simulates gem purchases. A call first goes through record, which keeps it
 * only while recording is on, and then to the backend. On desktop a purchase looks up the gem
 * count, finds a scheduler and hands GF_CallbackGems to it, so the gems arrive after the purchase
 * call has returned. The scheduler pointer is shared by the whole file, while the purchase counter
 * and run id belong to one DesktopShareKit object.
 */
#include "data/ShareKitManger.h"

#include <array>
#include <random>
#include <utility>

#include "data/GemsCallback.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/scheduler.h"
#include "frame/Common.h"
#include "frame/Constants.h"

namespace {

// Not owned here: whoever sets it must put nullptr back before the scheduler is destroyed.
engine::Scheduler* g_scheduler = nullptr;

// The scheduler set for the bridge, else the running director's.
engine::Scheduler* completionScheduler() {
    if (g_scheduler) return g_scheduler;
    if (engine::Director* director = engine::Director::peekInstance()) return &director->getScheduler();
    return nullptr;
}

// Gives 3.0 as "3" and 2.5 as "2.500000", the six decimals of std::to_string.
std::string number(double v) {
    std::string s = std::to_string(v);
    // Whole numbers read better without the fraction.
    if (v == static_cast<double>(static_cast<long long>(v))) s = std::to_string(static_cast<long long>(v));
    return s;
}

}  // namespace

// The message goes in as an argument, so a percent sign in it is not read as a format.
void NetLogLine(std::string_view message) { NetLog("%s", std::string(message)); }

// Compares whole ids, case included; the caller must handle nullopt, which means that nothing may
// be granted.
std::optional<int> gemsForProductId(std::string_view productId) {
    using namespace Constants;
    const std::array<std::pair<std::string_view, int>, 5> packs = {{
        {DiamondLevel1, PurchaseDiamondLevel1.diamond},
        {DiamondLevel2, PurchaseDiamondLevel2.diamond},
        {DiamondLevel3, PurchaseDiamondLevel3.diamond},
        {DiamondLevel4, PurchaseDiamondLevel4.diamond},
        {DiamondLevel5, PurchaseDiamondLevel5.diamond},
    }};
    for (const auto& [id, gems] : packs)
        if (id == productId) return gems;
    return std::nullopt;
}

ShareKitManger& ShareKitManger::getInstance() {
    static ShareKitManger instance;
    return instance;
}

// GF_markGameThread runs on whichever thread makes the first getInstance call.
ShareKitManger::ShareKitManger() : backend_(std::make_unique<DesktopShareKit>()) { GF_markGameThread(); }

// backend_ is never left null, so the forwarding methods use it unchecked. The old backend is
// destroyed here, and references taken from backend() die with it.
void ShareKitManger::setBackend(std::unique_ptr<ShareKitBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<DesktopShareKit>();
}

void ShareKitManger::setRecording(bool on) {
    recording_ = on;
    if (!on) recorded_.clear();
}

std::vector<BridgeCall> ShareKitManger::recordedCalls(std::string_view operation) const {
    std::vector<BridgeCall> out;
    for (const BridgeCall& c : recorded_)
        if (c.operation == operation) out.push_back(c);
    return out;
}

// Called before the backend, so the list keeps the order of the calls even when a backend calls
// the bridge again.
void ShareKitManger::record(std::string operation, std::vector<std::string> args) {
    if (recording_) recorded_.push_back({std::move(operation), std::move(args)});
}

void ShareKitManger::requestProduct() {
    record("requestProduct", {});
    backend_->requestProduct();
}

void ShareKitManger::payForProIdentifier(std::string_view productId) {
    record("payForProIdentifier", {std::string(productId)});
    backend_->payForProIdentifier(productId);
}

void ShareKitManger::AnalysisUMData(std::string_view eventName) {
    record("AnalysisUMData", {std::string(eventName)});
    backend_->AnalysisUMData(eventName);
}

void ShareKitManger::requestPushApplication(int stageId, int place) {
    record("requestPushApplication", {std::to_string(stageId), std::to_string(place)});
    backend_->requestPushApplication(stageId, place);
}

void ShareKitManger::requestStatistics(int kind, double a, double b) {
    record("requestStatistics", {std::to_string(kind), number(a), number(b)});
    backend_->requestStatistics(kind, a, b);
}

// Granted ids are saved: an id must not come again in a later run.
DesktopShareKit::DesktopShareKit()
    : run_(std::to_string(engine::platform().wallClockSeconds()) + "-" + std::to_string(std::random_device{}())) {}

void DesktopShareKit::setScheduler(engine::Scheduler* scheduler) { g_scheduler = scheduler; }

void DesktopShareKit::requestProduct() { NetLogLine("requestProduct: desktop store lists the five gem packs"); }

void DesktopShareKit::payForProIdentifier(std::string_view productId) {
    const std::optional<int> gems = gemsForProductId(productId);
    if (!gems) {
        NetLogLine("payForProIdentifier " + std::string(productId) + ": no such product, nothing bought");
        return;
    }
    // Looked up before the counter moves, so a purchase that cannot be completed uses up no
    // transaction number.
    engine::Scheduler* scheduler = completionScheduler();
    if (!scheduler) {
        NetLogLine("payForProIdentifier " + std::string(productId) + ": no scheduler, purchase not completed");
        return;
    }
    NetLogLine("payForProIdentifier " + std::string(productId) + ": simulated purchase of " +
               std::to_string(*gems) + " gems");
    const int bought = *gems;
    // Run id plus counter: the first purchase of a run ends in "-1", the second in "-2", and the
    // wall clock and random number in run_ keep two runs apart.
    const std::string transaction = "desktop-" + run_ + "-" + std::to_string(++purchases_);
    // The lambda holds copies and not this object, so the purchase still completes if the backend
    // is replaced before it runs.
    scheduler->scheduleOnce([bought, transaction] { GF_CallbackGems(bought, transaction); }, 0.0f);
}

void DesktopShareKit::AnalysisUMData(std::string_view eventName) {
    NetLogLine("AnalysisUMData " + std::string(eventName));
}

void DesktopShareKit::requestPushApplication(int stageId, int place) {
    NetLogLine("requestPushApplication stage " + std::to_string(stageId) + " place " + std::to_string(place));
}

void DesktopShareKit::requestStatistics(int kind, double a, double b) {
    NetLogLine("requestStatistics " + std::to_string(kind) + " " + number(a) + " " + number(b));
}
