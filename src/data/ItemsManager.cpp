/*
 * Holds each prop twice: as an ItemsBase object that game code reads and changes, and as a record
 * in itemsData_ that goes to disk. Loading passes the stored records through objectFrom and
 * recordOf, so both sides start out equal and within range. After that a change flows one way: the
 * object edits its fields, modifyData calls the manager's modify, which copies the differing
 * fields into the record, and saveChange writes when changed_ is set. Refills need no timer,
 * because getCount works them out from timeStamp, where 0 means that no refill clock runs.
 */
#include "data/ItemsManager.h"

#include <algorithm>
#include <stdexcept>

#include "data/DataClock.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "frame/Console.h"

namespace {

constexpr std::string_view kFile = "ItemsData";
constexpr std::string_view kTable = "itemsData";

// recoverTime is in seconds: 21600 is six hours, 43200 twelve. maxCount caps what can be held and
// maxRecoverCount what a refill brings back, so an empty shovel (101) refills to 1 although 3 fit;
// 0 there means the prop does not refill.
struct Factory {
    int type, count, price, beansPrice, maxCount, maxRecoverCount, recoverTime;
    const char* name;
};
// beansPrice 0: none.
constexpr Factory kFactory[] = {
    {101, 3, 12, 250, 3, 1, 21600, "shovel"},    {102, 1, 14, 0, 1, 1, 43200, "clean"},
    {201, 0, 6, 0, 1, 0, 43200, "five moves"},   {202, 0, 10, 0, 1, 0, 43200, "bomb"},
    {203, 1, 12, 0, 1, 1, 43200, "cart"},        {204, 1, 15, 0, 1, 1, 43200, "goal plus one"},
    {205, 1, 19, 0, 1, 1, 43200, "magic wand"},  {206, 1, 17, 0, 1, 1, 43200, "evolve"},
};

const Factory* factoryFor(int type) {
    for (const Factory& f : kFactory)
        if (f.type == type) return &f;
    return nullptr;
}

// Clamps in long long before the cast, so a stored number too large for an int ends at hi instead
// of wrapping.
int intIn(const Value& rec, const char* key, long long fallback, long long lo, long long hi) {
    return static_cast<int>(std::clamp(rec[key].intOr(fallback), lo, hi));
}

// A prop object from a stored record; fields of the wrong kind take the
// factory value, and the count stays within 0..maxCount.
ItemsBase objectFrom(const Value& rec, const Factory& f) {
    ItemsBase item;
    item.type = f.type;
    // Must be read before count and maxRecoverCount, which are capped by it: maxCount 3 with a
    // stored count of 5 loads as 3.
    item.maxCount = intIn(rec, "maxCount", f.maxCount, 0, 1'000'000);
    item.count = intIn(rec, "count", f.count, 0, item.maxCount);
    item.price = intIn(rec, "price", f.price, 0, 1'000'000'000);
    // No factory fallback here: a stored record without a beans price stays a prop not sold for
    // beans. factoryRecord adds the factory's price itself.
    if (rec["beansPrice"].isNumber()) item.beansPrice = intIn(rec, "beansPrice", 0, 0, 1'000'000'000);
    item.maxRecoverCount = intIn(rec, "maxRecoverCount", f.maxRecoverCount, 0, item.maxCount);
    // The lower bound of 1 keeps getCount from dividing by zero.
    item.recoverTime = intIn(rec, "recoverTime", f.recoverTime, 1, 1'000'000'000);
    item.name = rec["name"].stringOr(f.name);
    item.timeStamp = std::max<long long>(0, rec["timeStamp"].intOr(0));
    return item;
}

Value recordOf(const ItemsBase& item) {
    Value rec = Value::table({{"type", item.type},
                              {"count", item.count},
                              {"price", item.price},
                              {"maxCount", item.maxCount},
                              {"maxRecoverCount", item.maxRecoverCount},
                              {"recoverTime", item.recoverTime},
                              {"name", item.name},
                              {"timeStamp", item.timeStamp}});
    if (item.beansPrice) rec.set("beansPrice", *item.beansPrice);
    return rec;
}

// The factory values of one prop, as a stored record.
Value factoryRecord(const Factory& f) {
    ItemsBase item = objectFrom(Value::table(), f);
    if (f.beansPrice > 0) item.beansPrice = f.beansPrice;
    return recordOf(item);
}

// The % operator takes the sign of a: -5 % 21601 is -5, which comes back as 21596.
long long positiveMod(long long a, long long m) {
    long long r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace

long long TimeStamp::getCurTime() { return DataClock::now(); }

long long TimeStamp::diffTime(std::optional<long long> time) const { return time.value_or(getCurTime()) - timeStamp; }

void TimeStamp::setTS(std::optional<long long> value) { timeStamp = value.value_or(getCurTime()); }

ItemsBase::Count ItemsBase::getCount() {
    // A clock behind the refill's start counts no time; the start stays, so
    // putting the clock right pays nothing for the time it was behind.
    const long long elapsed = std::max<long long>(0, diffTime());
    if (count == 0 && maxRecoverCount > 0) {
        const long long due = elapsed / recoverTime;
        if (count + due >= maxRecoverCount) {
            count = maxRecoverCount;
            timeStamp = 0;
        } else {
            count += static_cast<int>(due);
        }
        // Runs even when nothing was due; modify compares field by field, so an unchanged prop
        // causes no write of its own.
        modifyData();
    }
    Count out{count, 0};
    if (timeStamp != 0) {
        // One second longer than recoverTime, so that a full wait does not wrap to 0: for a shovel
        // that has just run out, 21600 % 21601 gives 21600, and after 21599 seconds 1 is left.
        const long long period = static_cast<long long>(recoverTime) + 1;
        out.secondsLeft = positiveMod(static_cast<long long>(maxRecoverCount - count) * recoverTime - elapsed, period);
    }
    return out;
}

int ItemsBase::getPrice(std::string_view priceType) const {
    if (priceType == "CoinCurrency" && beansPrice) return *beansPrice;
    return price;
}

std::optional<int> ItemsBase::subCount(int n) {
    if (n < 1 || n > count) return std::nullopt;
    count -= n;
    // The clock starts when the last one is used, so spending one of three shovels starts nothing.
    if (count == 0 && maxRecoverCount != 0) setTS(DataClock::countdownStart());
    modifyData();
    return count;
}

// Refuses the whole amount rather than filling up: with 1 of 3 held, adding 3 fails. That is why
// ItemsBase::buy, which adds maxCount, needs an empty prop.
std::optional<int> ItemsBase::addCount(int n) {
    if (n < 1 || count + n > maxCount) return std::nullopt;
    count += n;
    if (count >= maxRecoverCount) timeStamp = 0;
    modifyData();
    return count;
}

void ItemsBase::modifyData() {
    if (owner_) owner_->modify(type);
}

Value ItemsManager::factoryTable() {
    Value table = Value::table();
    for (const Factory& f : kFactory) table.set(f.type, factoryRecord(f));
    return table;
}

ItemsManager::ItemsManager() {
    SaveSlot::ReadResult read = SaveSlot::read(kFile, kTable);
    itemsData_ = Value::table();
    if (read.outcome == SaveSlot::ReadOutcome::Read) {
        // Key each record by its own type: an older plain file comes back
        // renumbered 1, 2, 3...
        for (const auto& [key, rec] : read.record.tableRef()) {
            const Factory* f = rec.isTable() ? factoryFor(static_cast<int>(rec["type"].intOr(0))) : nullptr;
            if (!f) {
                GF_consoleLine("ItemsData: dropped a record that names no prop");
                continue;
            }
            const Value stored = recordOf(objectFrom(rec, *f));
            // A clamped, filled-in or dropped field, or an old key, marks the table so that the
            // repaired form is written below.
            if (!(stored == rec) || !(key == Key(f->type))) changed_ = true;
            itemsData_.set(f->type, stored);
        }
    } else {
        changed_ = true;
    }
    for (const Factory& f : kFactory) {
        if (!itemsData_.tableRef().has(f.type)) {
            itemsData_.set(f.type, factoryRecord(f));
            changed_ = true;
        }
        ItemsBase item = objectFrom(itemsData_[f.type], f);
        // Ties the object to this manager's address, which is one reason the manager cannot be
        // copied.
        item.owner_ = this;
        items_.emplace(f.type, item);
    }
    saveChange();
}

ItemsBase& ItemsManager::getItemByType(std::optional<int> type) {
    if (!type) throw std::invalid_argument("ItemmsManager func getItemByType #1 _type is nil");
    auto it = items_.find(*type);
    if (it == items_.end())
        throw std::invalid_argument("ItemmsManager func getItemByType Item is " + std::to_string(*type) + " is nil");
    return it->second;
}

bool ItemsManager::buy(int type, std::string_view buyType) {
    ItemsBase& item = getItemByType(type);
    // Reading through getCount applies a due refill first, so a prop that has just come back is
    // not charged for.
    if (item.getCount().count > 0) return false;
    const bool withGolds = buyType == "GoldCurrency";
    if (!withGolds && !item.beansPrice) return false;
    const int price = item.getPrice(withGolds ? "GoldCurrency" : "CoinCurrency");
    SaveSlot::ActionUnit purchase;  // the charge and the prop
    PlayerData& player = PlayerData::getInstance();
    const bool paid = withGolds ? player.subGolds(price) : player.subBeans(price);
    if (!paid) return false;
    item.buy();
    return true;
}

void ItemsManager::modify(std::optional<int> type) {
    if (!type) throw std::invalid_argument("ItemmsManager func modify #1 _type is nil");
    ItemsBase& item = getItemByType(type);
    const Value fresh = recordOf(item);
    // Shares the table inside itemsData_, so setting a field here changes what saveChange writes.
    const Value& stored = itemsData_[*type];
    for (const auto& [key, v] : fresh.tableRef()) {
        if (!(stored[key] == v)) {
            stored.set(key, v);
            changed_ = true;
        }
    }
    saveChange();
}

void ItemsManager::saveChange() {
    if (!changed_) return;
    // After a failed write changed_ stays set, and the next saveChange tries again.
    if (SaveSlot::write(kFile, kTable, itemsData_)) changed_ = false;
}
