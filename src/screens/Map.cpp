#include "screens/Map.h"

#include <algorithm>
#include <cstdio>

#include "data/PlayerData.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "engine/bitmap_label.h"
#include "engine/director.h"
#include "engine/sprite_frame.h"
#include "frame/Common.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "screens/MapCaption.h"
#include "screens/MapDialogs.h"
#include "screens/MapScrollLayer.h"

namespace {
// The counters' figures are digits, drawn alike in every language, and keep
// to the room between their icon and their plus sign.
constexpr float kCounterScale = 0.6f;
constexpr float kCounterRoom = 92;

void showCounter(engine::Node* label, const std::string& text) {
    UI::setLabelText(label, text);
    UI::fitLabelWidth(label, kCounterScale, kCounterRoom);
}

// What the map draws besides its scenery (the level start over it included).
constexpr const char* kMapAtlases[] = {"ui", "other1", "fruit"};
constexpr const char* kMapFonts[] = {"Font_theme_ex", "Fruit_shu_Font"};

// Never destroyed, as G_testStage: dropInstance lets the map go.
std::shared_ptr<Map>& mapOfRun() {
    static auto* map = new std::shared_ptr<Map>;
    return *map;
}
}  // namespace

Map::Map() : LayoutLayer("ditu") {}

Map::~Map() { stopCountdown(); }

const LayoutBindingTable& Map::bindings() const {
    static const auto t = LayoutBindings<Map>()
                              .outlet("scrollView", &Map::scrollView)
                              .outlet("lb_hearts", &Map::lb_hearts)
                              .outlet("lb_time", &Map::lb_time)
                              .outlet("lb_beans", &Map::lb_beans)
                              .outlet("lb_diamon", &Map::lb_diamon)
                              .outlet("lb_dailyreward", &Map::lb_dailyreward)
                              .outlet("lb_dailytask", &Map::lb_dailytask)
                              .outlet("lb_free", &Map::lb_free)
                              .outlet("sp_gems", &Map::sp_gems)
                              .outlet("sp_login", &Map::sp_login)
                              .outlet("sp_task", &Map::sp_task)
                              .on("onHeartClick", &Map::onHeartClick)
                              .on("onBeansClick", &Map::onBeansClick)
                              .on("onGoldClick", &Map::onGoldClick)
                              .on("onFreeGemsClick", &Map::onFreeGemsClick)
                              .on("OnTaskDailyClick", &Map::OnTaskDailyClick)
                              .on("OnTaskWeekClick", &Map::OnTaskWeekClick);
    return t;
}

std::pair<std::shared_ptr<Map>, engine::Node*> Map::create() {
    std::shared_ptr<Map>& map = mapOfRun();
    if (!map) {
        // Named before it is built: the build may already open the level
        // start, which reaches the map through here.
        map = LayoutLayer::create<Map>();
        map->createLayer();
    }
    return {map, map->layer};
}

std::shared_ptr<Map> Map::existing() { return mapOfRun(); }

void Map::dropInstance() {
    std::shared_ptr<Map> map = std::move(mapOfRun());
    if (!map) return;
    map->stopCountdown();
    if (!map->layer) return;
    // Off the screen its layer was cleaned up when it left; what was added to
    // it since (a win's star badge) is let go only by a clean-up.
    if (map->layer->getParent())
        map->layer->removeFromParent(true);
    else
        map->layer->cleanup();
}

void Map::prepareAhead() {
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : kMapAtlases) frames.decodeAhead(std::string(atlas) + ".json");
    for (const char* name : kMapFonts)
        if (engine::BitmapFont* font = engine::BitmapFont::get(name); font && font->getTexture())
            font->getTexture()->decodeAhead();
}

void Map::prepareToReturn() {
    if (!scrollView || !mapScrollObj) return;
    // Where it was left, and where a walk to a newly opened stage takes it.
    const float view = scrollView->getViewSize().height;
    scenery_.prepare(scrollView->getContentOffset().y, view);
    scenery_.prepare(offsetOfFurthestStage(), view);
}

void Map::prepareOpeningScenery(engine::Node* sceneryLayer) {
    scenery_.setLayer(sceneryLayer);
    if (scrollView && mapScrollObj) scenery_.prepare(offsetOfFurthestStage(), scrollView->getViewSize().height);
}

void Map::initUI() {
    mapScrollObj = LayoutLayer::create<MapScrollLayer>(MapScrollLayer::Record{this});
    engine::RefPtr<engine::Node> levels = mapScrollObj->createLayer();
    mapScrollObj->holdLayer();

    if (scrollView) {
        scrollView->setEventHandler(engine::ScrollViewEvent::SCROLLED, [this](engine::ScrollView& view) {
            isDidScroll = true;
            scenery_.follow(view);
        });
        // Cleared a frame late: the release that ends a drag or stops a glide
        // reaches the buttons after the scroll view, and must not count as a tap.
        scrollView->setEventHandler(engine::ScrollViewEvent::CAME_TO_REST, [this](engine::ScrollView& view) {
            view.scheduleOnce([this] { isDidScroll = false; }, 0);
        });
        scrollView->setContainer(levels.get());
        scrollView->updateInset();
        reSetContentOffSet();
        scenery_.follow(*scrollView);
    }
    isDidScroll = false;
    holdLayer();

    if (lb_dailyreward) lb_dailyreward->setAnchorPoint({0.5f, 1});
    MapCaption::set(lb_dailyreward.get(), outletNode("bg_dailyreward"), CommonUtils::localizableString("LabelReward"));
    MapCaption::set(lb_dailytask.get(), outletNode("bg_dailytask"), CommonUtils::localizableString("LabelTask"));
    MapCaption::set(lb_free.get(), outletNode("bg_free"), CommonUtils::localizableString("LabelFree"));
    initBeansAndDiamon();

    if (sp_gems) sp_gems->setVisible(false);
    if (ANDROID_PLATFORM) {
        if (sp_login) sp_login->setVisible(false);
        if (sp_task) sp_task->setVisible(false);
    }
}

void Map::initBeansAndDiamon() {
    const PlayerData& player = PlayerData::getInstance();
    showCounter(lb_beans.get(), std::to_string(player.getBeans()));
    showCounter(lb_diamon.get(), std::to_string(player.getGolds()));
}

void Map::UpdatePropsItemStatus(int, int) {
    initTimeLabel();
    initBeansAndDiamon();
}

void Map::playAppear() {
    sideButtonsAway_ = false;
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed("chuxian");
}

void Map::playDisappear() {
    // The timeline starts from the buttons in place: run again, it would
    // bring them back for a moment.
    if (sideButtonsAway_) return;
    sideButtonsAway_ = true;
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed("xiaoshi");
}

float Map::offsetOfFurthestStage() const {
    const engine::Vec2 button = mapScrollObj->getCurStageButtonPos();
    const float half = engine::Director::getInstance().getWinSize().height / 2;
    // The scroll view's own bounds, which need its container: the level map's height.
    const float lowest = std::min(0.f, scrollView->getViewSize().height - MapScrollLayer::kContentHeight);
    return std::clamp(half - button.y, lowest, 0.f);
}

void Map::reSetContentOffSet() {
    if (!scrollView || !mapScrollObj) return;
    scrollView->setContentOffset({0, offsetOfFurthestStage()}, false);
}

std::string Map::timeFormat(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void Map::initTimeLabel() {
    const PlayerData::Hearts hearts = PlayerData::getInstance().getHearts();
    UI::setLabelText(lb_hearts.get(), std::to_string(hearts.hearts));
    if (hearts.hearts >= PlayerData::MAXHEARTS) {
        showCounter(lb_time.get(), timeFormat(0));
        stopCountdown();
        return;
    }
    showCounter(lb_time.get(), timeFormat(hearts.secondsToNext));
    stopCountdown();
    std::weak_ptr<Map> self = std::static_pointer_cast<Map>(shared_from_this());
    countdownHandle_ = schedulers::schedule(
        [self](float) {
            if (auto map = self.lock()) map->initTimeLabel();
        },
        1.0);
}

void Map::stopCountdown() {
    if (countdownHandle_) schedulers::unschedule(countdownHandle_);
    countdownHandle_ = 0;
}

void Map::onEnter() {
    initTimeLabel();
    initBeansAndDiamon();
    if (mapScrollObj) {
        // The first entry may come with stage 1's level start already open,
        // and the walk after a first win ends by opening the next one: the
        // side buttons stay out of its way.
        if (mapScrollObj->levelStartStands() || needMoveHeadFlag)
            playDisappear();
        else
            playAppear();
        if (needMoveHeadFlag)
            mapScrollObj->headMoveToNext();
        else
            mapScrollObj->rePlayFlash();
        mapScrollObj->refButton();
    }
    isDidScroll = false;
    if (scrollView) scenery_.follow(*scrollView);
    const int furthest = StageDataPlayer::instance().getCurentStageId();
    ShareKitManger::getInstance().requestPushApplication(furthest, 1);
    ShareKitManger::getInstance().requestStatistics(2, 0, 1);
}

void Map::onExit() {
    stopCountdown();
    // Left while its buttons come in (a replay's Play shows the map for the
    // instant of its tap): the timeline stops there, the buttons still away.
    if (mAnimationManager && mAnimationManager->getRunningSequenceName() == "chuxian") sideButtonsAway_ = true;
    // Under a stage the map is not drawn; its scenery decodes again ahead of its return.
    letGoOfScenery();
}

engine::Node* Map::dialogParent() const {
    if (layer && layer->getParent()) return layer->getParent();
    return mainLayer;
}

void Map::onHeartClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    if (PlayerData::getInstance().getHeartsSubCount() == 0) return;
    MapDialogs::openLivesPurchase(*this, dialogParent());
}

void Map::onBeansClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    MapDialogs::openCoinShop(*this, dialogParent());
}

void Map::onGoldClick() {
    ShareKitManger::getInstance().requestPushApplication(StageDataPlayer::instance().getCurentStageId(), 2);
}

void Map::onFreeGemsClick() {
    ShareKitManger::getInstance().requestPushApplication(StageDataPlayer::instance().getCurentStageId(), 1);
}

void Map::OnTaskDailyClick() { MapDialogs::openTaskDaily(dialogParent()); }

void Map::OnTaskWeekClick() { MapDialogs::openTaskLogin(dialogParent()); }
