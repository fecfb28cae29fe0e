/*
 * Keeps the player's state in one table, record_, which the getters read and which each change
 * hands whole to SaveSlot. The constructor loads and sanitises it, or saves the defaults, then
 * credits the hearts that came back while the game was closed. Regeneration rests on timeStamp,
 * the start of the running period: 0 means no countdown, spending from full sets it, and
 * regenerate moves it on by the periods it pays out. saveChange also stores the latest clock
 * reading, which the next load gives back to DataClock.
 */
#include "data/PlayerData.h"

#include <algorithm>
#include <memory>

#include "data/DataClock.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "frame/Constants.h"
#include "frame/SaveStore.h"

namespace {

constexpr std::string_view kFile = "pNormalLayer";
constexpr std::string_view kTable = "playInfo";
// The store transactions granted, oldest first.
constexpr const char* kTransactions = "grantedTransactions";
// The latest wall-clock time the game had read when the record was saved.
constexpr const char* kClockSeen = "clockSeen";

std::unique_ptr<PlayerData>& slot() {
    static std::unique_ptr<PlayerData> instance;
    return instance;
}

long long intField(const Value& rec, const char* key, long long fallback) { return rec[key].intOr(fallback); }

// Keeps the saved fields that have the right kind (and any field this
// build does not know); the rest take defaults, hearts stay within 0..5.
Value sanitise(const Value& loaded) {
    Value rec = GF_simpleCopy(loaded);
    const Value defaults = PlayerData::defaultRecord();
    const long long hearts = intField(loaded, "playerHeart", PlayerData::MAXHEARTS);
    rec.set("playerHeart", std::clamp<long long>(hearts, 0, PlayerData::MAXHEARTS));
    rec.set("playerBeans", std::max<long long>(0, intField(loaded, "playerBeans", 1500)));
    rec.set("playerGolds", std::max<long long>(0, intField(loaded, "playerGolds", 50)));
    rec.set("timeStamp", std::max<long long>(0, intField(loaded, "timeStamp", 0)));
    if (!loaded["isNewPlayer"].isBoolean()) rec.set("isNewPlayer", defaults["isNewPlayer"]);
    if (!rec["SettingInfo"].isTable()) rec.set("SettingInfo", defaults["SettingInfo"]);
    if (!rec[kTransactions].isNil() && !rec[kTransactions].isTable()) rec.set(kTransactions, Value::table());
    // Must follow the SettingInfo check above, which makes sure there is a table to set the keys
    // in.
    const Value& settings = rec["SettingInfo"];
    for (const char* key : {"settingBgMusic", "setttingEffectMusic"})
        if (!settings[key].isBoolean()) settings.set(key, true);
    return rec;
}

}  // namespace

Value PlayerData::defaultRecord() {
    return Value::table({
        {"playerHeart", MAXHEARTS},
        {"playerBeans", 1500},
        {"playerGolds", 50},
        {"timeStamp", 0},
        {"SettingInfo", Value::table({{"settingBgMusic", true}, {"setttingEffectMusic", true}})},
        {"isNewPlayer", true},
    });
}

// The slot is still empty while the constructor runs, so nothing reached from the constructor may
// call getInstance, or a second load would begin inside the first.
PlayerData& PlayerData::getInstance() {
    if (!slot()) slot().reset(new PlayerData());
    return *slot();
}

// References handed out by getInstance dangle after this.
void PlayerData::resetInstance() { slot().reset(); }

PlayerData::PlayerData() {
    DataClock::now();  // so that even a new player's first save says when it was made
    SaveSlot::ReadResult read = SaveSlot::read(kFile, kTable);
    if (read.outcome == SaveSlot::ReadOutcome::Read) {
        record_ = sanitise(read.record);
    } else {
        record_ = defaultRecord();
        saveChange();
    }
    // Passed on before any countdown can start, so that a clock set back between runs cannot start
    // one earlier than the last saved reading.
    if (record_[kClockSeen].isNumber()) DataClock::noteSeen(record_[kClockSeen].intOr(0));
    regenerate();
}

int PlayerData::hearts() const { return static_cast<int>(record_["playerHeart"].intOr(MAXHEARTS)); }
long long PlayerData::stamp() const { return record_["timeStamp"].intOr(0); }

void PlayerData::regenerate() {
    // Read even while full, so that a clock set back later in the run is
    // known when the next countdown starts.
    const long long now = DataClock::now();
    if (hearts() >= MAXHEARTS) return;
    // A clock behind the start counts no time; the start stays, so putting
    // the clock right pays nothing for the time it was behind.
    if (now < stamp()) return;
    // Whole periods only: with 2 hearts, a start of 1000 and now 2300, 1300 / 600 gives 2. The
    // hearts become 4 and the start 2200, so the remaining 100 seconds still count.
    const long long periods = (now - stamp()) / PERHEARTTIME;
    // Capping at MAXHEARTS before the cast keeps a very long absence within an int and loses
    // nothing, as five periods fill an empty record.
    if (periods > 0) addHearts(static_cast<int>(std::min<long long>(periods, MAXHEARTS)), true);
}

PlayerData::Hearts PlayerData::getHearts() {
    regenerate();
    Hearts out{hearts(), 0};
    if (stamp() != 0) {
        const long long elapsed = DataClock::now() - stamp();
        if (elapsed < 0) return {out.hearts, PERHEARTTIME};
        // With 4 hearts and 100 seconds elapsed this is (600 - 100) % 600 = 500. Further missing
        // hearts add whole periods, which the remainder drops.
        long long left = (static_cast<long long>(PERHEARTTIME) * (MAXHEARTS - out.hearts) - elapsed) % PERHEARTTIME;
        // The remainder is negative when more time has passed than the missing hearts need; -100
        // becomes 500.
        if (left < 0) left += PERHEARTTIME;
        out.secondsToNext = static_cast<int>(left);
    }
    return out;
}

int PlayerData::getHeartsSubCount() { return MAXHEARTS - getHearts().hearts; }

int PlayerData::buyHearts() {
    // Counts through getHearts, so hearts that have already come back are not paid for.
    if (getHeartsSubCount() <= 0) return Constants::BUY_EXCEPTION;
    // Both changes save the same record; the held write keeps the newest one and goes out when the
    // function returns, so the charge is not saved without the hearts.
    SaveSlot::ActionUnit purchase;  // the charge and the hearts
    if (!subGolds(HEARTS_PRICE)) return 0;
    addHearts(MAXHEARTS);
    return 1;
}

int PlayerData::addHearts(int value, bool carryPeriod) {
    if (value <= 0) return hearts();
    ShareKitManger::getInstance().AnalysisUMData(Constants::RECOVERY_HEART);
    const int total = hearts() + value;
    if (total >= MAXHEARTS) {
        record_.set("playerHeart", MAXHEARTS);
        record_.set("timeStamp", 0);
    } else {
        record_.set("playerHeart", total);
        // Moves the start by exactly the periods paid. Hearts added without carryPeriod leave the
        // start alone, so the running period goes on undisturbed.
        if (carryPeriod) record_.set("timeStamp", stamp() + static_cast<long long>(value) * PERHEARTTIME);
    }
    saveChange();
    return hearts();
}

int PlayerData::subHearts(int n) {
    const int held = hearts();
    if (n <= 0 || n > held) return held;
    // Only leaving full starts the countdown. A heart spent at 1000 and another at 1300 still
    // bring the next one at 1600, because the second does not restart the wait.
    if (held >= MAXHEARTS) record_.set("timeStamp", DataClock::countdownStart());
    record_.set("playerHeart", held - n);
    saveChange();
    return hearts();
}

bool PlayerData::addTo(const char* field, long long n) {
    if (n < 0) return false;
    // A missing field counts as 0.
    record_.set(field, record_[field].intOr(0) + n);
    saveChange();
    return true;
}

bool PlayerData::subFrom(const char* field, long long n) {
    const long long held = record_[field].intOr(0);
    // Keeps the balance from going below 0; spending exactly what is held is allowed and leaves 0.
    if (n < 0 || n > held) return false;
    record_.set(field, held - n);
    saveChange();
    return true;
}

bool PlayerData::addBeans(long long n) { return addTo("playerBeans", n); }
bool PlayerData::subBeans(long long n) { return subFrom("playerBeans", n); }
long long PlayerData::getBeans() const { return record_["playerBeans"].intOr(0); }

bool PlayerData::addGolds(long long n) { return addTo("playerGolds", n); }
bool PlayerData::subGolds(long long n) { return subFrom("playerGolds", n); }
long long PlayerData::getGolds() const { return record_["playerGolds"].intOr(0); }

bool PlayerData::buyBeansWithGolds(long long golds, long long beans) {
    const long long held = getGolds();
    if (golds < 0 || beans < 0 || golds > held) return false;
    record_.set("playerGolds", held - golds);
    // Both balances change before the single save, so no saved record has the golds taken and the
    // beans missing.
    record_.set("playerBeans", getBeans() + beans);
    saveChange();
    return true;
}

bool PlayerData::wasTransactionGranted(std::string_view transactionId) const {
    const Value& ids = record_[kTransactions];
    if (!ids.isTable()) return false;
    for (const auto& [key, id] : ids.tableRef())
        if (id.isString() && id.string() == transactionId) return true;
    return false;
}

bool PlayerData::grantPurchasedGolds(long long golds, std::string_view transactionId) {
    // A purchase without an id cannot be recognised again, so it is granted each time it is
    // reported.
    if (golds < 1 || (!transactionId.empty() && wasTransactionGranted(transactionId))) return false;
    record_.set("playerGolds", getGolds() + golds);
    if (!transactionId.empty()) {
        Value ids = Value::table();
        const Value& old = record_[kTransactions];
        const std::size_t held = old.isTable() ? old.tableRef().length() : 0;
        std::size_t n = 0;
        // Starts late enough to leave room for the new id: with 256 held it copies 2..256, which
        // makes 255, and the new one brings it back to 256. The copies are renumbered from 1, so
        // the oldest stays first and is the next to go.
        for (std::size_t i = held >= kKeptTransactions ? held - kKeptTransactions + 2 : 1; i <= held; ++i)
            ids.set(++n, old[i]);
        ids.set(++n, std::string(transactionId));
        record_.set(kTransactions, ids);
    }
    // The golds and the id go out in one record; saved apart, a kill in between could lose the
    // purchase or grant it twice.
    saveChange();
    return true;
}

void PlayerData::saveChange() {
    // Left out until a clock reading above 0 exists, so an earlier saved value is not overwritten
    // with 0.
    if (DataClock::latestSeen() > 0) record_.set(kClockSeen, DataClock::latestSeen());
    SaveSlot::write(kFile, kTable, record_);
}

// Asked at every sound the game plays: the keys are made once.
bool PlayerData::isBgMusicOn() const {
    static const Key settings("SettingInfo"), bgMusic("settingBgMusic");
    return record_[settings][bgMusic].boolOr(true);
}

bool PlayerData::isEffectMusicOn() const {
    // The key must match defaultRecord and sanitise letter for letter; another spelling would find
    // nothing and read as on.
    static const Key settings("SettingInfo"), effectMusic("setttingEffectMusic");
    return record_[settings][effectMusic].boolOr(true);
}

UserDataPlayer& UserDataPlayer::instance() {
    static UserDataPlayer store;
    return store;
}

const std::string& UserDataPlayer::getUserDocPath() const { return GV_docPath; }
