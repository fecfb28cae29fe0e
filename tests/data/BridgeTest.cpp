#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <thread>

#include "data/DataFixture.h"
#include "data/GemsCallback.h"
#include "engine/director.h"
#include "engine/scheduler.h"

namespace {

class BridgeTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        DesktopShareKit::setScheduler(&scheduler);
        GF_markGameThread();
    }
    void TearDown() override {
        DesktopShareKit::setScheduler(nullptr);
        GF_setGemsListener({});
        DataTest::TearDown();
    }
    ShareKitManger& bridge() { return ShareKitManger::getInstance(); }
    engine::Scheduler scheduler;
};

struct PackCase {
    const char* productId;
    int gems;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.productId; }

class GemPurchase : public BridgeTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(GemPurchase, CompletesOnTheNextFrameWithThePacksGems) {
    const PackCase c = GetParam();
    const long long golds = PlayerData::getInstance().getGolds();
    int heard = 0;
    GF_setGemsListener([&](int gems) { heard = gems; });
    bridge().payForProIdentifier(c.productId);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds) << "the purchase returns at once";
    scheduler.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + c.gems);
    EXPECT_EQ(heard, c.gems);
    scheduler.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + c.gems) << "completes once";
    EXPECT_TRUE(consoleMentions("NetLog"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GemPurchase,
                         ::testing::Values(PackCase{"money25000", 10}, PackCase{"money100000", 52},
                                           PackCase{"money275000", 105}, PackCase{"money50000", 556},
                                           PackCase{"money600000", 1257}));

TEST_F(BridgeTest, WithoutASchedulerOfItsOwnThePurchaseRunsOnTheDirectors) {
    DesktopShareKit::setScheduler(nullptr);
    const long long golds = PlayerData::getInstance().getGolds();
    engine::Scheduler& frames = engine::Director::getInstance().getScheduler();
    bridge().payForProIdentifier("money100000");
    frames.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 52);
    engine::Director::reset();
}

TEST_F(BridgeTest, UnknownProductCompletesNothing) {
    const long long golds = PlayerData::getInstance().getGolds();
    for (const char* id : {"money1", "", "MONEY25000", "money25000 "}) bridge().payForProIdentifier(id);
    scheduler.update(0.016f);
    scheduler.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds);
    EXPECT_EQ(scheduler.getEntryCount(), 0u);
}

TEST_F(BridgeTest, GemsCallbackTakesOnlyWholeNumbersUpToTheLargestPack) {
    const long long golds = PlayerData::getInstance().getGolds();
    int calls = 0;
    GF_setGemsListener([&](int) { ++calls; });
    for (double bad : {0.0, -10.0, 2.5, std::nan(""), std::numeric_limits<double>::infinity(), 1e12, 1258.0})
        GF_CallbackGems(bad);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds);
    EXPECT_EQ(calls, 0);
    GF_CallbackGems(3);
    GF_CallbackGems(1257);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 1260);
    EXPECT_EQ(calls, 2);
}

TEST_F(BridgeTest, ATransactionReportedTwiceIsGrantedOnce) {
    const long long golds = PlayerData::getInstance().getGolds();
    int calls = 0;
    GF_setGemsListener([&](int) { ++calls; });
    GF_CallbackGems(52, "tx-twice-1");
    GF_CallbackGems(52, "tx-twice-1");
    GF_CallbackGems(52, "tx-twice-2");
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 104);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(consoleMentions("granted already"));
    // Two purchases of the same pack on the stand-in are two transactions.
    bridge().payForProIdentifier("money25000");
    bridge().payForProIdentifier("money25000");
    scheduler.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 124);
}

TEST_F(BridgeTest, GemsCallbackOffTheGameThreadIsRefused) {
    PlayerData::getInstance();
    const long long golds = PlayerData::getInstance().getGolds();
    std::thread other([] { GF_CallbackGems(10); });
    other.join();
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds);
    EXPECT_TRUE(consoleMentions("off the game thread"));
}

TEST_F(BridgeTest, EveryCallIsRecordedAndLogged) {
    bridge().requestProduct();
    bridge().AnalysisUMData("start_stage12");
    bridge().requestPushApplication(7, 3);
    bridge().requestStatistics(2, 110, 0);
    const std::vector<BridgeCall> expected = {{"requestProduct", {}},
                                              {"AnalysisUMData", {"start_stage12"}},
                                              {"requestPushApplication", {"7", "3"}},
                                              {"requestStatistics", {"2", "110", "0"}}};
    EXPECT_EQ(bridge().recordedCalls(), expected);
    EXPECT_TRUE(consoleMentions("NetLog"));
    EXPECT_TRUE(consoleMentions("start_stage12"));
    EXPECT_TRUE(consoleMentions("stage 7 place 3"));
}

// A platform build puts its own store behind the same calls.
class CountingBackend : public ShareKitBackend {
public:
    int* calls;
    explicit CountingBackend(int* c) : calls(c) {}
    void requestProduct() override { ++*calls; }
    void payForProIdentifier(std::string_view) override { ++*calls; }
    void AnalysisUMData(std::string_view) override { ++*calls; }
    void requestPushApplication(int, int) override { ++*calls; }
    void requestStatistics(int, double, double) override { ++*calls; }
};

TEST_F(BridgeTest, BackendCanBeReplaced) {
    int calls = 0;
    bridge().setBackend(std::make_unique<CountingBackend>(&calls));
    bridge().payForProIdentifier("money25000");
    bridge().AnalysisUMData("retry_stage");
    scheduler.update(0.016f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scheduler.getEntryCount(), 0u);
    bridge().setBackend(nullptr);
}

TEST_F(BridgeTest, HeartsAddedSendTheRecoveryEvent) {
    PlayerData& p = PlayerData::getInstance();
    p.subHearts(3);
    p.addHearts(1);
    p.addHearts(0);
    EXPECT_EQ(analytics("recovery_heart"), 1);
}

}  // namespace
