/*
 * Checks the player record: hearts that return with time, golds and beans, settings, and how the
 * saved file is loaded and repaired. Tests spend through the store, move `now`, and call
 * getHearts, which works out the hearts due, stores them and sends the recovery event. Most then
 * reload and look again, so a value that was right only in memory fails. A new record has 5
 * hearts, 1500 beans and 50 golds, and the expected numbers are worked out from those.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "data/DataFixture.h"
#include "frame/Constants.h"

namespace {

class PlayerDataTest : public DataTest {
protected:
    PlayerData& player() { return PlayerData::getInstance(); }
    // As a new start: the store reads its file again and the clock forgets
    // what this run has read.
    void reload() {
        PlayerData::resetInstance();
        DataClock::setNow([this] { return now; });
    }
};

TEST_F(PlayerDataTest, NewPlayerStartsFromDefaultsWrittenAtOnce) {
    const PlayerData::Hearts h = player().getHearts();
    EXPECT_EQ(h.hearts, 5);
    EXPECT_EQ(h.secondsToNext, 0);
    EXPECT_EQ(player().getBeans(), 1500);
    EXPECT_EQ(player().getGolds(), 50);
    EXPECT_TRUE(player().isBgMusicOn());
    EXPECT_TRUE(player().isEffectMusicOn());
    const Value onDisk = readSave("pNormalLayer", "playInfo");
    ASSERT_TRUE(onDisk.isTable());
    // The record on disk is the default one with one field filled in: the time the store read when
    // it opened. That time is what lets a later start notice a clock set back.
    Value expected = PlayerData::defaultRecord();
    expected.set("clockSeen", now);
    EXPECT_EQ(onDisk, expected);
}

struct HeartsCase {
    int spent;
    long long elapsed;
    int hearts;
    int secondsToNext;
    int recoveryEvents;
};

void PrintTo(const HeartsCase& c, std::ostream* os) {
    *os << c.spent << " spent, " << c.elapsed << " s later";
}

class HeartsOverTime : public PlayerDataTest, public ::testing::WithParamInterface<HeartsCase> {};

TEST_P(HeartsOverTime, ComeBackOnePerPeriod) {
    const HeartsCase c = GetParam();
    // The row that spends 0 is refused and starts no countdown, so 5000 seconds later there is
    // nothing to recover and no event.
    player().subHearts(c.spent);
    now += c.elapsed;
    const PlayerData::Hearts h = player().getHearts();
    EXPECT_EQ(h.hearts, c.hearts);
    EXPECT_EQ(h.secondsToNext, c.secondsToNext);
    // One event goes out per read that brings hearts back, not one per heart: 5 spent and 1800
    // seconds later three return with a single event.
    EXPECT_EQ(analytics("recovery_heart"), c.recoveryEvents);
    // Regeneration is applied to the saved record too.
    reload();
    EXPECT_EQ(player().getHearts().hearts, c.hearts);
}

// A heart takes 600 seconds. With 2 spent and 700 passed, one is back (3 to 4) and 100 of the next
// period are gone, leaving 500. At an exact multiple such as 1800 the seconds left read 0, not
// 600. Recovery stops at 5 however long the wait.
INSTANTIATE_TEST_SUITE_P(Cases, HeartsOverTime,
                         ::testing::Values(HeartsCase{1, 0, 4, 0, 0}, HeartsCase{1, 1, 4, 599, 0},
                                           HeartsCase{1, 599, 4, 1, 0}, HeartsCase{1, 600, 5, 0, 1},
                                           HeartsCase{2, 700, 4, 500, 1}, HeartsCase{2, 1500, 5, 0, 1},
                                           HeartsCase{3, 1799, 4, 1, 1}, HeartsCase{3, 1800, 5, 0, 1},
                                           HeartsCase{5, 1800, 3, 0, 1}, HeartsCase{5, 1'000'000, 5, 0, 1},
                                           HeartsCase{0, 5000, 5, 0, 0}));

// One move of the wall clock, in seconds from the first; `spend` hearts are
// spent there, and `restart` reads the record afresh as a new start does.
struct ClockStep {
    // Measured from the test's start, not from the step before, so -3600 followed by 5 means an
    // hour back and then five seconds past the start.
    long long at;
    int spend = 0;
    bool restart = false;
};

struct ClockCase {
    const char* what;
    std::vector<ClockStep> steps;
    int hearts;
    int secondsToNext;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.what; }

class HeartsAndTheClock : public PlayerDataTest, public ::testing::WithParamInterface<ClockCase> {};

// Whatever the clock does, the hearts are those of the time that really
// passed since the countdown began.
TEST_P(HeartsAndTheClock, ASetBackClockCountsNoTime) {
    const ClockCase& c = GetParam();
    const long long start = now;
    for (const ClockStep& step : c.steps) {
        now = start + step.at;
        // The clock moves before the restart, so the store opens at the new time, and any spending
        // happens after it has loaded.
        if (step.restart) reload();
        if (step.spend > 0) player().subHearts(step.spend);
        // Reading at every step lets the store meet each clock value; otherwise a set-back time
        // might never be looked at.
        player().getHearts();
    }
    const PlayerData::Hearts h = player().getHearts();
    EXPECT_EQ(h.hearts, c.hearts);
    EXPECT_EQ(h.secondsToNext, c.secondsToNext);
    reload();
    EXPECT_EQ(player().getHearts().hearts, c.hearts) << "as saved";
}

// Time is counted from the latest moment known. In "back, then past the period" 650 seconds have
// passed, so one heart returns and 600 - 50 = 550 remain. In the last two cases the hearts are
// spent an hour early by the clock, yet the countdown begins at second 0, so second 5 shows 595.
// The very last restarts first, so that moment has to come from the saved record.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeartsAndTheClock,
    ::testing::Values(
        ClockCase{"forward", {{0, 2}, {700}}, 4, 500},
        ClockCase{"an hour back at the next start", {{0, 2}, {-3600, 0, true}}, 3, 600},
        ClockCase{"an hour back, then right again", {{0, 2}, {-3600, 0, true}, {5, 0, true}}, 3, 595},
        ClockCase{"back and forward while the game runs", {{0, 2}, {-3600}, {-3594}, {6}}, 3, 594},
        ClockCase{"back, then past the period", {{0, 2}, {-3600, 0, true}, {650, 0, true}}, 4, 550},
        ClockCase{"spent while the clock is back, then right again", {{0}, {-3600, 2}, {5}}, 3, 595},
        ClockCase{"spent at a start with the clock back, then right again", {{0}, {-3600, 2, true}, {5, 0, true}}, 3, 595}));

TEST_F(PlayerDataTest, SpendingTheLastHeartAndRefusingMore) {
    player().subHearts(4);
    // A refused spend returns the unchanged count, so the first 0 here is a success and the next
    // two are refusals.
    EXPECT_EQ(player().subHearts(1), 0);
    EXPECT_EQ(player().subHearts(1), 0);
    EXPECT_EQ(player().subHearts(0), 0);
    player().addHearts(1);
    // One heart is held and two are asked for: the whole request is refused, not partly met, and 1
    // stays.
    EXPECT_EQ(player().subHearts(2), 1);
    EXPECT_EQ(player().subHearts(-3), 1);
}

TEST_F(PlayerDataTest, RefundKeepsTheHeartClock) {
    player().subHearts(2);
    const long long stamp = player().getPlayerInfo()["timeStamp"].intOr(0);
    now += 100;
    EXPECT_EQ(player().addHearts(1), 4);
    EXPECT_EQ(player().getPlayerInfo()["timeStamp"].intOr(0), stamp);
    // The refunded heart leaves the countdown begun by the spend alone: 600 - 100 = 500. A
    // restarted one would show 600.
    EXPECT_EQ(player().getHearts().secondsToNext, 500);
}

struct BuyCase {
    int heartsLeft;
    long long golds;
    int result;
    long long goldsAfter;
    int heartsAfter;
};

void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.heartsLeft << " hearts, " << c.golds << " golds"; }

class BuyHearts : public PlayerDataTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyHearts, PaysTwelveGoldsForAFullRefill) {
    const BuyCase c = GetParam();
    player().subHearts(5 - c.heartsLeft);
    // Sets up the case from the 50 golds of a new player. For the case with 50 this subtracts 0,
    // which the store accepts.
    ASSERT_TRUE(player().subGolds(50 - c.golds));
    // Forgets the calls made so far, so the count below covers the purchase alone.
    ShareKitManger::getInstance().clearRecordedCalls();
    EXPECT_EQ(player().buyHearts(), c.result);
    EXPECT_EQ(player().getGolds(), c.goldsAfter);
    EXPECT_EQ(player().getHearts().hearts, c.heartsAfter);
    EXPECT_EQ(analytics("recovery_heart"), c.result == 1 ? 1 : 0);
    // Full hearts leave no countdown running. The fallback of -1 makes a missing stamp fail here
    // instead of passing as 0.
    if (c.heartsAfter == 5) {
        EXPECT_EQ(player().getPlayerInfo()["timeStamp"].intOr(-1), 0);
    }
}

// 20 - 12 = 8 golds, and exactly 12 is enough, leaving 0. With 11 the result is 0 and nothing
// moves; with full hearts it is BUY_EXCEPTION and the golds stay as well.
INSTANTIATE_TEST_SUITE_P(Cases, BuyHearts,
                         ::testing::Values(BuyCase{2, 20, 1, 8, 5}, BuyCase{5, 50, Constants::BUY_EXCEPTION, 50, 5},
                                           BuyCase{2, 11, 0, 11, 2}, BuyCase{0, 12, 1, 0, 5}));

TEST_F(PlayerDataTest, CurrenciesRefuseOverspendingAndNegativeAmounts) {
    // 1501 and 51 are each one more than is held, while spending exactly 1500 below is allowed, so
    // the limit is the balance itself.
    EXPECT_FALSE(player().subBeans(1501));
    EXPECT_FALSE(player().subGolds(51));
    EXPECT_FALSE(player().addBeans(-10));
    EXPECT_FALSE(player().subGolds(-10));
    EXPECT_EQ(player().getBeans(), 1500);
    EXPECT_EQ(player().getGolds(), 50);
    EXPECT_TRUE(player().subBeans(1500));
    EXPECT_TRUE(player().addGolds(7));
    reload();
    EXPECT_EQ(player().getBeans(), 0);
    EXPECT_EQ(player().getGolds(), 57);
}

TEST_F(PlayerDataTest, SettingsFlippedInTheLiveRecordAreSaved) {
    // getPlayerInfo hands out the live record, so this changes the store's own table. It reaches
    // the disk only with the saveChange that follows.
    player().getPlayerInfo()["SettingInfo"].set("settingBgMusic", false);
    player().saveChange();
    reload();
    EXPECT_FALSE(player().isBgMusicOn());
    EXPECT_TRUE(player().isEffectMusicOn());
}

TEST_F(PlayerDataTest, DamagedFileIsKeptAsideBeforeDefaultsAreWritten) {
    for (const std::string& bytes : {std::string(), std::string("\x01\x02garbage bytes\xff", 16)}) {
        writeRaw("pNormalLayer", bytes);
        reload();
        EXPECT_EQ(player().getGolds(), 50);
        EXPECT_TRUE(consoleMentions(".bad"));
        EXPECT_TRUE(saved("pNormalLayer"));
    }
    // The two damaged files stand apart under free names.
    EXPECT_EQ(readRaw(savePath("pNormalLayer") + ".bad"), "");
    EXPECT_EQ(readRaw(savePath("pNormalLayer") + ".bad2"), std::string("\x01\x02garbage bytes\xff", 16));
}

TEST_F(PlayerDataTest, FieldsOfTheWrongKindFallBackAndHeartsStayInRange) {
    Value rec = PlayerData::defaultRecord();
    // Each field is judged alone: 9 hearts are cut to 5, text in place of golds gives the default
    // 50, text in place of the settings table leaves the music on, and the valid 321 beans are
    // kept.
    rec.set("playerHeart", 9);
    rec.set("playerGolds", "many");
    rec.set("playerBeans", 321);
    rec.set("SettingInfo", "loud");
    rec.set("laterField", 7);
    ASSERT_TRUE(GF_saveTableToFile(rec, "playInfo", savePath("pNormalLayer")));
    reload();
    EXPECT_EQ(player().getHearts().hearts, 5);
    EXPECT_EQ(player().getGolds(), 50);
    EXPECT_EQ(player().getBeans(), 321);
    EXPECT_TRUE(player().isBgMusicOn());
    // Any change makes the store write its record again, which shows that a field it does not know
    // is carried through and not dropped.
    player().addBeans(1);
    EXPECT_EQ(readSave("pNormalLayer", "playInfo")["laterField"].intOr(0), 7);
}

}  // namespace
