/*
 * Keeps the finished tutorials as a map from stage id to itself, and at most one overlay in
 * teachObj. getNewPlayerByStageId makes that overlay, the forwarding calls act on it, and
 * endCurStage records its stage, drops it and saves. The tutorial flag is separate: it goes up
 * when a pending overlay is asked for and comes down in TeachModelComplete or init, not when the
 * overlay ends.
 */
#include "stage/TeachDataPlayer.h"

#include <cmath>

#include "data/SaveSlot.h"
#include "frame/Console.h"
#include "frame/Value.h"
#include "stage/TeachBase.h"
#include "stage/TeachInfo.h"

namespace {
constexpr const char* kFile = "TeachData";
constexpr int kLastStage = 160;

std::unique_ptr<TeachDataPlayer>& slot() {
    static auto registry = std::make_unique<TeachDataPlayer>();
    return registry;
}

// A finished stage as saved: a whole number from 1 to 160.
std::optional<int> stageOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double n = v.number();
    // NaN fails the floor comparison and infinities fail the range; 12 passes, while 12.5, 0 and
    // 161 do not.
    if (std::floor(n) != n || n < 1 || n > kLastStage) return std::nullopt;
    return static_cast<int>(n);
}
}  // namespace

TeachDataPlayer& TeachDataPlayer::instance() { return *slot(); }

void TeachDataPlayer::resetInstance() { slot() = std::make_unique<TeachDataPlayer>(); }

void TeachDataPlayer::init() {
    isTeachModel = false;
    teachData.clear();
    changeFlag = false;
    const auto read = SaveSlot::read(kFile, kFile);
    if (!read.record.isTable()) {
        changeFlag = true;
    } else {
        // Keys are not trusted: each value stands for itself.
        for (const auto& [key, value] : read.record.tableRef()) {
            const auto stage = stageOf(value);
            // Two entries with value 5 under keys 5 and 7 merge into one, and the mismatched key
            // forces a rewrite.
            const bool keyMatches = stage && key.isNumber() && key.number() == *stage;
            if (stage) teachData[*stage] = *stage;
            if (!keyMatches) changeFlag = true;
        }
        if (changeFlag) GF_consoleLine("TeachData: entries that are not stage ids were dropped or rekeyed");
    }
    saveChange();
}

void TeachDataPlayer::saveChange() {
    if (!changeFlag) return;
    Value record = Value::table();
    for (const auto& [key, value] : teachData) record.set(key, value);
    // A failed write leaves the flag up, so the next saveChange tries again.
    if (SaveSlot::write(kFile, kFile, record)) changeFlag = false;
}

TeachBase* TeachDataPlayer::getNewPlayerByStageId(int stageId) {
    const auto& table = TeachInfo();
    auto it = table.find(stageId);
    if (it == table.end() || teachData.count(stageId)) return nullptr;
    isTeachModel = true;
    curId = stageId;
    if (teachObj && teachObj->stageId != stageId) teachObj.reset();
    if (!teachObj) {
        teachObj = LayoutLayer::create<TeachChanzi>(TeachBase::Record{this, it->second.layout, it->second.steps, stageId});
    }
    return teachObj.get();
}

std::shared_ptr<TeachBase> TeachDataPlayer::heldOverlay(int stageId) const {
    return teachObj && teachObj->stageId == stageId ? teachObj : nullptr;
}

void TeachDataPlayer::endCurStage() {
    if (teachObj) curId = teachObj->stageId;
    teachData[curId] = curId;
    teachObj.reset();
    changeFlag = true;
    saveChange();
}

void TeachDataPlayer::playScreenStarts() { teachObj.reset(); }

void TeachDataPlayer::stageLeft(const TeachBase* overlay) {
    // The registry may already hold a newer screen's overlay, which a late call from the old
    // screen must not drop.
    if (overlay && teachObj.get() == overlay) teachObj.reset();
}

void TeachDataPlayer::addCurTeachStep() {
    // The copy keeps the overlay alive, since its last step calls endCurStage, which resets
    // teachObj during the call.
    if (auto keep = teachObj) keep->addCurTeachStep();
}

void TeachDataPlayer::playKong() {
    if (teachObj && teachObj->onScreen()) teachObj->playKong();
}

bool TeachDataPlayer::isMove() const { return teachObj && teachObj->isMove(); }

std::optional<std::pair<int, int>> TeachDataPlayer::getSDIndex() const {
    return teachObj ? teachObj->getSDIndex() : std::nullopt;
}
