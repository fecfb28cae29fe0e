/*
 * Copies the piece records of box_ onto engine sprites every frame, and runs the moves, collection
 * flights and short effects. Two layers share the work: board_ holds tiles, pieces, focus ring and
 * ice, while anim_ holds what flies or fades. A piece listed in moving_ is placed by its running
 * action, the others by their records. Collected pieces wait in gains_ until GainFruitAnimation
 * sends them off; each landing goes through arrive to stage_, and in boss mode adds to damage_
 * until subBossBloodAnim shows the sum. createLayer has to run before flights, the thief or
 * setTargetItemPos, which use anim_ unchecked.
 */
#include "stage/StageBoardView.h"

#include "board/FruitChessBox.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "view/ChessBoxStagePort.h"

namespace {
// One tag serves two trees: it marks the badge on a piece record and finds the matching label on
// that record's sprite.
constexpr int kBadgeTag = kCountBadgeTag;
constexpr double kFlightTime = 0.55;
constexpr double kStepTime = 0.12;

std::string pieceFrame(int code) { return UI::getResFileName(code); }

// Wraps a move in its segment's easing; an ease other than InOut or Out runs at constant speed.
engine::RefPtr<engine::FiniteTimeAction> eased(engine::RefPtr<engine::ActionInterval> a, const GoodsMoveSegment& s) {
    switch (s.ease) {
        case GoodsMoveSegment::Ease::InOut: return engine::EaseInOut::create(a, static_cast<float>(s.rate));
        case GoodsMoveSegment::Ease::Out: return engine::EaseOut::create(a, static_cast<float>(s.rate));
        default: return a;
    }
}
}  // namespace

StageBoardView::StageBoardView() {
    board_ = engine::Node::create();
    board_->setContentSize({640, 640});
    board_->schedule([this](float) { syncSprites(); }, 0);
}

StageBoardView::~StageBoardView() {
    // The per-frame callback captures this, and the node can outlive the view if its parent still
    // holds a reference.
    if (board_) board_->unscheduleAllCallbacks();
}

// The view keeps the owning reference, so repeated calls hand out the same node.
engine::Node* StageBoardView::createLayer() {
    if (!anim_) {
        anim_ = engine::Node::create();
        anim_->setContentSize({640, 640});
    }
    return anim_.get();
}

void StageBoardView::initData(const std::vector<StageTargetPos>& positions, const std::string& gameMode) {
    positions_ = positions;
    gameMode_ = gameMode;
}

// Overwrites the positions in place, so it runs once per initData: a second call would convert
// points that are already in layer space.
void StageBoardView::setTargetItemPos() {
    for (auto& p : positions_) p.pos = anim_->convertToNodeSpace(p.pos);
}

// Delays run on the board's timer group once there is a board, otherwise on the animation layer.
// With neither, fn is dropped and never runs.
void StageBoardView::later(double seconds, std::function<void()> fn) {
    if (box_) {
        box_->timers.performWithDelay(seconds, std::move(fn));
    } else if (anim_) {
        anim_->scheduleOnce(std::move(fn), static_cast<float>(seconds));
    }
}

void StageBoardView::puff(const std::string& frame, engine::Point at, float scale, float seconds) {
    if (!anim_) return;
    auto s = UI::getUISprite(frame);
    s->setPosition(at);
    s->setScale(scale * 0.6f);
    anim_->addChild(s.get(), 5);
    s->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(seconds, scale), engine::FadeOut::create(seconds)}),
         engine::RemoveSelf::create()}));
}

// Runs from each sync but does its work once, at the first sync that has a board. The cells must
// be filled in by then, since a cell that becomes missing or present later doesn't change the
// tiles.
void StageBoardView::layTiles() {
    if (tilesLaid_ || !box_) return;
    tilesLaid_ = true;
    for (int i = 1; i <= 64; ++i) {
        const ChessCell& cell = box_->cb_cgArray[i];
        if (cell.isMissing()) continue;
        // Turns the 1-based cell into 0-based column and row: cell 10 gives column 1, row 1, an
        // even sum and so a light tile.
        const int column = (i - 1) % 8, row = (i - 1) / 8;
        auto tile = UI::getUISprite((column + row) % 2 == 0 ? "tile_light.png" : "tile_dark.png");
        tile->setPosition(box_->getXYWithIndex(i));
        board_->addChild(tile.get(), -10);
    }
}

// Brings the sprites in line with the records in three passes: gather counts from the cells,
// create or update a sprite for each record on the layer, then drop sprites whose record has gone.
// Sprites are keyed by record address, so the last pass must run before an address can be reused.
void StageBoardView::syncSprites() {
    if (!box_) return;
    layTiles();
    std::set<const GoodsSprite*> live;
    std::map<const GoodsSprite*, int> counts;
    for (int i = 1; i <= 64; ++i) {
        const auto& item = box_->cb_cgArray[i].item;
        // The count belongs to the cell, not the record, so it is looked up by the sprite the cell
        // points to.
        if (item.cg_Sprite) counts[item.cg_Sprite.get()] = item.cg_count;
    }
    for (const auto& rec : box_->cb_layer.children) {
        if (!rec || !rec->onLayer) continue;
        live.insert(rec.get());
        auto& s = sprites_[rec.get()];
        if (!s) {
            s = engine::Sprite::create();
            board_->addChild(s.get(), rec->zOrder);
        }
        if (rec->frame > 0) {
            const std::string name = pieceFrame(rec->frame);
            auto* current = s->getSpriteFrame();
            // The frame is set only when it differs, which spares resetting it on every frame of
            // the game.
            if (!current || current != UI::getUISpriteFrame(name)) s->setSpriteFrame(name);
        }
        s->setVisible(rec->visible && rec->frame > 0);
        // While a move runs, its action owns the position; writing the record's position here
        // would make the piece jump each frame.
        if (!moving_.count(rec.get())) s->setPosition(rec->position);
        if (s->getLocalZOrder() != rec->zOrder) s->setLocalZOrder(rec->zOrder);
        // A record that no cell points to reads as count 0 here and gets no badge.
        const bool badge = rec->hasChild(kBadgeTag) && counts[rec.get()] > 1;
        auto* label = dynamic_cast<engine::Label*>(s->getChildByTag(kBadgeTag));
        if (badge && !label) {
            auto l = engine::Label::create("", "", 22);
            l->setColor({255, 255, 255});
            l->setPosition({62, 16});
            s->addChild(l.get(), 1, kBadgeTag);
            label = l.get();
        }
        if (label) {
            label->setVisible(badge);
            // The badge shows the extra pieces beyond the first: a count of 3 reads "+2".
            if (badge) label->setString("+" + std::to_string(counts[rec.get()] - 1));
        }
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromParent(true);
        // The move's closing callback can no longer be relied on to clear this entry, and a new
        // record at the same address would otherwise never follow its position.
        moving_.erase(it->first);
        it = sprites_.erase(it);
    }
}

// Plays a piece's path as a chain of eased moves on its sprite, keeping the piece in moving_ until
// the chain ends. The record is found by tag; if several on the layer share one, the last wins.
void StageBoardView::runGoodsMoveAction(int tag, const GoodsMoveAction& action, std::function<void()> onEnd) {
    // A record added since the last frame has no sprite yet, so sync first.
    syncSprites();
    const GoodsSprite* rec = nullptr;
    if (box_)
        for (const auto& r : box_->cb_layer.children)
            if (r && r->onLayer && r->tag == tag) rec = r.get();
    auto found = rec ? sprites_.find(rec) : sprites_.end();
    if (found == sprites_.end() || action.moves.empty()) {
        // With no sprite or no path there is nothing to show, but onEnd still comes after the
        // action's full time, so the caller's timing holds.
        later(action.totalTime(), std::move(onEnd));
        return;
    }
    engine::Sprite* s = found->second.get();
    moving_.insert(rec);
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
    for (const auto& m : action.moves)
        steps.push_back(eased(engine::MoveTo::create(static_cast<float>(m.duration), m.to), m));
    auto* life = box_;
    steps.push_back(engine::CallFunc::create([this, rec, life, onEnd = std::move(onEnd)] {
        // Release the piece before onEnd, because onEnd may start its next move; erasing
        // afterwards would cancel that move's entry in moving_.
        moving_.erase(rec);
        if (life && onEnd) onEnd();
    }));
    // Both actions below start after this stop, which would otherwise end them too. The scale is
    // reset because a pulse cut short leaves the sprite at an in-between size.
    s->stopAllActions();
    s->setScale(1);
    s->runAction(engine::Sequence::create(steps));
    // The pulse runs beside the path rather than in its sequence, so it doesn't delay onEnd.
    if (action.hasPulse) {
        const auto& p = action.pulse;
        s->runAction(engine::Sequence::create({engine::ScaleTo::create(static_cast<float>(p.upTime), static_cast<float>(p.peak)),
                                               engine::ScaleTo::create(static_cast<float>(p.downTime), 1)}));
    }
}

void StageBoardView::SetFruitFocusTipsAnim(double x, double y, const std::string&) {
    if (!focus_) {
        focus_ = UI::getUISprite("focus_ring.png");
        board_->addChild(focus_.get(), 50);
    }
    focus_->setVisible(true);
    focus_->setPosition({static_cast<float>(x), static_cast<float>(y)});
}

void StageBoardView::RemoveFruitFocusTipsAnim() {
    if (focus_) focus_->setVisible(false);
}

// The delay equals the puff's length, so onEnd comes as the effect finishes.
void StageBoardView::FruitAnimationForSelf(int, int code, double x, double y, const std::string&, const landerChange&,
                                           bool, std::function<void()> onEnd) {
    puff(pieceFrame(code), {static_cast<float>(x), static_cast<float>(y)}, 1.2f, 0.3f);
    later(0.3, std::move(onEnd));
}

void StageBoardView::GoodsSpriteTipsAnim(int, int, double x, double y, const std::string&, int) {
    puff("effect_sparkle.png", {static_cast<float>(x), static_cast<float>(y)}, 1.0f, 0.6f);
}

void StageBoardView::CleanPreTipsFruit(const std::vector<PreTipsEntry>&) {}

void StageBoardView::AddPigAnimInChess(double x, double y) {
    if (!thief_) {
        thief_ = UI::getUISprite("thief_rabbit.png");
        anim_->addChild(thief_.get(), 6);
    }
    thief_->setVisible(true);
    thief_->setPosition({static_cast<float>(x), static_cast<float>(y)});
}

void StageBoardView::PigFleeAnimInChess() {
    if (thief_) thief_->setVisible(false);
}

void StageBoardView::refreshChessAnim(double x, double y) {
    puff("effect_ring.png", {static_cast<float>(x), static_cast<float>(y)}, 3.0f, 0.5f);
}

void StageBoardView::AddIceLander(int cell, double x, double y, bool) {
    // One sprite per cell is kept and reused; updateIceLander only hides it, so ice can return to
    // the same cell.
    auto& s = ice_[cell];
    if (!s) {
        s = UI::getUISprite("ice.png");
        board_->addChild(s.get(), 30);
    }
    s->setVisible(true);
    s->setOpacity(170);
    s->setPosition({static_cast<float>(x), static_cast<float>(y)});
}

void StageBoardView::updateIceLander(int cell, bool broken) {
    auto it = ice_.find(cell);
    if (it == ice_.end()) return;
    if (broken) {
        puff("ice_broken.png", it->second->getPosition(), 1.1f, 0.35f);
        it->second->setVisible(false);
    }
}

void StageBoardView::playTimeLine(const EffectTimeLine& timeLine, std::function<void()> onEnd) {
    double at = 0;
    for (const auto& step : timeLine.steps) {
        // The delayed call runs after this method has returned, so it takes its own copy of the
        // entries instead of a reference into timeLine.
        std::vector<EffectEntry> entries = step.entries;
        later(at, [this, entries] {
            for (const auto& e : entries) {
                // The entry's action goes first, so its changes to the board are in place before
                // the flash is drawn.
                if (e.action) e.action();
                if ((e.kind == EffectEntry::Kind::Flash || e.kind == EffectEntry::Kind::Combo) && box_ && e.cell >= 1 &&
                    e.cell <= 64)
                    puff("effect_flash.png", box_->getXYWithIndex(e.cell), 1.0f, 0.3f);
            }
        });
        at += kStepTime;
    }
    later(at, std::move(onEnd));
}

void StageBoardView::playDirtyLook(int, int, double x, double y, std::function<void()> onEnd) {
    puff("effect_cloud.png", {static_cast<float>(x), static_cast<float>(y)}, 1.2f, 0.5f);
    later(0.5, std::move(onEnd));
}

// Only queues the piece, with the place it starts from; it flies at the next GainFruitAnimation.
void StageBoardView::AddGainFruitSp(int code, double x, double y, int count, bool sound) {
    gains_.push_back({code, {static_cast<float>(x), static_cast<float>(y)}, count});
    if (sound) CommonUtils::playEffect(CommonUtils::ef_apple_three);
}

void StageBoardView::AddEggAnimal(int code, double x, double y) {
    gains_.push_back({code, {static_cast<float>(x), static_cast<float>(y)}, 1});
}

const StageTargetPos* StageBoardView::targetFor(int code) const {
    // Codes 7 to 12 count towards the goals of 1 to 6, so 9 looks for a goal of type 3. arrive
    // applies the same mapping and the two must agree.
    const int kind = code >= 7 && code <= 12 ? code - 6 : code;
    for (const auto& p : positions_)
        if (p.type == kind) return &p;
    return nullptr;
}

void StageBoardView::arrive(int type, int count) {
    if (!stage_) return;
    const int kind = type >= 7 && type <= 12 ? type - 6 : type;
    if (gameMode_ == Constants::FarmBossMode) {
        CommonUtils::playEffect(CommonUtils::ef_boss_attacked);
        // Sums what the stage reports for each hit; subBossBloodAnim shows the sum once and clears
        // it.
        damage_ += stage_->updateItemTargetForBoss(kind, count);
        stage_->WildBoarHittedAnim();
    } else {
        stage_->UpdateItemTargetCount(kind, count);
    }
}

// Sends each queued piece to its goal icon, or to the boar in boss mode, starting 0.04 s apart.
// Three pieces leave at 0, 0.04 and 0.08 s, the last lands at 0.63 s and onDone follows at 0.68 s.
// With nothing to fly, onDone still comes after 0.05 s.
void StageBoardView::GainFruitAnimation(std::function<void()> onDone) {
    const bool boss = gameMode_ == Constants::FarmBossMode;
    const StageTargetPos* boar = nullptr;
    for (const auto& p : positions_)
        if (p.type == Constants::WildBoar) boar = &p;
    double last = 0;
    int k = 0;
    for (const auto& g : gains_) {
        const StageTargetPos* goal = targetFor(g.code);
        // A piece without a goal neither flies nor counts, in boss mode too. It is skipped before
        // k advances, so it leaves no gap in the departures.
        if (!goal || (boss && !boar)) continue;
        const engine::Point to = boss ? boar->pos : goal->pos;
        const double delay = 0.04 * k++;
        auto s = UI::getUISprite(pieceFrame(g.code));
        s->setPosition(g.from);
        anim_->addChild(s.get(), 8);
        const int type = g.code, count = g.count;
        s->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(delay)),
             engine::Spawn::create({engine::EaseIn::create(engine::MoveTo::create(static_cast<float>(kFlightTime), to), 2),
                                    engine::ScaleTo::create(static_cast<float>(kFlightTime), 0.7f)}),
             engine::CallFunc::create([this, type, count] { arrive(type, count); }), engine::RemoveSelf::create()}));
        last = delay + kFlightTime;
    }
    gains_.clear();
    // The extra 0.05 s lets the last arrive report before onDone goes on to use the totals.
    later(last + 0.05, std::move(onDone));
}

void StageBoardView::subBossBloodAnim() {
    if (damage_ != 0 && stage_) stage_->WildBoarSubBloodAnim(damage_);
    damage_ = 0;
}

void StageBoardView::SetFontEffect(const std::string& name, double x, double y) {
    // Names are matched exactly as spelled here; an unlisted one gives an empty frame and shows
    // nothing.
    std::string frame = name == "Good"        ? "praise_good.png"
                        : name == "Excellent" ? "praise_excellent.png"
                        : name == "Prefect"   ? "praise_perfect.png"
                        : name == "Amazing"   ? "praise_amazing.png"
                                              : "";
    if (!frame.empty()) puff(frame, {static_cast<float>(x), static_cast<float>(y)}, 1.0f, 1.0f);
}

void StageBoardView::NineBoom(int, double x, double y) {
    puff("effect_bomb_blast.png", {static_cast<float>(x), static_cast<float>(y)}, 2.0f, 0.5f);
}

void StageBoardView::HeroFly(double, double, int cell, double, std::function<void()> onArrive) {
    if (box_ && cell >= 1 && cell <= 64) puff("effect_hero_flyer.png", box_->getXYWithIndex(cell), 1.0f, 0.5f);
    later(0.5, std::move(onArrive));
}

void StageBoardView::HeroModeBoom(int cell, std::function<void()> onDone) {
    if (box_ && cell >= 1 && cell <= 64) puff("effect_plus1.png", box_->getXYWithIndex(cell), 0.8f, 0.4f);
    later(0.4, std::move(onDone));
}

void StageBoardView::addMole(int, int, double, double, int, std::function<void()> onEatEnd,
                             std::function<void()> onRunEnd) {
    // The second delay starts inside the first, so onRunEnd always follows onEatEnd: 1.0 s and 1.5
    // s after the call.
    later(1.0, [this, onEatEnd, onRunEnd] {
        if (onEatEnd) onEatEnd();
        later(0.5, onRunEnd);
    });
}

void StageBoardView::hitMole(int, const std::string&, std::function<void()> onStunEnd) { later(0.5, std::move(onStunEnd)); }
