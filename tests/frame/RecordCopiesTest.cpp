// The copies the save writer encodes: each must hold the record as it was
// when it was made, whatever the game changes afterwards and however little
// of the record a change touches, and must never share a table with it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/RecordCopies.h"
#include "frame/SaveStore.h"
#include "TableSharing.h"

namespace {

// A player's record in small: stages with their stars, props, a shared table.
Value playerRecord() {
    Value stages = Value::list({Value::table({{"stars", 3}, {"best", 1200}}), Value::table({{"stars", 1}})});
    Value props = Value::table({{"hammer", 2}, {"bomb", 0}});
    props.tableRef().className = "ItemsBase";
    Value record = Value::table({{"stages", stages}, {"props", props}, {"name", "p"}});
    // Copying a Value shares its table, so "props" and "propsAgain" name one table, and a change
    // through either key shows under both.
    record.set("propsAgain", props);
    return record;
}

}  // namespace

TEST(RecordCopies, EachCopyHoldsTheRecordAsItWasWhateverChangesAfter) {
    RecordCopies copies;
    Value record = playerRecord();
    // The changes run in order on one record and build on each other: "a table moved in" reads the
    // "taken" entry that the step before it made. Reordering or removing a step can break later
    // ones.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"none", [] {}},
        {"a deep number", [&] { record["stages"][2].set("stars", 2); }},
        {"a deep entry erased", [&] { record["stages"][1].tableRef().erase("best"); }},
        {"a table replaced", [&] { record.set("stages", Value::list({Value::table({{"stars", 0}})})); }},
        {"a class renamed", [&] { record["props"].tableRef().className = "Other"; }},
        {"a shared table changed", [&] { record["propsAgain"].set("bomb", 5); }},
        {"a table cleared", [&] { record["stages"][1].tableRef().clear(); }},
        {"a table moved away", [&] {
             // Moves the contents out but leaves the emptied table in place, still shared by both
             // props keys; the contents go on in a new table under "taken".
             Table taken = std::move(record["props"].tableRef());
             record.set("taken", Value(std::make_shared<Table>(std::move(taken))));
         }},
        {"a table moved in", [&] { record["stages"].tableRef() = Table(record["taken"].tableRef()); }},
        {"the same value set again", [&] { record.set("name", "p"); }},
    };
    std::vector<std::pair<Value, Value>> handedOut;  // each copy with a clone made beside it
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.make();
        auto copy = copies.copyOf(record);
        ASSERT_TRUE(copy);
        EXPECT_EQ(*copy, record);
        expectNoTableShared(*copy, record);
        EXPECT_EQ((*copy)["props"].tablePtr(), (*copy)["propsAgain"].tablePtr()) << "shared in the record, shared in the copy";
        if ((*copy)["props"].isTable()) {
            EXPECT_EQ((*copy)["props"].tableRef().className, record["props"].tableRef().className);
        }
        // The clone is a second, independent picture of the record at this moment. Each round
        // compares all earlier pairs again, so a later copy that altered a table reused from an
        // earlier one would show: after ten changes, ten pairs are checked.
        handedOut.emplace_back(*copy, clone(record));
        for (const auto& [earlier, asItWas] : handedOut) EXPECT_EQ(earlier, asItWas);
    }
}

TEST(RecordCopies, RefusesWhatOnlyTheGameThreadMayHoldAndCopiesAgainOnceItIsGone) {
    RecordCopies copies;
    Value record = playerRecord();
    // Copying once first means that the refusals below meet a copier that already knows this
    // record.
    ASSERT_TRUE(copies.copyOf(record));

    record["stages"][1].set("sprite", ObjectRef{std::make_shared<int>(1), "Sprite"});
    EXPECT_FALSE(copies.copyOf(record)) << "a handle deep inside";
    // Setting nil removes the handle, and the same copier must then succeed: a refusal may not
    // stick.
    record["stages"][1].set("sprite", Value());
    ASSERT_TRUE(copies.copyOf(record));

    record["stages"].set("self", record["stages"]);
    EXPECT_FALSE(copies.copyOf(record)) << "a table that holds itself";
    // Also breaks the cycle, without which the table would keep itself alive.
    record["stages"].set("self", Value());
    auto copy = copies.copyOf(record);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, record);
    expectNoTableShared(*copy, record);

    EXPECT_FALSE(copies.copyOf(Value(ObjectRef{std::make_shared<int>(2), "Node"})));
    EXPECT_EQ(copies.copyOf(Value(7)), Value(7));
    // A copy of nil is a result that holds nil, which differs from the empty result that means
    // refusal.
    EXPECT_TRUE(copies.copyOf(Value())->isNil());
}
