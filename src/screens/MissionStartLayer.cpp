/*
 * Runs the dialog that stands between choosing a stage and playing it. open() builds it for a
 * stage with a level record, and initUI() fills in the title, stars, goals and prop slots. Play
 * ends in CreateTestStage(), directly on ordinary stages and through BossBeans on boss stages, and
 * that call replaces the contents of mainLayer with the new stage. The dialog's layer can go while
 * its own methods still run, so onPlayClick() and CreateTestStage() first take a shared pointer to
 * the dialog.
 */
#include "screens/MissionStartLayer.h"

#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "engine/log.h"
#include "frame/Common.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "screens/BossBeans.h"
#include "screens/ScreenText.h"
#include "screens/Map.h"
#include "screens/MapCounters.h"
#include "screens/ScreenLinks.h"
#include "stage/StageStores.h"
#include "stage/TestStage.h"

namespace {

struct SlotInfo {
    int prop;
    std::string_view buyType;  // empty: paid in gems
};
// Indexed like buttonFlag and the three item arrays; the buy handlers pass 0, 1 and 2, so
// reordering the entries changes what each button sells.
constexpr SlotInfo kSlots[3] = {
    {Constants::PropsNameFiveSteps, {}},
    {Constants::PropsNameEradicate, Constants::CurrencyTypeCoin},
    {Constants::PropsNameBomb, {}},
};

// A stage without a record counts as classic, so the constructor still gets a layout name.
std::string modeOf(int stageId) {
    auto stage = StageStores::stages().stageInfoForId(stageId);
    return stage ? stage->level.gameMode : std::string(Constants::FarmClassicMode);
}

}  // namespace

MissionStartLayer::MissionStartLayer(int stageId, std::function<void()> func)
    : LayoutLayer(""), stageId(stageId), gameMode(modeOf(stageId)), func(std::move(func)) {
    // The layout depends on the mode, which is known only once the members are set; the base
    // therefore starts with an empty name, and this must run before createLayer().
    layoutName = layoutForMode(gameMode);
}

const char* MissionStartLayer::layoutForMode(const std::string& mode) {
    return mode == Constants::FarmBossMode ? "MissionStartBoss" : "MissionStartClassic";
}

int MissionStartLayer::slotCountForFurthestStage(int furthest) {
    if (furthest <= 1) return 0;
    if (furthest <= 5) return 2;
    return 3;
}

std::shared_ptr<MissionStartLayer> MissionStartLayer::open(engine::Node* parent, int stageId,
                                                           std::function<void()> func) {
    if (!StageStores::stages().stageInfoForId(stageId)) {
        engine::log("no level start for stage " + std::to_string(stageId) + ": it has no level record");
        return nullptr;
    }
    // Without a parent the dialog is still built and returned, but it is not added to any node.
    auto dialog = LayoutLayer::create<MissionStartLayer>(stageId, std::move(func));
    auto built = dialog->createLayer();
    if (parent) parent->addChild(built.get(), 2);
    return dialog;
}

const LayoutBindingTable& MissionStartLayer::bindings() const {
    using M = MissionStartLayer;
    // Built on the first call and shared by all instances. onCloseClick is overloaded, so the cast
    // picks the version that takes the sender and the control event.
    static const auto t = LayoutBindings<M>()
                              .outlet("sp_title", &M::sp_title)
                              .outlet("lb_start", &M::lb_start)
                              .outlet("_tBtn_play", &M::_tBtn_play)
                              .outlet("missionspLayer", &M::missionspLayer)
                              .outlet("sp_gainStar1", &M::sp_gainStar1)
                              .outlet("sp_gainStar2", &M::sp_gainStar2)
                              .outlet("sp_gainStar3", &M::sp_gainStar3)
                              .outlet("tBtn_item1", &M::tBtn_item1)
                              .outlet("tBtn_item2", &M::tBtn_item2)
                              .outlet("tBtn_item3", &M::tBtn_item3)
                              .outlet("sp_lock1", &M::sp_lock1)
                              .outlet("sp_lock2", &M::sp_lock2)
                              .outlet("sp_lock3", &M::sp_lock3)
                              .outlet("lb_count1", &M::lb_count1)
                              .outlet("lb_count2", &M::lb_count2)
                              .outlet("lb_count3", &M::lb_count3)
                              .on("onPlayClick", &M::onPlayClick)
                              .on("onCloseClick", static_cast<void (M::*)(engine::Node*, int)>(&M::onCloseClick))
                              .on("onFiveBuyClick", &M::onFiveBuyClick)
                              .on("onSpadeBuyClick", &M::onSpadeBuyClick)
                              .on("onBoomBuyClick", &M::onBoomBuyClick);
    return t;
}

void MissionStartLayer::initUI() {
    auto& stages = StageStores::stages();
    ScreenText::fit(sp_title.get(), UI::localizedText("LabelLevel") + " " + std::to_string(stageId), 340);
    ScreenText::fit(lb_start.get(), UI::localizedText("LabelStart"), 260);
    if (_tBtn_play && _tBtn_play->getParent()) {
        // The finger is added to the dialog's layer but placed by the position of the play
        // button's parent, 30 to the right and 50 down.
        const engine::Point at = _tBtn_play->getParent()->getPosition();
        ScreenLinks::addFingerForBeginners(layer, {at.x + 30, at.y - 50});
    }
    const int stars = stages.StageStarInfo(stageId);
    engine::Sprite* starSprites[] = {sp_gainStar1.get(), sp_gainStar2.get(), sp_gainStar3.get()};
    // Stops at three sprites even if the store reports more stars.
    for (int i = 0; i < stars && i < 3; ++i)
        if (starSprites[i]) starSprites[i]->setVisible(true);
    registTouch(Constants::DialogTouch.shield);
    raiseOutletsNamed("tBtn_", Constants::DialogTouch.buttons);
    if (gameMode != Constants::FarmBossMode) placeGoalIcons();

    // setItemCount() reads these arrays, so they have to be filled before it is called below. They
    // hold plain pointers; the outlets own the nodes.
    itemBtnArray = {tBtn_item1.get(), tBtn_item2.get(), tBtn_item3.get()};
    itemSpArray = {sp_lock1.get(), sp_lock2.get(), sp_lock3.get()};
    itemLabelArray = {lb_count1.get(), lb_count2.get(), lb_count3.get()};
    setItemCount(slotCountForFurthestStage(stages.getCurentStageId()));
    // A frame later: the dialog may open in a frame that has much to do already.
    layer->scheduleOnce([] { TestStage::prepareAhead(); }, 0);
}

void MissionStartLayer::placeGoalIcons() {
    if (!missionspLayer) return;
    const std::vector<int> goals = StageStores::stages().getMissionFriutByStageId(stageId);
    const auto c = static_cast<float>(goals.size());
    const float w = missionspLayer->getContentSize().width;
    const float h = missionspLayer->getContentSize().height;
    for (std::size_t k = 0; k < goals.size(); ++k) {
        auto icon = UI::getUISprite(UI::getResFileName(goals[k]));
        // Centres the row, counting 80 for each icon and 10 for each gap. With w 400 and three
        // goals, 400 - 240 - 20 leaves 140, so the first icon stands at 40 + 70 = 110 and the
        // others at 200 and 290.
        icon->setPosition(40 + (w - 80 * c - 10 * (c - 1)) / 2 + static_cast<float>(k) * 90, h / 2);
        missionspLayer->addChild(icon.get());
    }
}

// Can be called again at any time to show fresh counts. A slot whose outlet is missing is passed
// over piece by piece.
void MissionStartLayer::setItemCount(int n) {
    for (int i = 0; i < 3; ++i) {
        engine::ControlButton* button = i < static_cast<int>(itemBtnArray.size()) ? itemBtnArray[i] : nullptr;
        engine::Node* lock = i < static_cast<int>(itemSpArray.size()) ? itemSpArray[i] : nullptr;
        engine::Node* label = i < static_cast<int>(itemLabelArray.size()) ? itemLabelArray[i] : nullptr;
        const bool open = i < n;
        if (open) {
            const int count = StageStores::items().getItemByType(kSlots[i].prop).getCount().count;
            // A prop in stock sets the flag, and onSlotClick() then ignores the slot. Nothing
            // clears the flag again, so it holds for the life of the dialog. With a count of 0 the
            // label shows "+" and a tap opens the purchase.
            if (count != 0) buttonFlag[i] = true;
            UI::setLabelText(label, count == 0 ? "+" : std::to_string(count));
        }
        if (button) button->setEnabled(open);
        if (lock) lock->setVisible(!open);
        if (label) label->setVisible(open);
    }
}

void MissionStartLayer::onSlotClick(int slot) {
    CommonUtils::playEffect(CommonUtils::ef_button);
    // The pop-up becomes a sibling of the dialog, so a dialog that is off the screen has nowhere
    // to put it.
    if (buttonFlag[slot] || !layer || !layer->getParent()) return;
    auto self = std::static_pointer_cast<MissionStartLayer>(shared_from_this());
    if (auto popup = ScreenLinks::createSlotPurchase(kSlots[slot].prop, kSlots[slot].buyType, self))
        layer->getParent()->addChild(popup.get(), 2);
}

// Called by the slot's purchase pop-up, which holds this dialog weakly. The counts are read anew
// from the item store.
void MissionStartLayer::UpdatePropsItemStatus(int, int) {
    refreshMapCounters();
    setItemCount(3);
}

void MissionStartLayer::close() {
    if (func) func();
}

void MissionStartLayer::onCloseClick(engine::Node*, int) { closeDialog(true); }

// withAppear replays the map's appear timeline, for the ways out that lead back to the map; Play
// passes false because a stage follows. func runs last, when the layer has already been removed.
void MissionStartLayer::closeDialog(bool withAppear) {
    CommonUtils::playEffect(CommonUtils::ef_button);
    if (withAppear) ScreenLinks::playMapAppear();
    removeOwnLayer();
    close();
}

void MissionStartLayer::onPlayClick() {
    if (!layer) return;  // a second tap within the frame that removed the dialog
    // With no heart left the start would be free: Play sells hearts instead,
    // as the map's stage buttons do.
    if (PlayerData::getInstance().getHearts().hearts <= 0) {
        // The dialog closes before the lives pop-up is added to mainLayer, so the two do not stand
        // on top of each other.
        closeDialog(true);
        ScreenLinks::openLivesPurchase();
        return;
    }
    // Keeps the dialog alive across the removal of its layer, since CreateTestStage() is still
    // called on it afterwards.
    auto self = std::static_pointer_cast<MissionStartLayer>(shared_from_this());
    if (gameMode != Constants::FarmBossMode) {
        closeDialog(false);
        CreateTestStage(0);
        return;
    }
    // Read before removeOwnLayer() below, as the bonus dialog takes this one's place on the same
    // parent.
    engine::Node* parent = layer->getParent();
    // The callback holds the dialog weakly; if the dialog is gone when the bonus is settled, no
    // stage starts.
    std::weak_ptr<MissionStartLayer> weak = self;
    auto bonus = LayoutLayer::create<BossBeans>(self, [weak](int b) {
        if (auto s = weak.lock()) s->CreateTestStage(b);
    }, stageId);
    bossBeans = bonus;
    auto built = bonus->createLayer();
    if (parent) parent->addChild(built.get(), 2);
    CommonUtils::playEffect(CommonUtils::ef_button);
    // Only the layer goes here. closeDialog() is not used, so func does not run on the boss path.
    removeOwnLayer();
}

void MissionStartLayer::CreateTestStage(int bonus) {
    // The dialog may stand on the finished stage that is about to go.
    auto keep = shared_from_this();
    // Stays in scope until the function returns, so both the building of the stage and the
    // subHearts() call below fall within it.
    SaveSlot::ActionUnit start;  // the boosters the stage takes and the heart it costs
    if (mainLayer) mainLayer->removeAllChildren(true);
    // G_testStage already points at the new stage while createLayer() builds it.
    G_testStage = LayoutLayer::create<TestStage>(stageId, bonus);
    auto built = G_testStage->createLayer();
    if (mainLayer) mainLayer->addChild(built.get());
    // Off screen under the stage (after a replay from the win screen too).
    if (auto map = Map::existing()) map->letGoOfScenery();
    // The heart is taken without a check here; onPlayClick() has turned away a player with none
    // before it gets this far.
    PlayerData::getInstance().subHearts(1);
    ShareKitManger::getInstance().AnalysisUMData("start_stage" + std::to_string(stageId));
}
