// The play screen's heads-up display: goal counts, moves, the mission bar
// and stars, or the boar, its health bar and the damage figure.

#include "engine/actions.h"
#include "engine/count_up.h"
#include "engine/random.h"
#include "frame/CommonUtils.h"
#include "frame/UI.h"
#include "stage/FarmWildBoarNode.h"
#include "stage/TargetFruitNode.h"
#include "stage/TestStage.h"
#include "stage/WildBoarHitEffect.h"

namespace {
constexpr int kBoarTag = 9494;
constexpr float kBarMoveTime = 1.0f;
constexpr float kFigureCountTime = 0.2f;
}  // namespace

// Builds a bar from the image's own sprite frame and puts it in the image's place: same anchor,
// position, parent and z-order. The midpoint at x 0 and the change rate {1, 0} make it grow along
// x only, from the left edge. An image without a parent still yields a timer, but one that is in
// no scene.
engine::RefPtr<engine::ProgressTimer> TestStage::createBarTimer(engine::Sprite* image, float percent) {
    auto fill = engine::Sprite::createWithSpriteFrame(image->getSpriteFrame());
    auto timer = engine::ProgressTimer::create(fill.get());
    timer->setType(engine::ProgressTimerType::Bar);
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->setAnchorPoint(image->getAnchorPoint());
    timer->setPosition(image->getPosition());
    timer->setPercentage(percent);
    // The timer draws the image; the plain image would show it full.
    image->setVisible(false);
    if (image->getParent()) image->getParent()->addChild(timer.get(), image->getLocalZOrder());
    return timer;
}

// Both branches leave barTimer set, and the count methods rely on that. The boar's bar starts at
// 100 and falls; the mission bar starts at 0 and rises.
void TestStage::setUpBossOrMission() {
    const bool boss = stageInfoData.level.gameMode == Constants::FarmBossMode;
    if (boss) {
        gameMode = std::string(Constants::FarmBossMode);
        // The goal counts are only hidden. updateItemTargetForBoss still adds to the same mission
        // items and works out the health from them.
        for (auto* label : tab_itemTargetLabelList) label->setVisible(false);
        for (auto* box : tab_itemTargetBoxList) box->setVisible(false);

        wildBoar.pigObj = LayoutLayer::create<FarmWildBoarNode>();
        auto pigLayer = wildBoar.pigObj->createLayer();
        wildBoar.pigNode = pigLayer.get();
        wildBoarHitStatus.hitObj = LayoutLayer::create<WildBoarHitEffect>();
        auto hitLayer = wildBoarHitStatus.hitObj->createLayer();
        wildBoarHitStatus.hitNode = hitLayer.get();
        // The hit layer is shifted left by half the boar's width: a width of 200 puts it at x
        // -100. Without node_boss the width counts as 0 and there is no shift.
        const float w = wildBoar.pigObj->node_boss ? wildBoar.pigObj->node_boss->getContentSize().width : 0;
        hitLayer->setPosition({-w / 2, 0});
        if (wildBoar.pigObj->ly_boss) wildBoar.pigObj->ly_boss->addChild(hitLayer.get());

        engine::Node* parent = sp_boss->getParent();
        pigLayer->setPosition(sp_boss->getPosition());
        // updateBossWildBoarStatus looks for this tag under the parent of sp_boss and changes no
        // pose when it finds none, so node and tag must stay together.
        parent->addChild(pigLayer.get(), 0, kBoarTag);
        // getPosition is relative to the parent, so the parent converts it to world space before
        // it is kept as a target position.
        tab_itemPosList.push_back({Constants::WildBoar, parent->convertToWorldSpace(sp_boss->getPosition())});

        UI::setLabelKey(lb_bossBlood.get(), "100");
        UI::setScaleWithLanguage(lb_bossBlood.get(), 0.6f);
        cg_bossblood->setVisible(true);
        cg_mission->setVisible(false);
        barTimer = createBarTimer(cg_bossblood.get(), 100);
    } else {
        UI::setLabelKey(lb_bossBlood.get(), "0");
        UI::setScaleWithLanguage(lb_bossBlood.get(), 0.6f);
        cg_bossblood->setVisible(false);
        barTimer = createBarTimer(cg_mission.get(), 0);
        for (int i = 1; i <= 3; ++i) {
            if (auto* bg = outlet<engine::Sprite>("sp_bgStar" + std::to_string(i))) {
                bg->setVisible(true);
                tab_bgStarList.push_back(bg);
            }
            // The stars are only collected here; UpdateItemTargetCount shows them as they are
            // earned. A missing outlet is skipped, so the list may hold fewer than three.
            if (auto* star = outlet<engine::Sprite>("sp_Star" + std::to_string(i))) tab_StarList.push_back(star);
        }
    }
}

int TestStage::missionPercent() const {
    long long sum = 0;
    // Counts are added without a cap at their own totals, so a surplus of one goal enters the sum
    // too.
    for (const auto& [type, item] : tab_missionItem) sum += item.currCount;
    return StageRules::goalPercent(sum, targetfruittotal);
}

namespace {
// Counts are digits, drawn alike in every language.
constexpr float kGoalCountScale = 0.6f;
// Between a count's outline and the edge of its pill.
constexpr float kGoalCountPadding = 3;
}  // namespace

// Counts run far past their totals; a long one shrinks into its pill, which
// keeps a gap to the next one.
void TestStage::setGoalLabel(std::size_t slot, const std::string& text) {
    engine::Node* label = tab_itemTargetLabelList.at(slot);
    const engine::Node* box = tab_itemTargetBoxList.at(slot);
    UI::setLabelText(label, text);
    // The scaled pill width less the padding on both sides: a box 100 wide at scale 0.5 leaves 50
    // - 6 = 44 for the text.
    const float room = box->getContentSize().width * box->getScaleX() - 2 * kGoalCountPadding;
    UI::fitLabelWidth(label, kGoalCountScale, room);
}

// Adds to one goal, then redraws stars, bar and figure from the total of all goals. A type that is
// no goal is ignored. A count of 0 leaves the number alone but still shakes the target and
// refreshes the rest.
void TestStage::UpdateItemTargetCount(int type, int count) {
    auto it = tab_missionItem.find(type);
    if (it == tab_missionItem.end()) return;
    MissionItem& r = it->second;
    // Mission items number their slots from 1 and the lists start at 0, so an index of 1 or more
    // is required here.
    const auto slot = static_cast<std::size_t>(r.index - 1);
    if (slot < tab_targetShakeNodes.size()) tab_targetShakeNodes[slot]->playShakeAnim(type);
    engine::Node* label = tab_itemTargetLabelList[slot];
    if (count > 0) {
        // Several gathered at once show only their last count: the label is set once.
        r.currCount += count;
        if (r.currCount >= r.totalCount) label->setColor({0, 255, 0});
        setGoalLabel(slot, std::to_string(r.currCount) + "/" + std::to_string(r.totalCount));
    }
    const auto& s = stageInfoData.level.starlevel;
    const int p = missionPercent();
    const int stars = StageRules::starsFor(p, s);
    // The old percentage must be read before cb_CurrMissionFinish is overwritten below, as the bar
    // runs from the old value to the new one. Both ends are mapped through the star levels,
    // whereas the figure below counts to the plain percentage.
    const int from = StageRules::barPercent(cb_CurrMissionFinish, s);
    const int to = StageRules::barPercent(p, s);
    cb_CurrMissionFinish = p;

    for (int i = 0; i < stars && i < static_cast<int>(tab_StarList.size()); ++i) tab_StarList[static_cast<std::size_t>(i)]->setVisible(true);
    if (barTimer) {
        // A second gain can come within the second the bar needs. The running action is stopped
        // first, so that two of them never set the bar at once.
        barTimer->stopAllActions();
        barTimer->runAction(engine::ProgressFromTo::create(kBarMoveTime, static_cast<float>(from), static_cast<float>(to)));
    }
    if (lb_bossBlood) {
        lb_bossBlood->stopAllActions();
        lb_bossBlood->runAction(engine::LabelCountTo::create(kFigureCountTime, p));
    }
}

// Returns the health lost by this gain, 0 for a type that is no goal. If the health stood at 100
// and the new counts give 85, the bar runs from 100 to 85, 85 is kept for the next call and 15 is
// returned.
int TestStage::updateItemTargetForBoss(int type, int count) {
    auto it = tab_missionItem.find(type);
    if (it == tab_missionItem.end()) return 0;
    it->second.currCount += count;
    const int h = StageRules::bossHealth(missionPercent());
    const int prev = cb_preWildBoarBlood;
    cb_preWildBoarBlood = h;
    if (barTimer) {
        barTimer->stopAllActions();
        barTimer->runAction(engine::ProgressFromTo::create(kBarMoveTime, static_cast<float>(prev), static_cast<float>(h)));
    }
    if (lb_bossBlood) {
        lb_bossBlood->stopAllActions();
        lb_bossBlood->runAction(engine::LabelCountTo::create(kFigureCountTime, h));
    }
    // Above 68 the pose is left as it is, which at the start is boss_1.
    if (h <= 68) updateBossWildBoarStatus(StageRules::bossPoseFor(h));
    return prev - h;
}

void TestStage::updateBossWildBoarStatus(const std::string& name) {
    engine::Node* parent = sp_boss ? sp_boss->getParent() : nullptr;
    if (!parent || !parent->getChildByTag(kBoarTag) || !wildBoar.pigObj) return;
    // Poses are compared as text, which orders them rightly while the number has one digit: boss_2
    // comes before boss_3, but boss_10 would come before boss_2.
    if (name == cb_currentBossStatus) return;
    // The pose only moves on as the health falls.
    if (name < cb_currentBossStatus) return;
    cb_currentBossStatus = name;
    wildBoar.pigObj->PlayWildBoarAnim(name);
}

void TestStage::WildBoarHittedAnim() {
    if (!wildBoar.pigObj || !wildBoarHitStatus.hitObj) return;
    const int r = static_cast<int>(engine::random().nextInt(1, 4));
    wildBoarHitStatus.hitObj->PlayHitAnim("hit_" + std::to_string(r));
    // Each standing pose has its own hit pose: boss_1 uses boss_4, boss_2 uses boss_5 and boss_3
    // uses boss_6. The hit pose is not stored in cb_currentBossStatus, or the next fall in health
    // would be compared with the wrong pose.
    const std::string hit = cb_currentBossStatus == "boss_3"   ? "boss_6"
                            : cb_currentBossStatus == "boss_2" ? "boss_5"
                                                               : "boss_4";
    wildBoar.pigObj->PlayWildBoarAnim(hit, cb_currentBossStatus);
}

void TestStage::WildBoarSubBloodAnim(int total) {
    if (wildBoarHitStatus.hitObj) wildBoarHitStatus.hitObj->PlayBloodAnim(total);
}

// heroModeStart reads the moves left back from this label, so its text must stay a plain number.
void TestStage::updateNumOfTurns(int n) { UI::setLabelText(lb_numOfTurns.get(), std::to_string(n)); }
