#pragma once
// The player record: hearts (lives), beans (coins), golds (gems), the time
// from which lost hearts come back, and the sound settings. Saved whole to
// "pNormalLayer" after every change.
//
// Hearts come back one per PERHEARTTIME seconds of wall-clock time, applied
// whenever they are read, so no timer runs while the game is closed. While
// the clock is behind the countdown's start no time is counted, and a
// countdown never starts before the latest time the game has read, in this
// run or when it last saved the record.

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/Value.h"

class PlayerData {
public:
    static constexpr int PERHEARTTIME = 600;
    static constexpr int MAXHEARTS = 5;
    static constexpr int HEARTS_PRICE = 12;

    // The single store, created and loaded on the first call.
    static PlayerData& getInstance();
    // Drops the single store; the next getInstance loads it again (tests).
    static void resetInstance();

    struct Hearts {
        int hearts = 0;
        int secondsToNext = 0;  // 0 while full; a whole period while the clock is behind the start
    };
    // Applies the regeneration, then the hearts and the seconds to the next one.
    Hearts getHearts();
    // MAXHEARTS minus the hearts (regeneration applied).
    int getHeartsSubCount();
    int getHeartsPrice() const { return HEARTS_PRICE; }
    // BUY_EXCEPTION when no heart is missing; 1 when the hearts were filled
    // for HEARTS_PRICE golds; 0 when the golds are short (nothing changes).
    int buyHearts();
    // Adds `value` hearts (0 or less does nothing); `carryPeriod` keeps the
    // elapsed part of a period counting toward the next heart. Returns the hearts.
    int addHearts(int value, bool carryPeriod = false);
    // Spends n hearts when 0 < n <= hearts (from full, the heart clock starts
    // now). Returns the hearts.
    int subHearts(int n);

    // Adding a negative amount is refused (false).
    bool addBeans(long long n);
    bool subBeans(long long n);
    long long getBeans() const;
    bool addGolds(long long n);
    bool subGolds(long long n);
    long long getGolds() const;
    // A coin pack: takes `golds`, then adds `beans`, saved once; refused
    // (nothing changes) when the golds are short or an amount is negative.
    bool buyBeansWithGolds(long long golds, long long beans);
    // The golds of a store purchase, with its transaction id (when it has
    // one) kept in the same save, so that a purchase the store reports again,
    // in this run or after a restart, is granted once. Refused (false,
    // nothing changes) for an id granted already or fewer than 1 golds.
    bool grantPurchasedGolds(long long golds, std::string_view transactionId);
    bool wasTransactionGranted(std::string_view transactionId) const;
    // The most transaction ids the record keeps (the newest).
    static constexpr std::size_t kKeptTransactions = 256;

    // The live record; callers may flip SettingInfo fields, then saveChange().
    Value getPlayerInfo() const { return record_; }
    void saveChange();
    void endTeach() {}

    bool isBgMusicOn() const;
    bool isEffectMusicOn() const;

    // The default record of a new player.
    static Value defaultRecord();

private:
    PlayerData();
    void regenerate();
    int hearts() const;
    long long stamp() const;
    // Beans and golds move the same way; `field` names the currency.
    bool addTo(const char* field, long long n);
    bool subFrom(const char* field, long long n);

    Value record_;
};

// The user paths store: gives the writable directory.
class UserDataPlayer {
public:
    static UserDataPlayer& instance();
    // GV_docPath, ending with a separator.
    const std::string& getUserDocPath() const;
};
