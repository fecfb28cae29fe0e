#pragma once
// The props inventory: eight props with counts, prices, limits and, for
// six of them, a wall-clock refill applied when the count is read.
// Saved to "ItemsData" only when a stored field changed.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "frame/Value.h"

// A record with a wall-clock stamp in whole seconds.
class TimeStamp {
public:
    long long timeStamp = 0;

    static long long getCurTime();
    // Seconds from timeStamp to `time` (now when absent).
    long long diffTime(std::optional<long long> time = std::nullopt) const;
    void setTS(std::optional<long long> value = std::nullopt);
    long long getTS() const { return timeStamp; }
};

class ItemsManager;

class ItemsBase : public TimeStamp {
public:
    int type = 0;
    int count = 0;
    int price = 0;
    std::optional<int> beansPrice;
    int maxCount = 0;
    int maxRecoverCount = 0;
    int recoverTime = 0;
    std::string name;

    struct Count {
        int count = 0;
        long long secondsLeft = 0;  // 0 while no refill clock runs
    };
    // Applies a refill that has fallen due, then the count and the seconds left.
    Count getCount();
    // The golds price; with "CoinCurrency" the beans price when there is one.
    int getPrice(std::string_view priceType = {}) const;
    int getMaxCount() const { return maxCount; }
    int getMaxRecoverCount() const { return maxRecoverCount; }
    int getRecoverTime() const { return recoverTime; }
    int getType() const { return type; }
    // The new count, or nothing when refused (n not in 1..count).
    std::optional<int> subCount(int n);
    // The new count, or nothing when refused (n < 1 or over maxCount).
    std::optional<int> addCount(int n);
    std::optional<int> buy() { return addCount(maxCount); }
    void modifyData();

private:
    friend class ItemsManager;
    ItemsManager* owner_ = nullptr;
};

class ItemsManager {
public:
    // Loads "ItemsData" or starts from the factory table (written at once).
    ItemsManager();
    ItemsManager(const ItemsManager&) = delete;
    ItemsManager& operator=(const ItemsManager&) = delete;

    // Throws for an absent id or an id with no prop.
    ItemsBase& getItemByType(std::optional<int> type);
    // Buys one prop while none is held, paying golds for "GoldCurrency" and
    // beans for any other value; a prop with no beans price is not sold for beans.
    bool buy(int type, std::string_view buyType);
    // Copies the prop object's changed fields into the stored record, then saveChange.
    void modify(std::optional<int> type);
    void saveChange();

    const Value& itemsData() const { return itemsData_; }
    // The factory record of every prop, keyed by prop id.
    static Value factoryTable();

private:
    Value itemsData_;
    std::map<int, ItemsBase> items_;
    bool changed_ = false;
};
