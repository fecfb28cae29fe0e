/*
 * Checks the inventory of props: counts that are spent, bought or refilled by the clock, and the
 * saved table they are loaded from. Tests change a prop through its ItemsBase or through buy, move
 * `now`, and read the count again, since reading is what applies a due refill. The fixture builds
 * the inventory on first use, so a test can plant a save file beforehand, and reload drops it so
 * that the next use reads the file again. Golds and beans come from the shared player record,
 * which starts at 50 and 1500.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "data/DataFixture.h"
#include "data/ItemsManager.h"

namespace {

class ItemsTest : public DataTest {
protected:
    ItemsManager& items() {
        if (!items_) items_ = std::make_unique<ItemsManager>();
        return *items_;
    }
    // Nothing is read here; the file is loaded at the next items() call. Tests look their props up
    // again afterwards instead of using earlier references.
    void reload() { items_.reset(); }
    PlayerData& player() { return PlayerData::getInstance(); }

private:
    std::unique_ptr<ItemsManager> items_;
};

TEST_F(ItemsTest, FactoryTableIsWrittenOnTheFirstRun) {
    // Building the inventory is enough to write the file; no change has to be made first.
    items();
    const Value onDisk = readSave("ItemsData", "itemsData");
    EXPECT_EQ(onDisk, ItemsManager::factoryTable());
    struct Row {
        int type, count, price, maxCount, recoverTime;
    };
    // Each row is type, count, price in golds, maximum and refill time in seconds: 21600 is six
    // hours and 43200 is twelve.
    for (const Row& r : {Row{101, 3, 12, 3, 21600}, Row{102, 1, 14, 1, 43200}, Row{201, 0, 6, 1, 43200},
                         Row{202, 0, 10, 1, 43200}, Row{203, 1, 12, 1, 43200}, Row{204, 1, 15, 1, 43200},
                         Row{205, 1, 19, 1, 43200}, Row{206, 1, 17, 1, 43200}}) {
        ItemsBase& item = items().getItemByType(r.type);
        EXPECT_EQ(item.getCount().count, r.count) << r.type;
        EXPECT_EQ(item.getPrice(), r.price) << r.type;
        EXPECT_EQ(item.getMaxCount(), r.maxCount) << r.type;
        EXPECT_EQ(item.getRecoverTime(), r.recoverTime) << r.type;
    }
    // The shovel has a bean price of its own, 250. Type 205 has none, so asking for it gives the
    // gold price 19, though buy still refuses beans for it.
    EXPECT_EQ(items().getItemByType(101).getPrice("CoinCurrency"), 250);
    EXPECT_EQ(items().getItemByType(205).getPrice("CoinCurrency"), 19);
}

TEST_F(ItemsTest, ShovelSpentRefillsAfterItsTimeAndCanBeBought) {
    ItemsBase& shovel = items().getItemByType(101);
    // subCount returns what is left, so three single spends give 2, 1 and 0.
    EXPECT_EQ(shovel.subCount(1), 2);
    EXPECT_EQ(shovel.subCount(1), 1);
    EXPECT_EQ(shovel.subCount(1), 0);
    EXPECT_EQ(shovel.getTS(), now);
    now += 100;
    EXPECT_EQ(shovel.getCount().count, 0);
    EXPECT_EQ(shovel.getCount().secondsLeft, 21600 - 100);
    // 100 + 21500 is exactly 21600, so the refill is due at the full period and not a second after
    // it.
    now += 21500;
    const ItemsBase::Count refilled = shovel.getCount();
    // One shovel comes back, not three. The stamp then returns to 0, so no further countdown runs
    // although two more would fit.
    EXPECT_EQ(refilled.count, 1);
    EXPECT_EQ(refilled.secondsLeft, 0);
    EXPECT_EQ(shovel.getTS(), 0);
    // Saved: a new inventory sees the refill.
    reload();
    EXPECT_EQ(items().getItemByType(101).getCount().count, 1);
}

struct PurchaseCase {
    const char* currency;
    long long goldsAfter;
    long long beansAfter;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.currency; }

class ShovelPurchase : public ItemsTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShovelPurchase, FillsToThreeForGoldsOrBeans) {
    const PurchaseCase c = GetParam();
    ItemsBase& shovel = items().getItemByType(101);
    // All three have to go first, because buy refuses while even one is held. A purchase then
    // fills up to the maximum and stops the countdown.
    shovel.subCount(3);
    EXPECT_TRUE(items().buy(101, c.currency));
    EXPECT_EQ(shovel.getCount().count, 3);
    EXPECT_EQ(shovel.getTS(), 0);
    EXPECT_EQ(player().getGolds(), c.goldsAfter);
    EXPECT_EQ(player().getBeans(), c.beansAfter);
    // While one is held nothing more is sold.
    EXPECT_FALSE(items().buy(101, c.currency));
    EXPECT_EQ(player().getGolds(), c.goldsAfter);
}

// Only the chosen currency moves: 50 - 12 = 38 golds with the beans untouched, or 1500 - 250 =
// 1250 beans with the golds untouched.
INSTANTIATE_TEST_SUITE_P(Cases, ShovelPurchase,
                         ::testing::Values(PurchaseCase{"GoldCurrency", 38, 1500},
                                           PurchaseCase{"CoinCurrency", 50, 1250}));

TEST_F(ItemsTest, FiveMoreMovesNeverRefills) {
    ItemsBase& moves = items().getItemByType(201);
    // An empty result means the spend was refused; a successful spend of the last one returns 0,
    // as further down.
    EXPECT_FALSE(moves.subCount(1).has_value());
    // More than 23 periods of 43200 seconds pass, so a prop that could refill would have done so.
    now += 1'000'000;
    EXPECT_EQ(moves.getCount().count, 0);
    EXPECT_EQ(moves.getCount().secondsLeft, 0);
    EXPECT_TRUE(items().buy(201, "GoldCurrency"));
    EXPECT_EQ(player().getGolds(), 44);
    EXPECT_EQ(moves.subCount(1), 0);
    // Spending the last one starts no countdown for this type, so the stamp stays at 0.
    EXPECT_EQ(moves.getTS(), 0);
    now += 1'000'000;
    EXPECT_EQ(moves.getCount().count, 0);
}

TEST_F(ItemsTest, RefusedChangesLeaveEverythingAsItWas) {
    ItemsBase& cart = items().getItemByType(203);
    // The cart holds one of one, so each line breaks a different rule: adding past the maximum,
    // taking more than is held, taking zero, adding a negative amount, and buying while one is
    // held.
    EXPECT_FALSE(cart.addCount(1).has_value());
    EXPECT_FALSE(cart.subCount(2).has_value());
    EXPECT_FALSE(cart.subCount(0).has_value());
    EXPECT_FALSE(cart.addCount(-1).has_value());
    EXPECT_FALSE(items().buy(203, "GoldCurrency"));
    // The wand has no bean price: it is not sold for beans.
    ItemsBase& wand = items().getItemByType(205);
    wand.subCount(1);
    EXPECT_FALSE(items().buy(205, "CoinCurrency"));
    EXPECT_EQ(player().getBeans(), 1500);
    // Golds short.
    ASSERT_TRUE(player().subGolds(40));
    // 50 - 40 leaves 10 golds, short of the wand's 19. The refusal takes nothing and adds nothing.
    EXPECT_FALSE(items().buy(205, "GoldCurrency"));
    EXPECT_EQ(player().getGolds(), 10);
    EXPECT_EQ(wand.getCount().count, 0);
}

TEST_F(ItemsTest, AReadThatChangesNothingWritesNothing) {
    items();
    // With the file gone, any write would show up as a new one. Even an explicit saveChange must
    // leave it missing until a count really changes.
    removeSave("ItemsData");
    items().getItemByType(101).getCount();
    items().getItemByType(201).getCount();
    items().saveChange();
    EXPECT_FALSE(saved("ItemsData"));
    items().getItemByType(101).subCount(1);
    EXPECT_TRUE(saved("ItemsData"));
}

TEST_F(ItemsTest, ASetBackClockCountsNoRefillTime) {
    const long long spentAt = now;
    items().getItemByType(203).subCount(1);
    // A start with the clock far back: the refill stands still and its start stays.
    now = spentAt - 50'000;
    reload();
    const ItemsBase::Count back = items().getItemByType(203).getCount();
    EXPECT_EQ(back.count, 0);
    // The time since the spend is negative and counts as none, so the whole 43200 seconds remain.
    // The saved stamp is not pulled back to the earlier clock either.
    EXPECT_EQ(back.secondsLeft, 43200);
    EXPECT_EQ(readSave("ItemsData", "itemsData")[203]["timeStamp"].intOr(0), spentAt);
    // Put right, only the time that really passed counts.
    now = spentAt + 100;
    EXPECT_EQ(items().getItemByType(203).getCount().secondsLeft, 43100);
    now = spentAt + 43200;
    EXPECT_EQ(items().getItemByType(203).getCount().count, 1);

    // Spent while the clock is back in the same run: the refill starts at the
    // latest time read, not at the set-back one.
    ItemsBase& wand = items().getItemByType(205);
    // The clock has already been read at spentAt + 43200, so the spend is stamped with that time.
    // 100 seconds later 43200 - 100 = 43100 remain.
    now = spentAt + 43200 - 50'000;
    wand.subCount(1);
    now = spentAt + 43200 + 100;
    EXPECT_EQ(wand.getCount().secondsLeft, 43100);
}

TEST_F(ItemsTest, SavedRecordWithoutClockRefillsAtOnce) {
    Value table = ItemsManager::factoryTable();
    // A count of 0 with a stamp of 0 measures the wait from time zero, which is far longer than a
    // period, so the first read refills it.
    table[204].set("count", 0);
    table[204].set("timeStamp", 0);
    table[202].set("price", 3);  // a saved price stays in force
    ASSERT_TRUE(GF_saveTableToFile(table, "itemsData", savePath("ItemsData")));
    EXPECT_EQ(items().getItemByType(204).getCount().count, 1);
    EXPECT_EQ(items().getItemByType(202).getPrice(), 3);
}

TEST_F(ItemsTest, OlderPlainFileIsReKeyedByTypeAndCompleted) {
    // The plain form loses number keys: records come back as 1, 2...
    writeRaw("ItemsData",
             "itemsData = {\n"
             " {\n type = 203,\n count = 0,\n price = 12,\n maxCount = 1,\n maxRecoverCount = 1,\n"
             " recoverTime = 43200,\n name = \"cart\",\n timeStamp = 5,\n},\n"
             " {\n type = 101,\n count = 2,\n price = 12,\n beansPrice = 250,\n maxCount = 3,\n"
             " maxRecoverCount = 1,\n recoverTime = 21600,\n name = \"shovel\",\n timeStamp = 0,\n},\n"
             " {\n type = 77,\n count = 1,\n},\n"
             "}\n");
    items();
    const Value onDisk = readSave("ItemsData", "itemsData");
    ASSERT_TRUE(onDisk.isTable());
    // The file gives 203 and 101, the factory table supplies the six missing types, and the
    // unknown type 77 is dropped: eight in all.
    EXPECT_EQ(onDisk.tableRef().size(), 8u);
    EXPECT_EQ(onDisk[101]["count"].intOr(-1), 2);
    EXPECT_EQ(onDisk[203]["timeStamp"].intOr(-1), 5);
    EXPECT_FALSE(onDisk.tableRef().has(1));
    EXPECT_EQ(onDisk[206], ItemsManager::factoryTable()[206]);
    EXPECT_EQ(items().getItemByType(101).getCount().count, 2);
}

TEST_F(ItemsTest, DamagedFileIsKeptAsideAndCountsStayInRange) {
    // The length 3 is passed because the bytes contain a zero, which would otherwise end the
    // string after the first byte.
    for (const std::string& bytes : {std::string(), std::string("\x7f\x00\x13", 3)}) {
        writeRaw("ItemsData", bytes);
        reload();
        EXPECT_EQ(items().getItemByType(101).getCount().count, 3);
        EXPECT_EQ(readSave("ItemsData", "itemsData"), ItemsManager::factoryTable());
    }
    // The first damaged file took the plain .bad name, so the second pass had to find the next
    // free one.
    EXPECT_TRUE(std::filesystem::exists(savePath("ItemsData") + ".bad2"));
    reload();
    Value table = ItemsManager::factoryTable();
    table[101].set("count", 40);
    table[102].set("count", -2);
    ASSERT_TRUE(GF_saveTableToFile(table, "itemsData", savePath("ItemsData")));
    // 40 is cut down to the maximum of 3.
    EXPECT_EQ(items().getItemByType(101).getCount().count, 3);
    EXPECT_EQ(items().getItemByType(102).getCount().count, 1);  // 0, refilled: its clock is 0
}

TEST_F(ItemsTest, UnknownPropIdsRaise) {
    // Caught by hand because the text is checked too, letter for letter with its spelling;
    // EXPECT_THROW would look at the type alone.
    try {
        items().getItemByType(std::nullopt);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ItemmsManager func getItemByType #1 _type is nil");
    }
    try {
        items().getItemByType(207);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ItemmsManager func getItemByType Item is 207 is nil");
    }
    EXPECT_THROW(items().modify(std::nullopt), std::invalid_argument);
}

}  // namespace
