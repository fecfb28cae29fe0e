#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "data/DataFixture.h"
#include "data/GemsCallback.h"
#include "engine/director.h"
#include "engine/scheduler.h"

namespace {

class BridgeTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The kit gets a pointer to a member of this fixture, so the loan must end in TearDown,
        // before the member is destroyed.
        DesktopShareKit::setScheduler(&scheduler);
        // Makes the test's own thread the game thread: callbacks made here are granted at once,
        // while those from another thread wait for GF_grantCarriedGems.
        GF_markGameThread();
    }
    void TearDown() override {
        DesktopShareKit::setScheduler(nullptr);
        // The listeners capture locals of a test body by reference. Those are gone by now, so a
        // listener left in place would write to dead variables in a later test.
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
    // A second frame would grant the gems again if the queued entry repeated or stayed in the
    // scheduler.
    scheduler.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + c.gems) << "completes once";
    EXPECT_TRUE(consoleMentions("NetLog"));
}

// The number in an id does not give the gems: money50000 brings 556 while money275000 brings 105,
// so each pair has to be listed.
INSTANTIATE_TEST_SUITE_P(Cases, GemPurchase,
                         ::testing::Values(PackCase{"money25000", 10}, PackCase{"money100000", 52},
                                           PackCase{"money275000", 105}, PackCase{"money50000", 556},
                                           PackCase{"money600000", 1257}));

TEST_F(BridgeTest, WithoutASchedulerOfItsOwnThePurchaseRunsOnTheDirectors) {
    // Takes back the scheduler SetUp lent. With none set, the purchase is queued on the director's
    // scheduler, so that is the one to update below.
    DesktopShareKit::setScheduler(nullptr);
    const long long golds = PlayerData::getInstance().getGolds();
    engine::Scheduler& frames = engine::Director::getInstance().getScheduler();
    bridge().payForProIdentifier("money100000");
    frames.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 52);
    // The director is shared too, so it is reset once its scheduler has been used here.
    engine::Director::reset();
}

TEST_F(BridgeTest, UnknownProductCompletesNothing) {
    const long long golds = PlayerData::getInstance().getGolds();
    // Ids match as a whole and by exact case: a shortened id, an empty one, capitals and a
    // trailing space all miss.
    for (const char* id : {"money1", "", "MONEY25000", "money25000 "}) bridge().payForProIdentifier(id);
    scheduler.update(0.016f);
    scheduler.update(0.016f);
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds);
    // An unknown id must not even queue an entry; an unchanged balance alone would not show that.
    EXPECT_EQ(scheduler.getEntryCount(), 0u);
}

// The store reports what was paid: only an amount that is no positive whole
// number (or one the record cannot count) is refused.
TEST_F(BridgeTest, GemsCallbackRefusesOnlyAmountsThatAreNoPositiveWholeNumber) {
    struct Case {
        double gems;
        bool granted;
        const char* said;  // what the console says, when anything
    };
    // The edges lie close together: 1257 is the largest pack and passes silently, while 1258 is
    // granted with a console line. 1e12 is a positive whole number but too large for the record,
    // so it is refused with a message of its own.
    const Case cases[] = {
        {0.0, false, "refused"},
        {-10.0, false, "refused"},
        {2.5, false, "refused"},
        {std::nan(""), false, "refused"},
        {std::numeric_limits<double>::infinity(), false, "refused"},
        {1e12, false, "more than the player record can count"},
        {3, true, nullptr},
        {1257, true, nullptr},
        {1258, true, "more than the largest pack"},
        {50000, true, "granted as the store reported it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        // Without this, a "refused" line from an earlier case would satisfy a later one, and the
        // silent cases could not expect an empty console.
        console.clear();
        const long long golds = PlayerData::getInstance().getGolds();
        int heard = 0;
        GF_setGemsListener([&](int gems) { heard = gems; });
        GF_CallbackGems(c.gems);
        // The cast runs only for granted amounts. Converting NaN, infinity or an oversized double
        // to an integer is undefined behaviour, so the refused cases must take the other branch.
        EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + (c.granted ? static_cast<long long>(c.gems) : 0));
        EXPECT_EQ(heard, c.granted ? static_cast<int>(c.gems) : 0);
        if (c.said) {
            EXPECT_TRUE(consoleMentions(c.said));
        } else {
            EXPECT_TRUE(console.empty());
        }
    }
}

// The ids granted are saved with the gems, in the one write: a purchase the
// store reports again after a restart is granted once.
TEST_F(BridgeTest, ATransactionReportedAgainIsGrantedOnceEvenAfterARestart) {
    const long long golds = PlayerData::getInstance().getGolds();
    int calls = 0;
    GF_setGemsListener([&](int) { ++calls; });
    GF_CallbackGems(52, "tx-twice-1");
    GF_CallbackGems(52, "tx-twice-1");
    GF_CallbackGems(52, "tx-twice-2");
    // The middle call repeats an id and adds nothing: 52 + 52 = 104, with two listener calls for
    // three reports.
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 104);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(consoleMentions("granted already"));

    // Drops the live record so the next call has to find the id in the saved one. The console is
    // cleared as well, since it already holds a "granted already" line from above.
    PlayerData::resetInstance();
    console.clear();
    GF_CallbackGems(52, "tx-twice-2");
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 104);
    EXPECT_TRUE(consoleMentions("tx-twice-2 was granted already"));
    EXPECT_EQ(calls, 2);

    // Two purchases of the same pack on the stand-in are two transactions,
    // and a later run's ids are new ones.
    bridge().payForProIdentifier("money25000");
    bridge().payForProIdentifier("money25000");
    scheduler.update(0.016f);
    // 104 from the callbacks plus 10 for each of the two packs makes 124.
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 124);
}

TEST_F(BridgeTest, OnlyTheNewestTransactionIdsAreKept) {
    const std::size_t kept = PlayerData::kKeptTransactions;
    {
        SaveSlot::ActionUnit oneSave;  // a sync per purchase would only slow the test
        // Three ids more than fit are granted, so tx-1 to tx-3 drop out and tx-4 becomes the
        // oldest one kept.
        for (std::size_t i = 1; i <= kept + 3; ++i) GF_CallbackGems(1, "tx-" + std::to_string(i));
    }
    PlayerData::resetInstance();
    PlayerData& player = PlayerData::getInstance();
    EXPECT_EQ(player.getPlayerInfo()["grantedTransactions"].tableRef().length(), kept);
    EXPECT_FALSE(player.wasTransactionGranted("tx-3"));
    EXPECT_TRUE(player.wasTransactionGranted("tx-4"));
    EXPECT_TRUE(player.wasTransactionGranted("tx-" + std::to_string(kept + 3)));
}

// A store that reports on a thread of its own never loses the purchase: it
// is granted on the game thread, where the listener then runs.
TEST_F(BridgeTest, GemsCallbackOffTheGameThreadIsGrantedOnTheGameThread) {
    const long long golds = PlayerData::getInstance().getGolds();
    std::vector<std::thread::id> heardOn;
    GF_setGemsListener([&](int) { heardOn.push_back(std::this_thread::get_id()); });
    // The thread reports one good purchase, the same one again and a bad amount, so the later
    // carry has to handle a grant, a repeat and a refusal.
    std::thread other([] {
        GF_CallbackGems(10, "tx-other-thread");
        GF_CallbackGems(10, "tx-other-thread");
        GF_CallbackGems(-1);
    });
    // Joining first means all three reports have been made before the balance is checked.
    other.join();
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds) << "not granted on the store's thread";
    GF_grantCarriedGems();
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 10);
    EXPECT_EQ(heardOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(consoleMentions("granted already"));
    EXPECT_TRUE(consoleMentions("refused"));
    // The first carry must have emptied the queue; a second one finds nothing to grant.
    GF_grantCarriedGems();
    EXPECT_EQ(PlayerData::getInstance().getGolds(), golds + 10);
}

TEST_F(BridgeTest, EveryCallIsRecordedAndLogged) {
    bridge().requestProduct();
    bridge().AnalysisUMData("start_stage12");
    bridge().requestPushApplication(7, 3);
    bridge().requestStatistics(2, 110, 0);
    // Arguments are recorded as text, and the doubles 110 and 0 come out without decimals.
    // Comparing the whole list also checks the order and that no extra call was recorded.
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
    // Points at a counter in the test, because the bridge takes ownership of the backend and the
    // test keeps no handle on it.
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
    // The bridge outlives this test, so the backend is taken out before the counter it points at
    // goes out of scope.
    bridge().setBackend(nullptr);
}

TEST_F(BridgeTest, HeartsAddedSendTheRecoveryEvent) {
    PlayerData& p = PlayerData::getInstance();
    // Five hearts become two. Spending sends no event, adding one sends the single event counted
    // below, and adding zero sends none.
    p.subHearts(3);
    p.addHearts(1);
    p.addHearts(0);
    EXPECT_EQ(analytics("recovery_heart"), 1);
}

}  // namespace
