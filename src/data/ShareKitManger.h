#pragma once
// The app's native bridge to the platform's store, analytics, promotion
// pushes and play statistics. The game calls it and never uses a result.
//
// All calls go to one backend. The desktop build has no platform store: its
// backend (DesktopShareKit) writes each call to the console and completes a
// gem purchase on the next frame. A platform build puts its own backend in.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scheduler;
}

class ShareKitBackend {
public:
    virtual ~ShareKitBackend() = default;
    virtual void requestProduct() = 0;
    virtual void payForProIdentifier(std::string_view productId) = 0;
    virtual void AnalysisUMData(std::string_view eventName) = 0;
    virtual void requestPushApplication(int stageId, int place) = 0;
    virtual void requestStatistics(int kind, double a, double b) = 0;
};

// One call as tests see it: the operation's name and its arguments as text.
struct BridgeCall {
    std::string operation;
    std::vector<std::string> args;
    friend bool operator==(const BridgeCall&, const BridgeCall&) = default;
};

class ShareKitManger {
public:
    static ShareKitManger& getInstance();

    void requestProduct();
    void payForProIdentifier(std::string_view productId);
    void AnalysisUMData(std::string_view eventName);
    void requestPushApplication(int stageId, int place);
    void requestStatistics(int kind, double a, double b);

    // Replaces the backend; nullptr puts the desktop stand-in back.
    void setBackend(std::unique_ptr<ShareKitBackend> backend);
    ShareKitBackend& backend() { return *backend_; }

    // Every call is also kept here while recording is on (tests).
    void setRecording(bool on);
    const std::vector<BridgeCall>& recordedCalls() const { return recorded_; }
    void clearRecordedCalls() { recorded_.clear(); }
    // The recorded calls of one operation.
    std::vector<BridgeCall> recordedCalls(std::string_view operation) const;

private:
    ShareKitManger();
    void record(std::string operation, std::vector<std::string> args);

    std::unique_ptr<ShareKitBackend> backend_;
    bool recording_ = false;
    std::vector<BridgeCall> recorded_;
};

// The gems of a store product id, or nothing for an id that is no gem pack.
std::optional<int> gemsForProductId(std::string_view productId);

// Desktop stand-in. A gem purchase completes on the next frame: a 0-delay
// one-shot on the scheduler set here, else on the running director's.
class DesktopShareKit : public ShareKitBackend {
public:
    DesktopShareKit();
    // nullptr: the running director's scheduler.
    static void setScheduler(engine::Scheduler* scheduler);

    void requestProduct() override;
    void payForProIdentifier(std::string_view productId) override;
    void AnalysisUMData(std::string_view eventName) override;
    void requestPushApplication(int stageId, int place) override;
    void requestStatistics(int kind, double a, double b) override;

private:
    std::string run_;  // this run's part of the transaction ids
    long long purchases_ = 0;
};

// The console line of the bridge: the NetLog prefix and the message.
void NetLogLine(std::string_view message);
