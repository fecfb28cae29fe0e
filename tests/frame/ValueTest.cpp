/*
 * Checks the dynamic Value type: its reads, keys, lengths, equality and copies. A table Value is a
 * handle, so several Values can refer to one table, and most of the copy tests turn on which
 * tables are shared. clone keeps cycles, sharing and class names within the copy, while
 * GF_simpleCopy gives a plain tree and refuses cycles. A test that ties a table to itself cuts
 * that link before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "frame/SaveStore.h"
#include "frame/Value.h"
#include "TableSharing.h"

namespace {

TEST(Value, LenientAccessorsFallBackOnTheWrongKind) {
    Value rec = Value::table({{"n", 2.9}, {"s", "x"}, {"b", true}, {"big", 1e300}});
    // A fraction is cut off, 2.9 to 2, while 1e300 is beyond an int and gives the fallback.
    EXPECT_EQ(rec["n"].intOr(0), 2);
    EXPECT_EQ(rec["s"].intOr(-1), -1);
    EXPECT_EQ(rec["big"].intOr(-1), -1);
    EXPECT_EQ(rec["s"].numberOr(4), 4);
    EXPECT_EQ(rec["n"].stringOr("d"), "d");
    EXPECT_TRUE(rec["b"].boolOr(false));
    // Reading through a missing entry or a non-table yields nil, so lookups can be chained; only
    // writing to a non-table throws.
    EXPECT_TRUE(rec["missing"]["deeper"].isNil());
    EXPECT_TRUE(Value(3)["x"].isNil());
    EXPECT_THROW(Value(3).set("x", 1), std::logic_error);
}

TEST(Value, SettingNilErasesAndLengthCountsTheListRun) {
    Value t = Value::list({"a", "b", "c"});
    t.set("name", "n");
    EXPECT_EQ(t.tableRef().length(), 3u);
    EXPECT_EQ(GF_getTableLength(t), 4u);
    t.set(2, Value());
    // With 2 gone the keys are 1, 3 and "name": the run from 1 stops at once, while all three
    // entries still count.
    EXPECT_EQ(t.tableRef().length(), 1u);
    EXPECT_EQ(GF_getTableLength(t), 3u);
    EXPECT_EQ(GF_getTableLength(Value(5)), 0u);
}

TEST(Value, KeysNormaliseNegativeZeroAndRefuseNonFiniteNumbers) {
    Value t = Value::table({{-0.0, "zero"}});
    // The key -0.0 is stored as 0, so a lookup by plain 0 finds it.
    EXPECT_EQ(t[0].stringOr(""), "zero");
    EXPECT_THROW(Key(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    // fromValue answers with no key where the constructor throws.
    EXPECT_FALSE(Key::fromValue(Value(std::numeric_limits<double>::infinity())).has_value());
    EXPECT_FALSE(Key::fromValue(Value::table()).has_value());
    // Number 1 and string "1" are different keys.
    t.set(1, "number");
    t.set("1", "string");
    EXPECT_EQ(t[1].stringOr(""), "number");
    EXPECT_EQ(t["1"].stringOr(""), "string");
}

TEST(Value, EqualityIsDeepAndSafeOnCycles) {
    EXPECT_EQ(Value::table({{"a", Value::list({1, 2})}}), Value::table({{"a", Value::list({1, 2})}}));
    EXPECT_NE(Value::table({{"a", 1}}), Value::table({{"a", "1"}}));
    EXPECT_NE(Value::table({{"a", 1}}), Value::table({{"b", 1}}));
    EXPECT_NE(Value(1), Value(true));

    Value a = Value::table();
    a.set("self", a);
    Value b = Value::table();
    b.set("self", b);
    // Each table holds itself, so a comparison that simply followed the entries would never end.
    EXPECT_EQ(a, b);
    b.set("extra", 1);
    EXPECT_NE(a, b);
    a.set("self", Value());
    b.set("self", Value());
}

TEST(Clone, ReproducesCyclesSharingAndClass) {
    Value shared = Value::table({{"v", 1}});
    shared.tableRef().className = "ItemsBase";
    Value root = Value::table({{"one", shared}, {"two", shared}});
    root.set("self", root);

    Value copy = clone(root);
    ASSERT_TRUE(copy.isTable());
    EXPECT_NE(copy.tablePtr(), root.tablePtr());
    // The loop closes on the copy, not back on the source.
    EXPECT_EQ(copy["self"].tablePtr(), copy.tablePtr());
    EXPECT_EQ(copy["one"].tablePtr(), copy["two"].tablePtr());
    EXPECT_NE(copy["one"].tablePtr(), shared.tablePtr());
    EXPECT_EQ(copy["one"].tableRef().className, "ItemsBase");

    copy["one"].set("v", 2);
    EXPECT_EQ(shared["v"].numberOr(0), 1);

    root.set("self", Value());
    copy.set("self", Value());
}

// A save's copy goes to the writer thread while the game changes the
// records: no table of the copy, at any depth, may be one of the record's.
TEST(Clone, CopiesEveryTableAtEveryDepthWithItsEntries) {
    Value stage = Value::table({{"stars", 3}, {"best", 1200}});
    Value stages = Value::list({stage, Value::table({{"stars", 1}})});
    Value root = Value::table({{"stages", stages}, {true, "on"}, {2.5, Value::list({Value::table({{"deep", "x"}})})}});

    Value copy = clone(root);
    EXPECT_EQ(copy, root);
    expectNoTableShared(copy, root);

    // Lists count from 1, so this is the copy of stage, whose own stars must stay 3.
    copy["stages"][1].set("stars", 0);
    copy[2.5][1].set("deep", Value());
    EXPECT_EQ(stage["stars"].numberOr(0), 3);
    EXPECT_EQ(root[2.5][1]["deep"].stringOr(""), "x");
}

TEST(SimpleCopy, CopiesATreeAsPlainDataAndSharesObjects) {
    auto sprite = std::make_shared<int>(7);
    Value shared = Value::table({{"v", 1}});
    shared.tableRef().className = "Cell";
    Value root = Value::table({{"a", shared}, {"b", shared}, {"sprite", ObjectRef{sprite, "Sprite"}}});

    Value copy = GF_simpleCopy(root);
    // Equal although the copy has lost the class name: equality looks at the entries only.
    EXPECT_EQ(copy, root);
    // A table reached by two paths is copied twice.
    EXPECT_NE(copy["a"].tablePtr(), copy["b"].tablePtr());
    EXPECT_EQ(copy["a"].tableRef().className, "");
    EXPECT_EQ(copy["sprite"].object().ptr, sprite);

    EXPECT_TRUE(GF_simpleCopy(Value(3)).isNil());
    EXPECT_TRUE(GF_simpleCopy(Value("s")).isNil());

    Value cyclic = Value::table();
    cyclic.set("me", cyclic);
    EXPECT_THROW(GF_simpleCopy(cyclic), std::logic_error);
    cyclic.set("me", Value());
}

}  // namespace
