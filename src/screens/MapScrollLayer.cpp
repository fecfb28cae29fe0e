/*
 * Turns the numbered placeholders of the level map into stage buttons and keeps the markers, star
 * badges, flash and avatar around them in step with the stage record. A tap on a button and the
 * end of the avatar's walk both lead to starStageById, which opens the level start and sends the
 * map's side buttons away. Star changes arrive through an observer and replace one badge.
 * Callbacks that may outlast this object test its life token before touching it.
 */
#include "screens/MapScrollLayer.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "engine/actions.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "screens/CulledLayer.h"
#include "screens/Map.h"
#include "screens/MapDialogs.h"
#include "screens/MapMarkers.h"
#include "screens/MapStageButton.h"
#include "screens/MissionStartLayer.h"
#include "screens/ScreenLinks.h"
#include "screens/TeaShouzhi.h"

namespace {
constexpr const char* kStarEvent = "BUTTON_STARNUM_CHANGE";
constexpr float kWalkSeconds = 0.5f;
// The avatar stands above its button, moved this far to the side away from
// the next stage, so that it covers neither button.
constexpr float kAvatarSideShift = 32;

// The furthest stage as the map shows it: past the last stage (after its
// first win) the last stage stays the furthest one on the map.
int shownFurthest() {
    // With 60 stages and a current id of 61 this gives 60; with a current id of 12 it gives 12.
    StageDataPlayer& stages = StageDataPlayer::instance();
    return std::min(stages.getCurentStageId(), stages.getStageTotalCount());
}

bool isBossStage(int id) {
    // Stage 1 does not count as a boss stage, whatever its mode.
    return id != 1 && StageDataPlayer::instance().getGameModeByStageId(id) == Constants::FarmBossMode;
}

// Builds a marker's layer and adds it at a point of the level map.
template <class T>
void place(T& marker, engine::Node* parent, engine::Vec2 at, int depth) {
    engine::RefPtr<engine::Node> node = marker.createLayer();
    node->setPosition(at);
    parent->addChild(node.get(), depth);
}

// A marker stays on its stage until the stage's first star.
template <class Markers>
void dropWonMarkers(Markers& markers) {
    // Markers that stay also have their animation started again. The layer leaves the tree before
    // the entry is erased, because it is reached through that entry; erase then hands back the
    // next valid iterator.
    for (auto it = markers.begin(); it != markers.end();) {
        if (StageDataPlayer::instance().StageStarInfo(it->first) == 0) {
            it->second->PlayDefaultAnim();
            ++it;
        } else {
            if (it->second->layer) it->second->layer->removeFromParent(true);
            it = markers.erase(it);
        }
    }
}
}  // namespace

MapScrollLayer::MapScrollLayer(Record record) : LayoutLayer("mapScrollLayer1"), parObj(record.parObj) {}

MapScrollLayer::~MapScrollLayer() = default;

const LayoutBindingTable& MapScrollLayer::bindings() const {
    static const auto t = LayoutBindings<MapScrollLayer>().outlet("buttonBaseLayer", &MapScrollLayer::buttonBaseLayer);
    return t;
}

MapStageButton* MapScrollLayer::stageButton(int id) const {
    // Null for an id whose placeholder is not in the layout, so callers test the result.
    auto it = btn_stage.find(id);
    return it == btn_stage.end() ? nullptr : it->second.get();
}

void MapScrollLayer::initBeforeCreateLayer() { CulledLayer::registerLayoutType(); }

void MapScrollLayer::initUI() {
    StageDataPlayer& stages = StageDataPlayer::instance();
    layer->setContentSize({layer->getContentSize().width, kContentHeight});
    // Later steps add children to this node without a check, so a layout lacking it gets an empty
    // one; no placeholders are then found and no stage buttons made.
    if (!buttonBaseLayer) {
        buttonBaseLayer = engine::Node::create();
        layer->addChild(buttonBaseLayer.get());
    }
    const int total = stages.getStageTotalCount();
    const int furthest = stages.getCurentStageId();
    const int shown = shownFurthest();

    // The scenery the map opens on decodes while the rest of it is built.
    if (parObj) parObj->prepareOpeningScenery(layer->getChildByName("scenery"));

    // A placeholder's tag is its stage id. This loop runs before the steps below, which look
    // buttons up in btn_stage.
    for (int id = 1; id <= total; ++id)
        if (buttonBaseLayer->getChildByTag(id)) createStageButton(id, getCurStageButtonPos(id));

    if (engine::Node* placeholder = buttonBaseLayer->getChildByTag(furthest)) {
        // Measured from the placeholder, not from the button. For stage 1 at (100, 200) the finger
        // goes to (130, 150), while the button stands at (120, 260).
        const engine::Vec2 at = placeholder->getPosition() + engine::Vec2{30, -50};
        shouzhi = ScreenLinks::addFingerForBeginners(buttonBaseLayer.get(), at);
    }

    // Won stages up to the furthest get their badge, and later ones are locked with a blank title.
    // A furthest stage without stars needs neither and stays open.
    for (const auto& [id, button] : btn_stage) {
        const int stars = stages.StageStarInfo(id);
        if (id <= furthest && stars > 0) {
            reSetOneButtonStar(id);
        } else if (id > furthest) {
            button->setEnabled(false);
            button->setTitleForState("", engine::ControlState::Disabled);
        }
    }

    headObj = LayoutLayer::create<ButtonHead>();
    headLayer = headObj->createLayer();
    headObj->holdLayer();
    // Without a button for the shown stage the avatar's layer stays out of the tree;
    // headMoveToNext adds it when it is needed.
    if (engine::ControlButton* button = stageButton(shown)) {
        headLayer->setPosition(button->getPosition());
        if (engine::Node* avatar = headObj->outletNode("sp_avatar")) avatar->setPositionX(avatarSide(shown));
        buttonBaseLayer->addChild(headLayer.get());
    }

    auto alive = lifeToken();
    // An event without a "stageId" reads as 0, which has no button, so nothing changes.
    stages.registObserver(kStarEvent, this, [this, alive](const void*, const Value& args) {
        if (!alive.expired()) reSetOneButtonStar(static_cast<int>(args["stageId"].intOr(0)));
    });

    // Until stage 1 has three stars its level start opens as soon as the map is built. It comes
    // last because starStageById also removes the finger placed above.
    if (stages.StageStarInfo(1) < 3) starStageById(1);
}

void MapScrollLayer::createStageButton(int id, engine::Vec2 position) {
    const bool boss = isBossStage(id);
    // The id travels as the button's title: onStageClick parses it back to learn which stage was
    // tapped.
    engine::RefPtr<MapStageButton> button = MapStageButton::create(
        boss ? "biao_hong.png" : "biao_lan.png", boss ? "biao_hong_hui.png" : "biao_hui.png", std::to_string(id));
    button->setPosition(position);
    auto alive = lifeToken();
    button->addHandlerForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE,
                                       [this, alive](engine::Node* sender, int event) {
                                           if (!alive.expired()) onStageClick(sender, event);
                                       });
    // Added without a tag, so that getChildByTag(id) goes on finding the placeholder.
    buttonBaseLayer->addChild(button.get());
    btn_stage[id] = button;

    if (boss) {
        auto mark = LayoutLayer::create<BossWenhao>();
        place(*mark, buttonBaseLayer.get(), position + engine::Vec2{0, 50}, kMarkerDepth);
        mark->PlayDefaultAnim();
        wenhao[id] = mark;
    }
    // Every sixth stage not yet passed gets a heart: with furthest stage 8, stages 12 and 18 have
    // one and stage 6 has none.
    if (id % 6 == 0 && StageDataPlayer::instance().getCurentStageId() <= id) {
        auto heart = LayoutLayer::create<HartUI>();
        place(*heart, buttonBaseLayer.get(), position + engine::Vec2{0, 30}, kMarkerDepth);
        heart->PlayDefaultAnim();
        xing[id] = heart;
    }
}

float MapScrollLayer::avatarSide(int id) const {
    const engine::ControlButton* here = stageButton(id);
    const engine::ControlButton* next = stageButton(id + 1);
    if (!here || !next) return 0;
    // A next stage 100 to the right moves the avatar 32 to the left. It stays centred when both
    // stand in one column or when there is no next button, as on the last stage.
    const float across = next->getPositionX() - here->getPositionX();
    return across > 0 ? -kAvatarSideShift : across < 0 ? kAvatarSideShift : 0;
}

engine::Vec2 MapScrollLayer::getCurStageButtonPos(std::optional<int> id) const {
    const int stage = id ? *id : shownFurthest();
    const engine::Node* placeholder = buttonBaseLayer ? buttonBaseLayer->getChildByTag(stage) : nullptr;
    if (!placeholder) return {};
    const engine::Vec2 at = placeholder->getPosition();
    // Stage 1's button stands off its placeholder; going through this method puts the button and
    // the end of the walk at the same point.
    return stage == 1 ? at + engine::Vec2{20, 60} : at;
}

void MapScrollLayer::refButton() {
    dropWonMarkers(xing);
    dropWonMarkers(wenhao);
}

void MapScrollLayer::rePlayFlash() {
    // The first call only builds and places the flash; the timeline is started from here on later
    // calls. Each call moves the layer to the furthest stage shown.
    const bool first = !flashObj;
    if (first) {
        flashObj = LayoutLayer::create<ButtonFlash>();
        flashObj->createLayer();
        flashObj->holdLayer();
    }
    if (engine::ControlButton* button = stageButton(shownFurthest())) {
        flashObj->layer->setPosition(button->getPosition());
        if (!flashObj->layer->getParent()) buttonBaseLayer->addChild(flashObj->layer);
    }
    if (!first) flashObj->playFlash();
}

void MapScrollLayer::headMoveToNext() {
    const int furthest = StageDataPlayer::instance().getCurentStageId();
    // Past the last stage there is nothing to walk to or open: the avatar
    // stays on the last stage.
    if (parObj) parObj->reSetContentOffSet();
    // The two ids differ only past the last stage, for example 61 against 60.
    if (furthest != shownFurthest() || !stageButton(furthest)) {
        if (parObj) {
            parObj->setNeedMoveHeadFlag(false);
            parObj->playAppear();  // no level start comes
        }
        rePlayFlash();
        return;
    }
    if (!headLayer->getParent()) buttonBaseLayer->addChild(headLayer.get());
    // Drops an unfinished walk together with its closing callback, so that only the new walk opens
    // a level start.
    headLayer->stopAllActions();
    // A walk from 4 to 5 starts on button 4, wherever the avatar was. For stage 1 there is no
    // button before, and it starts from where it stands.
    if (engine::ControlButton* before = stageButton(furthest - 1)) headLayer->setPosition(before->getPosition());
    if (engine::Node* avatar = headObj->outletNode("sp_avatar")) {
        avatar->stopAllActions();
        avatar->setPositionX(avatarSide(furthest - 1));
        // The side shift changes on the avatar node while its parent layer walks. Equal durations
        // make both end together.
        avatar->runAction(engine::MoveTo::create(kWalkSeconds, {avatarSide(furthest), avatar->getPositionY()}));
    }
    auto alive = lifeToken();
    headLayer->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kWalkSeconds, getCurStageButtonPos(furthest)), engine::CallFunc::create([this, alive,
                                                                                                        furthest] {
             if (alive.expired()) return;
             // The button is unlocked only on arrival, before its level start can open.
             setStageBtnEnable(furthest);
             rePlayFlash();
             // A stage tapped during the walk has opened its level start: a
             // second one on top of it would hide it, buttons and all.
             if (!levelStartStands()) starStageById(furthest);
             if (parObj) parObj->setNeedMoveHeadFlag(false);
         })}));
}

void MapScrollLayer::starStageById(int id) {
    // The finger goes on the first request, even when the id turns out to have no stage info.
    if (shouzhi) {
        if (shouzhi->layer) shouzhi->layer->removeFromParent(true);
        shouzhi.reset();
    }
    if (!StageDataPlayer::instance().stageInfoForId(id)) return;
    levelStart = MapDialogs::openLevelStart(id, parObj ? parObj->layer : layer);
    // The side buttons leave only if a level start really opened; otherwise nothing would be there
    // to bring them back.
    if (parObj && !levelStart.expired()) parObj->playDisappear();
}

bool MapScrollLayer::levelStartStands() const {
    auto dialog = levelStart.lock();
    // The object may outlive its time on screen, so a dialog counts as standing only while its
    // layer has a parent.
    return dialog && dialog->layer && dialog->layer->getParent();
}

void MapScrollLayer::setStageBtnEnable(int id) {
    MapStageButton* button = stageButton(id);
    if (!button) return;
    button->setEnabled(true);
    // onStageClick ignores a button with an empty normal title, so the number is set along with
    // the unlocking.
    button->setTitleForState(std::to_string(id), engine::ControlState::Normal);
}

void MapScrollLayer::reSetOneButtonStar(int id) {
    const int stars = StageDataPlayer::instance().StageStarInfo(id);
    engine::ControlButton* button = stageButton(id);
    if (stars <= 0 || !button) return;
    auto badge = LayoutLayer::create<ButtonStarLayer>(stars);
    engine::RefPtr<engine::Node> node = badge->createLayer();
    // Each stage has one badge, found by its tag; the old one goes first so that two never share a
    // tag.
    if (buttonBaseLayer->getChildByTag(kStarBadgeTag + id)) buttonBaseLayer->removeChildByTag(kStarBadgeTag + id, true);
    node->setPosition(button->getPosition());
    buttonBaseLayer->addChild(node.get(), 0, kStarBadgeTag + id);
}

void MapScrollLayer::onStageClick(engine::Node* sender, int) {
    if (!parObj || parObj->isDidScroll) return;
    // Without hearts a tap on any stage leads to the map's heart button action instead of the
    // level start.
    if (PlayerData::getInstance().getHearts().hearts <= 0) {
        parObj->onHeartClick();
        return;
    }
    auto* button = dynamic_cast<engine::ControlButton*>(sender);
    if (!button) return;
    const std::string& title = button->getTitleForState(engine::ControlState::Normal);
    if (title.empty()) return;
    CommonUtils::playEffect(CommonUtils::ef_button);
    starStageById(std::stoi(title));
}
