#include "view/ChessBoxAnimLayer.h"

#include <cmath>

#include "board/CellIndex.h"
#include "board/FruitChessBox.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "flow/BoardFlow.h"
#include "frame/ATC.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "view/CatepillarLayer.h"
#include "view/ClearingEffects.h"
#include "view/FruitFactoryPlayer.h"

using engine::RefPtr;

namespace {

constexpr double kFlightGap = 0.06;     // between two flights of one pass
constexpr double kFlightTime = 0.38;
constexpr double kRefillStep = 0.3;
constexpr double kCartCrossTime = 1.3;  // the cart crosses 768 units
constexpr int kFlyDepth = 3;

engine::Point pt(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }


}  // namespace

ChessBoxAnimLayer::ChessBoxAnimLayer() = default;

ChessBoxAnimLayer::~ChessBoxAnimLayer() {
    timers_.cancelAll();
    if (AnimationManager::getInstance().owner() == this) AnimationManager::getInstance().init(nullptr);
}

// ---------------------------------------------------------------- set-up

engine::Node* ChessBoxAnimLayer::createLayer() {
    tabFruitList.clear();
    tabFlowerList.clear();
    tabPailList.clear();
    tabIceLanderList.clear();
    landingByTag.clear();
    pigObj = nullptr;
    focusTip = nullptr;
    fontEffect = nullptr;
    if (auto* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("fruit_type_1.png"))
        cb_GridSize = f->getOriginalSize();
    layer = engine::Node::create();
    layer->setAnchorPoint({0, 0});
    layer->setContentSize({cb_GridSize.width * 8, cb_GridSize.height * 8});
    return layer.get();
}

void ChessBoxAnimLayer::initData(std::vector<TargetItemPos> targets, const std::string& mode) {
    targetPosList = std::move(targets);
    gameMode = mode;
    EliminateWay = 0;
    if (isBoss()) turnOnceTotalBloodvalue = 0;
    GoodsSpriteTipsObjArr.clear();
    cb_fruitObj.clear();
}

void ChessBoxAnimLayer::setCallBackListener(FruitChessBox* board, BoardFlow* f) {
    callbackListener = board;
    flow = f;
    timers_.setClock(board ? board->timers.clock() : nullptr);
    sprites_.setBoard(board);
    AnimationManager::getInstance().init(this);
}

void ChessBoxAnimLayer::setTargetItemPos() {
    destTargetPosList.clear();
    for (const auto& t : targetPosList)
        destTargetPosList[t.type] = layer ? layer->convertToNodeSpace(t.pos) : t.pos;
}

engine::Node* ChessBoxAnimLayer::top() {
    engine::Node* t = StagePropertyController ? StagePropertyController->topLayer() : nullptr;
    return t ? t : layer.get();
}

void ChessBoxAnimLayer::later(double seconds, std::function<void()> fn) {
    if (timers_.clock())
        timers_.performWithDelay(seconds, std::move(fn));
    else
        fn();
}

void ChessBoxAnimLayer::addOnce(engine::Node* parent, engine::Node* child, int z, int tag) {
    if (!parent || !child) return;
    if (child->getParent()) child->removeFromParent();
    if (tag >= 0)
        parent->addChild(child, z, tag);
    else
        parent->addChild(child, z);
}

// ---------------------------------------------------------------- time line

void ChessBoxAnimLayer::playTimeLine(const EffectTimeLine& line, std::function<void()> onEnd) {
    auto& am = AnimationManager::getInstance();
    if (am.owner() != this) am.init(this);
    pendingHandOver_ = std::move(onEnd);
    if (line.empty()) {
        am.playTimeLine();  // a finished line: hands over at once
        return;
    }
    am.initTimeLine();
    for (const auto& step : line.steps) {
        TimeNode node = step.waiting ? am.addTimeNodeToTimeLineWithNoCallBack() : am.addTimeNodeToTimeLine();
        bool released = false;
        for (const auto& e : step.entries) {
            addTimeEntry(node, e, step.waiting);
            released = released || e.reports;
        }
        if (step.waiting && !released) {
            // Nothing of this step would ever report: move on a frame later.
            engine::log("animation layer: a waiting step without a reporting effect");
            am.addActionToTimeNode(AnimationManager::getTimeNode([&am](std::optional<int>) { am.advanceNextFrame(); }), node);
        }
    }
    am.playTimeLine();
}

void ChessBoxAnimLayer::GainFruitAnimation() {
    auto handOver = std::move(pendingHandOver_);
    pendingHandOver_ = nullptr;
    if (handOver) handOver();
}

void ChessBoxAnimLayer::addTimeEntry(const TimeNode& node, const EffectEntry& e, bool waiting) {
    auto& am = AnimationManager::getInstance();
    const auto at = pt(e.x, e.y);
    // Only a waiting step is released by its effects; an advancing one has moved on already.
    const bool reports = e.reports && waiting;
    std::function<void()> advance = reports ? am.advancer() : std::function<void()>();
    switch (e.kind) {
    case EffectEntry::Kind::Combo: {
        auto combo = engine::makeRef<TestComboAnimation>(reports ? &am : nullptr);
        combo->createLayer()->setPosition(at);
        combo->keepUntilRemoved();
        addOnce(top(), combo->layer.get(), e.z);
        am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(combo.get()), e.timeline), node);
        return;
    }
    case EffectEntry::Kind::Flash: {
        TopEffect* flash = TopEffectPool::getInstance().getTopEffect({&am, reports});
        if (!flash) {
            // Every flash is in use: skip it, and let the line move on.
            if (reports)
                am.addActionToTimeNode(AnimationManager::getTimeNode([&am](std::optional<int>) { am.advanceNextFrame(); }), node);
            return;
        }
        flash->createLayer()->setPosition(at);
        addOnce(top(), flash->layer.get(), e.z);
        std::optional<double> delay;
        if (e.delay > 0) delay = e.delay;
        am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(flash), e.timeline, delay), node);
        return;
    }
    case EffectEntry::Kind::Leaf:
    case EffectEntry::Kind::EggSlide: {
        const bool leaf = e.kind == EffectEntry::Kind::Leaf;
        auto sprite = engine::Sprite::createWithSpriteFrameName(
            leaf ? std::string("dayezi.png") : "fruit_type_" + std::to_string(e.code) + ".png");
        sprite->setPosition(at);
        // A leaf waits hidden for its step; a sliding egg shows at once.
        sprite->setVisible(!leaf);
        addOnce(top(), sprite.get(), e.z);
        engine::Point to = at;
        if (callbackListener && CellArray::isCell(e.target)) to = callbackListener->getXYWithIndex(e.target);
        RefPtr<engine::Node> keep(sprite.get());
        auto end = engine::CallFunc::create([keep, advance] {
            keep->removeFromParent();
            if (advance) advance();
        });
        RefPtr<engine::FiniteTimeAction> move;
        if (leaf) {
            sprite->setRotation(static_cast<float>(HeroFly::heading(at.x, at.y, to.x, to.y)));
            move = engine::MoveTo::create(static_cast<float>(ATC::YEZI_ANI_TIME), to);
        } else {
            move = engine::EaseOut::create(engine::MoveTo::create(static_cast<float>(ATC::EGG_ANI_TIME), to),
                                           static_cast<float>(ATC::EASE_RATE));
        }
        am.addActionToTimeNode(AnimationManager::getTimeNode(sprite.get(), engine::Sequence::create({move, end})), node);
        return;
    }
    case EffectEntry::Kind::EggLineNode: {
        CatepillarArgs args;
        args.aManager = reports ? &am : nullptr;
        RefPtr<CatepillarBase> egg;
        if (e.what == "CatepillarLayer" || isChickenLineCode(e.code))
            egg = engine::makeRef<CatepillarLayer>(args);
        else
            egg = engine::makeRef<CatepillarLayer2>(args);
        egg->createLayer()->setPosition(at);
        egg->keepUntilRemoved();
        addOnce(top(), egg->layer.get(), e.z);
        if (!e.still.empty()) egg->play(e.still);
        egg->index = e.cell;
        egg->callbackObj = this;
        am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(egg.get()), e.timeline), node);
        return;
    }
    case EffectEntry::Kind::CountLabel: {
        auto label = engine::makeRef<AddCountAni>(e.value);
        label->createLayer()->setPosition(at);
        label->keepUntilRemoved();
        addOnce(top(), label->layer.get(), e.z);
        am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(label.get()), e.timeline.empty() ? "disappear" : e.timeline), node);
        return;
    }
    case EffectEntry::Kind::Function: {
        std::function<void()> action = e.action;
        if (!action && e.what == "squash") {
            // The board has planned the refill before the line plays, so the
            // cell may hold another piece in the model by now; shake the piece
            // still drawn there.
            const engine::Point at = callbackListener && CellArray::isCell(e.cell) ? callbackListener->getXYWithIndex(e.cell) : pt(e.x, e.y);
            RefPtr<engine::Sprite> target = sprites_.spriteAt(at);
            action = [this, target] { sprites_.squash(target.get()); };
        }
        std::optional<double> delay;
        if (e.delay > 0) delay = e.delay;
        am.addActionToTimeNode(AnimationManager::getTimeNode(
                                   [action, advance](std::optional<int>) {
                                       if (action) action();
                                       if (advance) advance();
                                   },
                                   delay),
                               node);
        return;
    }
    }
}

// ---------------------------------------------------------------- collected pieces

void ChessBoxAnimLayer::AddGainFruitSp(int value, double x, double y, int count, bool enablePlay) {
    if (!layer) return;
    CollectedEntry entry;
    entry.value = value;
    if (value == Constants::GOODSTYPE_FLOWERS) return;  // a bloomed flower's overlay flies instead
    if (value == Constants::colorfulFruit || value == Constants::chicken || value == Constants::dinosaur) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("fruit_type_" + std::to_string(value) + ".png");
        sprite->setPosition(pt(x, y));
        layer->addChild(sprite.get(), 0);
        entry.itemSprite = sprite.get();
        if (value != Constants::colorfulFruit) entry.count = count;
        tabFruitList.push_back(std::move(entry));
        return;
    }
    if (!isFruitCode(value)) {
        engine::log("animation layer: no collected piece for value " + std::to_string(value));
        return;
    }
    auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(pieceKind(value));
    if (!node) return;
    copy->DefaultPlay(isCleanFruitCode(value) ? "face" : "dirty_1");
    node->setScale(1);
    node->setPosition(pt(x, y));
    addOnce(layer.get(), node, kFlyDepth);
    entry.itemSprite = node;
    entry.itemObj = copy;
    entry.count = count;
    entry.isplay = enablePlay;
    tabFruitList.push_back(std::move(entry));
}

void ChessBoxAnimLayer::AddEggAnimal(int type, double x, double y) {
    if (!layer || (type != Constants::chicken && type != Constants::dinosaur)) return;
    auto sprite = engine::Sprite::createWithSpriteFrameName("fruit_type_" + std::to_string(type) + ".png");
    sprite->setPosition(pt(x, y));
    layer->addChild(sprite.get(), 0);
    CollectedEntry entry;
    entry.value = type;
    entry.itemSprite = sprite.get();
    entry.count = 1;
    tabFruitList.push_back(std::move(entry));
}

void ChessBoxAnimLayer::GainFruitAnimation(std::function<void()> onDone) {
    // Taken out before anything is scheduled: a second hand-over finds
    // nothing to fly, so no piece flies (or returns to its pool) twice.
    const std::vector<CollectedEntry> entries = std::move(tabFruitList);
    tabFruitList.clear();
    if (GainFruitMode == "chessbox_StageProperty") {
        GainFruitMode = "chessbox_normal";
        const double perColumn = kCartCrossTime * 80.0 / 768.0;
        for (const auto& e : entries) {
            int column = 1;
            if (callbackListener && e.itemSprite) {
                const auto p = e.itemSprite->getPosition();
                const int index = callbackListener->getIndexWithXY(p.x, p.y);
                column = CellIndex::columnOf(index);
            }
            later(column * perColumn, [this, e] {
                if (destTargetPosList.count(e.value)) FruitAnimation(e);
                else FruitAnimationSmallScale(e);
            });
        }
        later(kCartCrossTime, std::move(onDone));
        return;
    }
    int k = 1;
    for (const auto& e : entries) {
        if (destTargetPosList.count(e.value)) {
            later((k - 1) * kFlightGap, [this, e] { FruitAnimation(e); });
            ++k;
        } else {
            FruitAnimationSmallScale(e);
        }
    }
    const double d = static_cast<double>(entries.size()) * kFlightGap;
    const double wait = d <= kRefillStep + 1e-9 ? kRefillStep : std::floor(d / kRefillStep + 1e-9) * kRefillStep;
    later(wait, std::move(onDone));
}

void ChessBoxAnimLayer::poseForFlight(const CollectedEntry& e) {
    if (!e.itemObj) return;
    e.itemObj->DefaultPlay(isCleanFruitCode(e.value) ? "face_2" : "face_3");
}

void ChessBoxAnimLayer::playKindSound(const CollectedEntry& e) {
    if (EliminateWay == 1 || !e.isplay || e.value < 1 || e.value > 12) return;
    struct S {
        std::string_view file;
        double volume;
    };
    static const S sounds[] = {{CommonUtils::ef_apple_three, 0.4},      {CommonUtils::ef_orange_three, 0.6},
                               {CommonUtils::ef_grape_three, 0.2},      {CommonUtils::ef_strawberry_three, 0.2},
                               {CommonUtils::ef_lemon_three, 0.13},     {CommonUtils::ef_blueberry_three, 0.2}};
    const S& s = sounds[pieceKind(e.value) - 1];
    CommonUtils::playEffect(s.file, s.volume);
}

void ChessBoxAnimLayer::FruitAnimation(CollectedEntry e) {
    if (!e.itemSprite) return;
    engine::Point end{320, 600};
    if (isBoss()) {
        auto it = destTargetPosList.find(Constants::WildBoar);
        if (it != destTargetPosList.end()) end = {it->second.x, it->second.y + 50};
    } else if (auto it = destTargetPosList.find(e.value); it != destTargetPosList.end()) {
        end = it->second;
    }
    poseForFlight(e);
    playKindSound(e);
    const auto start = e.itemSprite->getPosition();
    const float side = start.x <= end.x ? 2 * cb_GridSize.width : -2 * cb_GridSize.width;
    engine::BezierConfig path{start, {start.x + side, (start.y + end.y) / 2}, end};
    auto flight = engine::Spawn::create({engine::EaseInOut::create(engine::BezierTo::create(kFlightTime, path), 3),
                                         engine::ScaleTo::create(0.35f, 0.5f)});
    auto done = engine::CallFunc::create([this, e] { arrive(e, true); });
    e.itemSprite->runAction(engine::Sequence::create({flight, done}));
}

void ChessBoxAnimLayer::FruitAnimationSmallScale(CollectedEntry e) {
    if (!e.itemSprite) return;
    poseForFlight(e);
    playKindSound(e);
    auto pop = engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.3f), engine::ScaleTo::create(0.3f, 0.0f)});
    auto done = engine::CallFunc::create([this, e] { arrive(e, false); });
    e.itemSprite->runAction(engine::Sequence::create({pop, done}));
}

void ChessBoxAnimLayer::arrive(const CollectedEntry& e, bool flown) {
    RefPtr<engine::Node> keep = e.itemSprite;
    keep->setScale(1);
    if (keep->getParent()) keep->removeFromParent();
    if (isFruitCode(e.value) && e.itemObj)
        FruitFactoryPlayer::instance().freeBoxFruit(keep.get(), pieceKind(e.value), e.itemObj.get());
    if (e.value == Constants::GOODSTYPE_FLOWERS && e.tag) tabFlowerList.erase(*e.tag);
    if (!flown || !destTargetPosList.count(e.value) || !StagePropertyController) return;
    const int count = e.count.value_or(1);
    if (!isBoss()) {
        StagePropertyController->UpdateItemTargetCount(e.value, count);
        return;
    }
    if (e.isplay) CommonUtils::playEffect(CommonUtils::ef_boss_attacked);
    const int taken = StagePropertyController->updateItemTargetForBoss(e.value, count);
    StagePropertyController->WildBoarHittedAnim();
    turnOnceTotalBloodvalue += taken;
}

void ChessBoxAnimLayer::subBossBloodAnim() {
    if (!isBoss() || turnOnceTotalBloodvalue == 0) return;
    const int total = turnOnceTotalBloodvalue;
    turnOnceTotalBloodvalue = 0;
    if (StagePropertyController) StagePropertyController->WildBoarSubBloodAnim(total);
}

// ---------------------------------------------------------------- copies

void ChessBoxAnimLayer::recycleFruit(engine::Node* node, FriutBase* copy, int kind) {
    if (!node) return;
    RefPtr<engine::Node> keep(node);
    if (node->getParent()) node->removeFromParent();
    for (auto it = landingByTag.begin(); it != landingByTag.end();)
        it = it->second.get() == copy ? landingByTag.erase(it) : std::next(it);
    FruitFactoryPlayer::instance().freeBoxFruit(node, kind, copy);
}

void ChessBoxAnimLayer::FruitAnimationForSelf(int cell, int value, double x, double y, const std::string& animName,
                                              const landerChange& change, bool islastdrop,
                                              std::function<void()> onEnd) {
    if (!layer || value < 1 || value > 12) {
        if (onEnd) onEnd();
        return;
    }
    auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(pieceKind(value));
    node->removeChildByTag(kCountBadgeTag);
    node->setScale(1);
    if (isCleanFruitCode(value)) {
        if (callbackListener && CellArray::isCell(cell)) {
            const auto& piece = callbackListener->cb_cgArray[cell].item;
            if (piece.cg_count - 1 > 0 && !isDirtyFruitCode(piece.cg_value))
                if (auto badge = makeCountBadge(piece.cg_value, piece.cg_count, kCountBadgeTag)) {
                    badge->setPosition({cb_GridSize.width * kBadgeOffsetX, cb_GridSize.height * kBadgeOffsetY});
                    node->addChild(badge.get(), 5, kCountBadgeTag);
                }
        }
        copy->DefaultPlay("face");
    } else {
        copy->DefaultPlay("dirty_1");
    }
    node->setPosition(pt(x, y));
    if (change.tag >= 0) {
        landingByTag[change.tag] = copy;
        addOnce(layer.get(), node, 0, change.tag);
    } else {
        addOnce(layer.get(), node, 0);
    }
    copy->play(animName, cell, change, this, islastdrop, std::move(onEnd));
}

void ChessBoxAnimLayer::playDirtyLook(int cell, int cleanCode, double x, double y, std::function<void()> onEnd) {
    auto copy = makeFriutCopy(cleanCode, onEnd ? onEnd : [] {});
    if (!copy) {
        // No copy for this code: end at once, so the caller still shows its piece.
        engine::log("animation layer: no dirty copy for value " + std::to_string(cleanCode));
        if (onEnd) onEnd();
        return;
    }
    copy->createLayer()->setPosition(pt(x, y));
    copy->keepUntilRemoved();
    copy->index = cell;
    addOnce(top(), copy->layer.get(), 1);
    copy->DefaultPlay("dirty");
}

// ---------------------------------------------------------------- overlays

void ChessBoxAnimLayer::AddIceLander(int cell, double x, double y, bool isUpdate) {
    if (!layer) return;
    const int tag = kIceTagBase + cell;
    auto& rec = tabIceLanderList[tag];
    rec.isUpdate = isUpdate;
    if (!layer->getChildByTag(tag)) {
        auto ice = engine::makeRef<FarmIceLander>();
        ice->createLayer()->setPosition(pt(x, y));
        layer->addChild(ice->layer.get(), 1, tag);
        rec.obj = ice.get();
    }
}

void ChessBoxAnimLayer::updateIceLander(int cell, bool isUpdate) {
    auto it = tabIceLanderList.find(kIceTagBase + cell);
    if (it != tabIceLanderList.end()) it->second.isUpdate = isUpdate;
}

void ChessBoxAnimLayer::IceLanderAnimation() {
    for (auto& [tag, rec] : tabIceLanderList) {
        if (!rec.isUpdate) continue;
        rec.isUpdate = false;
        if (rec.obj) rec.obj->play("ice_broken");
    }
}

void ChessBoxAnimLayer::AddFlowerSp(int cell, int pre, int curr, double x, double y) {
    if (!layer) return;
    const int tag = kFlowerTagBase + cell;
    auto& rec = tabFlowerList[tag];
    rec.pre = pre;
    rec.curr = curr;
    rec.isUpdate = true;
    if (!layer->getChildByTag(tag)) {
        auto flower = engine::makeRef<FarmFlower>();
        flower->createLayer()->setPosition(pt(x, y));
        layer->addChild(flower->layer.get(), 0, tag);
        rec.obj = flower.get();
    }
}

void ChessBoxAnimLayer::FlowerAnimation() {
    std::vector<CollectedEntry> flights;
    for (auto& [tag, rec] : tabFlowerList) {
        if (!rec.isUpdate) continue;
        rec.isUpdate = false;
        if (rec.curr != DEFAULT_FRUIT_ANIM_STATUS) {
            if (rec.pre == BUD_STATUS && rec.obj) rec.obj->play("flower_1");
            else if (rec.pre == SEMI_BUD_STATUS && rec.obj) rec.obj->play("flower_2");
            continue;
        }
        CollectedEntry e;
        e.value = Constants::GOODSTYPE_FLOWERS;
        e.itemSprite = rec.obj ? rec.obj->layer.get() : layer->getChildByTag(tag);
        e.tag = tag;
        e.count = 1;
        flights.push_back(std::move(e));
    }
    for (auto& e : flights) FruitAnimation(std::move(e));
}

void ChessBoxAnimLayer::AddPailSp(int cell, int pre, int curr, double x, double y) {
    if (!layer) return;
    const int tag = kPailTagBase + cell;
    auto& rec = tabPailList[tag];
    rec.pre = pre;
    rec.curr = curr;
    rec.isUpdate = false;
    if (!layer->getChildByTag(tag)) {
        auto pail = engine::makeRef<FarmPail>();
        pail->createLayer()->setPosition(pt(x, y));
        layer->addChild(pail->layer.get(), 2, tag);
        rec.obj = pail.get();
    } else {
        rec.isUpdate = true;
    }
}

void ChessBoxAnimLayer::PailAnimation() {
    for (auto& [tag, rec] : tabPailList) {
        if (!rec.isUpdate) continue;
        rec.isUpdate = false;
        if (rec.pre != HIGHWATER_STATUS) {
            if (rec.pre == EMPTY_STATUS && rec.obj) rec.obj->play("box_1");
            else if (rec.pre == MIDDLEWATER_STATUS && rec.obj) rec.obj->play("box_2");
            continue;
        }
        if (rec.obj) rec.obj->play("box_3");
        CommonUtils::playEffect(CommonUtils::ef_blueberry_fly);
        if (!callbackListener || !rec.obj || !rec.obj->layer) continue;
        auto it = callbackListener->cb_destinationWater.find(tag);
        if (it == callbackListener->cb_destinationWater.end()) continue;
        const auto from = rec.obj->layer->getPosition();
        for (const auto& target : it->second) {
            auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(6);
            copy->DefaultPlay("face");
            node->removeChildByTag(kCountBadgeTag);
            node->removeChildByTag(kJetBadgeTag);
            node->setScale(0);
            node->setPosition(from);
            addOnce(layer.get(), node, 0);
            WaterMoveAnim(node, copy, target, from);
        }
    }
}

void ChessBoxAnimLayer::WaterMoveAnim(engine::Node* node, FriutBase* copy, const WaterTarget& target,
                                      engine::Point s) {
    const engine::Point e = pt(target.x, target.y);
    const float h = cb_GridSize.height;
    RefPtr<engine::ActionInterval> path;
    if (e.x != s.x) {
        path = engine::BezierTo::create(0.7f, {s, {s.x, s.y + 6 * h}, e});
    } else if (e.y > s.y) {
        path = engine::MoveTo::create(0.7f, e);
    } else {
        path = engine::Sequence::create({engine::MoveTo::create(0.35f, {s.x, s.y + 6 * h}), engine::MoveTo::create(0.35f, e)});
    }
    auto grow = engine::Sequence::create({engine::ScaleTo::create(0.35f, 1.2f), engine::ScaleTo::create(0.35f, 1.0f)});
    // The jet aims at the piece settled in the cell now; it lands on it only if it is still there.
    std::shared_ptr<GoodsSprite> aimed;
    int aimedValue = 0;
    if (callbackListener && CellArray::isCell(target.index)) {
        aimed = callbackListener->cb_cgArray[target.index].item.cg_Sprite;
        aimedValue = callbackListener->cb_cgArray[target.index].item.cg_value;
    }
    ++jetsInFlight_;
    RefPtr<FriutBase> keep(copy);
    const int cell = target.index;
    auto done = engine::CallFunc::create([this, keep, cell, aimed, aimedValue] { jetLanded(keep.get(), cell, aimed, aimedValue); });
    node->runAction(engine::Sequence::create({engine::Spawn::create({engine::EaseInOut::create(path, 3), grow}), done}));
}

void ChessBoxAnimLayer::jetLanded(FriutBase* copy, int cell, const std::shared_ptr<GoodsSprite>& aimed, int aimedValue) {
    auto landed = [this] { --jetsInFlight_; };
    if (!callbackListener || !CellArray::isCell(cell)) {
        recycleFruit(copy->layer.get(), copy, 6);
        landed();
        return;
    }
    auto& c = callbackListener->cb_cgArray[cell];
    auto& piece = c.item;
    const bool same = piece.cg_Sprite && piece.cg_Sprite == aimed && piece.cg_value == aimedValue &&
                      piece.cg_move_status == WAIT_STATUS;
    if (!same) {
        recycleFruit(copy->layer.get(), copy, 6);
        landed();
        return;
    }
    piece.setCustomGoodsVisible(false);
    const bool dirt = c.ground() == Constants::TERRAIN_DIRT;
    std::optional<landerChange> change;
    if (dirt) change = landerChange{true, Constants::NormalToDirt, false, false, -1};
    piece.setValue(dirt ? 12 : 6);
    const int count = piece.getGoodsCount();
    if (count - 1 > 0)
        if (auto badge = makeCountBadge(piece.cg_value, count, kJetBadgeTag)) {
            badge->setPosition({cb_GridSize.width * kBadgeOffsetX, cb_GridSize.height * kBadgeOffsetY});
            copy->layer->addChild(badge.get(), 5, kJetBadgeTag);
        }
    const auto sprite = piece.cg_Sprite;
    copy->play("xialuo", cell, change, this, false,
               [this, cell, sprite, dirt, landed] {
                   landed();
                   if (!callbackListener) return;
                   auto& cc = callbackListener->cb_cgArray[cell];
                   auto& p = cc.item;
                   if (p.cg_Sprite != sprite) return;
                   if (!dirt) {
                       const int n = p.getGoodsCount();
                       if (n > 1) {
                           if (p.cg_Sprite) p.cg_Sprite->addChild(kCountBadgeTag);
                           drawCountBadge(cell, n);
                       } else if (cc.ground() == Constants::TERRAIN_LAWN) {
                           p.setGoodsCount(n + 2);
                           if (p.cg_Sprite) p.cg_Sprite->addChild(kCountBadgeTag);
                           drawCountBadge(cell, n + 2);
                       }
                   }
                   p.setCustomGoodsVisible(true);
               },
               true);
}

// ---------------------------------------------------------------- hints, focus, praise

void ChessBoxAnimLayer::GoodsSpriteTipsAnim(int cell, int value, double x, double y, const std::string& animName,
                                            int tag) {
    if (!layer) return;
    RefPtr<GoodsSpriteTipsNode> tip;
    if (!GoodsSpriteTipsObjArr.empty()) {
        tip = GoodsSpriteTipsObjArr.back();
        GoodsSpriteTipsObjArr.pop_back();
    } else {
        tip = engine::makeRef<GoodsSpriteTipsNode>();
        tip->createLayer();
    }
    tip->layer->removeChildByTag(kCountBadgeTag);
    if (isCleanFruitCode(value) && callbackListener && CellArray::isCell(cell)) {
        const auto& piece = callbackListener->cb_cgArray[cell].item;
        if (auto badge = makeCountBadge(piece.cg_value, piece.cg_count, kCountBadgeTag)) {
            badge->setPosition({cb_GridSize.width * kBadgeOffsetX, cb_GridSize.height * kBadgeOffsetY});
            tip->layer->addChild(badge.get(), 5, kCountBadgeTag);
        }
    }
    tip->DefaultPlay(animName + "_move_copy");
    tip->layer->setPosition(pt(x, y));
    cb_fruitObj[tag] = tip;
    addOnce(layer.get(), tip->layer.get(), 0, tag);
    tip->play(cell, this, animName + "_move");
}

void ChessBoxAnimLayer::hintEnded(GoodsSpriteTipsNode* tip) {
    RefPtr<GoodsSpriteTipsNode> keep(tip);
    if (!tip->layer->getParent()) return;  // recycled already
    tip->layer->removeChildByTag(kCountBadgeTag);
    tip->layer->removeFromParent();
    for (auto it = cb_fruitObj.begin(); it != cb_fruitObj.end();)
        it = it->second.get() == tip ? cb_fruitObj.erase(it) : std::next(it);
    GoodsSpriteTipsObjArr.push_back(keep);
    if (callbackListener && CellArray::isCell(tip->index)) {
        auto& piece = callbackListener->cb_cgArray[tip->index].item;
        if (piece.cg_move_status != CLEAR_STATUS) piece.setCustomGoodsVisible(true);
    }
}

void ChessBoxAnimLayer::CleanPreTipsFruit(const std::vector<PreTipsEntry>& entries) {
    if (!layer) return;
    for (const auto& e : entries) {
        if (!layer->getChildByTag(e.BaseTag)) continue;
        auto it = cb_fruitObj.find(e.BaseTag);
        if (it == cb_fruitObj.end()) continue;
        RefPtr<GoodsSpriteTipsNode> tip = it->second;
        tip->index = e.index;
        hintEnded(tip.get());
    }
    cb_fruitObj.clear();
}

void ChessBoxAnimLayer::SetFruitFocusTipsAnim(double x, double y, const std::string& animName) {
    if (!layer) return;
    if (!focusTip) {
        focusTip = engine::makeRef<FruitFocusTips>();
        focusTip->createLayer();
    } else {
        RemoveFruitFocusTipsAnim();
    }
    focusTip->layer->setPosition(pt(x, y));
    addOnce(layer.get(), focusTip->layer.get(), 3, kFocusTag);
    focusTip->PlayFocusTipsAnim(animName);
}

void ChessBoxAnimLayer::RemoveFruitFocusTipsAnim() {
    if (layer && layer->getChildByTag(kFocusTag)) layer->removeChildByTag(kFocusTag);
}

void ChessBoxAnimLayer::SetFontEffect(const std::string& type, double x, double y) {
    if (!layer) return;
    if (!fontEffect) {
        fontEffect = engine::makeRef<FarmFontEffectTipsNode>();
        fontEffect->createLayer();
    }
    fontEffect->layer->setPosition(pt(x, y));
    addOnce(layer.get(), fontEffect->layer.get(), 3, kFontTag);
    fontEffect->PlayFontEffectAnim(type);
}

void ChessBoxAnimLayer::refreshChessAnim(double x, double y) {
    if (!layer) return;
    engine::Node* parent = layer->getParent() ? layer->getParent() : layer.get();
    if (parent->getChildByTag(kRefreshTag)) return;
    auto banner = engine::makeRef<RefreshChessBoxLayer>();
    banner->createLayer()->setPosition(pt(x, y));
    banner->keepUntilRemoved();
    parent->addChild(banner->layer.get(), 0, kRefreshTag);
}

// ---------------------------------------------------------------- props

engine::RefPtr<EffectNode> ChessBoxAnimLayer::replaceStrikeNode(int tag) {
    auto it = strikeNodes_.find(tag);
    if (it == strikeNodes_.end()) return nullptr;
    RefPtr<EffectNode> old = it->second;
    strikeNodes_.erase(it);
    return old;
}

void ChessBoxAnimLayer::SetEradicateAnimInChess(double x, double y) {
    if (!layer) return;
    // A second shovel replaces the first, so every use strikes once.
    if (auto old = replaceStrikeNode(kShovelTag)) static_cast<PropStrikeNode*>(old.get())->strikeNow();
    if (layer->getChildByTag(kShovelTag)) layer->removeChildByTag(kShovelTag);
    auto shovel = engine::makeRef<FarmEradicateLayer>([this] {
        if (StagePropertyController) StagePropertyController->shovelAnimCallback();
    });
    shovel->createLayer()->setPosition(pt(x, y));
    shovel->keepUntilRemoved();
    strikeNodes_[kShovelTag] = shovel.get();
    layer->addChild(shovel->layer.get(), 0, kShovelTag);
}

void ChessBoxAnimLayer::SetCartsAnimInChess(double x, double y) {
    if (!layer || layer->getChildByTag(kCartTag)) return;
    auto cart = engine::makeRef<FarmCartsLayer>();
    cart->createLayer()->setPosition(pt(x, y));
    cart->keepUntilRemoved();
    layer->addChild(cart->layer.get(), 4, kCartTag);
}

void ChessBoxAnimLayer::SetMagicAnimInChess(double x, double y) {
    if (!layer) return;
    if (auto old = replaceStrikeNode(kMagicTag)) static_cast<PropStrikeNode*>(old.get())->strikeNow();
    if (layer->getChildByTag(kMagicTag)) layer->removeChildByTag(kMagicTag);
    auto wand = engine::makeRef<FarmMagicLayer>([this] {
        if (StagePropertyController) StagePropertyController->MagicFruitCallback();
    });
    wand->createLayer()->setPosition(pt(x, y));
    wand->keepUntilRemoved();
    strikeNodes_[kMagicTag] = wand.get();
    layer->addChild(wand->layer.get(), 1, kMagicTag);
}

void ChessBoxAnimLayer::EggBrokenAnimForSelf(int cell, int value, double x, double y, const std::string& animName,
                                             bool flag, bool isjudge, std::function<void()> onEnd) {
    if (!layer) return;
    CatepillarArgs args;
    args.flag = flag;
    args.value = value;
    args.isjudge = isjudge;
    RefPtr<CatepillarBase> egg;
    if (isChickenLineCode(value))
        egg = engine::makeRef<CatepillarLayer>(args);
    else if (isDinosaurLineCode(value))
        egg = engine::makeRef<CatepillarLayer2>(args);
    else {
        engine::log("animation layer: no egg-line node for value " + std::to_string(value));
        if (onEnd) onEnd();
        return;
    }
    egg->createLayer()->setPosition(pt(x, y));
    egg->keepUntilRemoved();
    layer->addChild(egg->layer.get(), 0);
    egg->play(animName, cell, this, std::move(onEnd));
}

void ChessBoxAnimLayer::eggStepWritten(int cell, int value, bool isjudge) {
    if (!callbackListener || !CellArray::isCell(cell)) return;
    auto& piece = callbackListener->cb_cgArray[cell].item;
    piece.setValue(value);
    piece.setCustomGoodsVisible(true);
    if (isjudge && callbackListener->flowPort) callbackListener->flowPort->DropCallbackFunction(false);
}

// ---------------------------------------------------------------- bomb and hero mode

void ChessBoxAnimLayer::NineBoom(int, double x, double y) {
    auto boom = engine::makeRef<::NineBoom>();
    boom->createLayer()->setPosition(pt(x, y));
    boom->keepUntilRemoved();
    addOnce(top(), boom->layer.get(), 2);
}

void ChessBoxAnimLayer::HeroFly(double sx, double sy, int cell, double, std::function<void()> onArrive) {
    engine::Point to = pt(sx, sy);
    if (callbackListener && CellArray::isCell(cell)) to = callbackListener->getXYWithIndex(cell);
    auto made = ::HeroFly::create(sx, sy, to.x, to.y, std::move(onArrive), &timers_);
    addOnce(top(), made.fly->layer.get(), 2);
    made.fly->layer->runAction(made.action);
}

void ChessBoxAnimLayer::HeroModeBoom(int cell, std::function<void()> onDone) {
    auto boom = engine::makeRef<::HeroModeBoom>(std::move(onDone));
    engine::Point at{0, 0};
    if (callbackListener && CellArray::isCell(cell)) at = callbackListener->getXYWithIndex(cell);
    boom->createLayer()->setPosition(at);
    boom->keepUntilRemoved();
    addOnce(top(), boom->layer.get(), 1);
}

void ChessBoxAnimLayer::eggHatched(int value, double x, double y) {
    AddEggAnimal(value, x, y);
    if (!flow) return;
    flow->GroupDropSource();
    flow->dealDropDataUpdates();
    flow->GainFruitAnimation();
}

// ---------------------------------------------------------------- the thief

void ChessBoxAnimLayer::AddPigAnimInChess(double x, double y) {
    if (!layer) return;
    if (!pigObj) {
        pigObj = engine::makeRef<PigNode>([this] {
            if (flow) flow->thiefRunEnd(pigIndex);
        });
        pigObj->createLayer();
    }
    pigObj->layer->setPosition(pt(x, y));
    addOnce(layer.get(), pigObj->layer.get(), 4, kPigTag);
    pigIndex = callbackListener ? callbackListener->getIndexWithXY(x, y) : 0;
    // A steal takes the hint copy that may still stand on its cell.
    for (auto it = cb_fruitObj.begin(); it != cb_fruitObj.end();) {
        RefPtr<GoodsSpriteTipsNode> tip = it->second;
        ++it;
        if (tip->index == pigIndex) {
            tip->layer->removeChildByTag(kCountBadgeTag);
            if (tip->layer->getParent()) tip->layer->removeFromParent();
            std::erase_if(cb_fruitObj, [&](const auto& kv) { return kv.second.get() == tip.get(); });
            GoodsSpriteTipsObjArr.push_back(tip);
            it = cb_fruitObj.begin();
        }
    }
    pigObj->PlayPigAnim("pigeat");
}

void ChessBoxAnimLayer::PigHitedStun() {
    if (layer && layer->getChildByTag(kPigTag) && pigObj) pigObj->PlayPigAnim("pigyun");
}

void ChessBoxAnimLayer::PigFleeAnimInChess() {
    if (layer && layer->getChildByTag(kPigTag) && pigObj) pigObj->PlayPigAnim("pigrun");
}

// ---------------------------------------------------------------- end-of-stage bonus game

std::function<engine::Rect()> ChessBoxAnimLayer::addBubble(int id, bool gem) {
    if (!layer) return [] { return engine::Rect(); };
    auto bubble = engine::Sprite::createWithSpriteFrameName("PaopaoQipao.png");
    auto icon = engine::Sprite::createWithSpriteFrameName(gem ? "PaopaoGem.png" : "PaopaoJinbi.png");
    const auto size = bubble->getContentSize();
    icon->setPosition({size.width / 2, size.height / 2});
    icon->setScale(0.6f);
    bubble->addChild(icon.get(), 1);
    const float x = static_cast<float>(80 + engine::random().nextInt(0, 480)) - layer->getPosition().x;
    bubble->setPosition({x, -size.height});
    bubble->setScale(0.6f);
    engine::Node* parent = top();
    addOnce(parent, bubble.get(), 5);
    bubbles_[id] = bubble.get();
    const float rise = layer->getContentSize().height + 2 * size.height;
    auto bob = engine::Sequence::create({engine::MoveBy::create(0.8f, {18, 0}), engine::MoveBy::create(0.8f, {-18, 0})});
    bubble->runAction(engine::Sequence::create(
        {engine::MoveBy::create(4.0f, {0, rise}), engine::CallFuncN::create([this, id](engine::Node* n) {
             n->removeFromParent();
             bubbles_.erase(id);
         })}));
    bubble->runAction(engine::RepeatForever::create(bob));
    RefPtr<engine::Node> keep(bubble.get());
    return [keep] {
        if (!keep->getParent()) return engine::Rect();
        auto box = keep->getBoundingBox();
        const auto origin = keep->getParent()->convertToWorldSpace(box.origin);
        return engine::Rect(origin.x, origin.y, box.size.width, box.size.height);
    };
}

void ChessBoxAnimLayer::burstBubble(int id, const std::string& won) {
    auto it = bubbles_.find(id);
    if (it == bubbles_.end()) return;
    RefPtr<engine::Node> bubble = it->second;
    bubbles_.erase(it);
    bubble->stopAllActions();
    if (!won.empty() && bubble->getParent()) {
        auto tip = engine::Label::create(won, "", 34);
        tip->setPosition(bubble->getPosition());
        bubble->getParent()->addChild(tip.get(), 6);
        tip->runAction(engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(0.6f, {0, 60}), engine::FadeOut::create(0.6f)}),
                                                 engine::RemoveSelf::create()}));
    }
    bubble->runAction(engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(0.15f, 1.0f), engine::FadeOut::create(0.15f)}),
                                                engine::RemoveSelf::create()}));
}

void ChessBoxAnimLayer::addMole(int id, int, double x, double y, int, std::function<void()> onEatEnd,
                                std::function<void()> onRunEnd) {
    if (!layer) return;
    auto mole = engine::makeRef<PigNode>(nullptr);
    mole->createLayer()->setPosition(pt(x, y));
    moleObjs_[id] = mole;
    addOnce(layer.get(), mole->layer.get(), 4, kPigTag);
    RefPtr<PigNode> keep = mole;
    mole->onSequenceEnd([this, id, keep, onEatEnd, onRunEnd](const std::string& name) {
        if (name == "pigeat") {
            if (onEatEnd) onEatEnd();
            if (moleObjs_.count(id)) keep->PlayPigAnim("pigrun");
        } else if (name == "pigrun") {
            keep->removeLayer();
            moleObjs_.erase(id);
            if (onRunEnd) onRunEnd();
        }
    });
    mole->PlayPigAnim("pigeat");
}

void ChessBoxAnimLayer::hitMole(int id, const std::string& won, std::function<void()> onStunEnd) {
    auto it = moleObjs_.find(id);
    if (it == moleObjs_.end()) {
        if (onStunEnd) onStunEnd();
        return;
    }
    RefPtr<PigNode> mole = it->second;
    moleObjs_.erase(it);
    if (!won.empty() && mole->layer->getParent()) {
        auto tip = engine::Label::create(won, "", 34);
        tip->setPosition(mole->layer->getPosition() + engine::Vec2(0, 50));
        mole->layer->getParent()->addChild(tip.get(), 6);
        tip->runAction(engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(0.6f, {0, 60}), engine::FadeOut::create(0.6f)}),
                                                 engine::RemoveSelf::create()}));
    }
    mole->onSequenceEnd([mole, onStunEnd](const std::string& name) {
        if (name != "pigyun") return;
        mole->removeLayer();
        if (onStunEnd) onStunEnd();
    });
    mole->PlayPigAnim("pigyun");
}
