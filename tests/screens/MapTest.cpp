// The map screen and the level map: one map for the run, the hearts line and
// its countdown, the stage buttons and their markers, taps and drags, the
// avatar walk after a first win, and the top-bar buttons.

#include "MapFixture.h"

#include <functional>

#include "data/GemsCallback.h"
#include "engine/scheduler.h"
#include "frame/schedulers.h"
#include "screens/GameStartUp.h"
#include "screens/MapCaption.h"
#include "screens/MapMarkers.h"
#include "screens/MissionStartLayer.h"
#include "screens/ScreenLinks.h"
#include "screens/TeaShouzhi.h"

namespace {
// Gives 0 both when no dialog is up and when the top one is something else, so a level start
// covered by a pop-up also reads as 0. Stage ids start at 1, which keeps 0 free for that.
int openLevelStartStage() {
    auto dialog = std::dynamic_pointer_cast<MissionStartLayer>(ScreenProbe::topDialogLayer());
    return dialog ? dialog->stageId : 0;
}

// Where the map's side buttons stand: in place, or off both edges.
bool sideButtonsHome(const Map& map) {
    // Both tests of the side buttons are strict about the ends of the slide: home is exactly x 0
    // on both groups. A group halfway, say at -80, is neither home nor away.
    return map.layer->getChildByName("leftButtons")->getPositionX() == 0 &&
           map.layer->getChildByName("rightButtons")->getPositionX() == 0;
}
// Away asks for at least 160 units on both sides, left group negative and right group positive. A
// single group still sliding makes this false, which the walk test relies on to catch even a
// partial return.
bool sideButtonsAway(const Map& map) {
    return map.layer->getChildByName("leftButtons")->getPositionX() <= -160 &&
           map.layer->getChildByName("rightButtons")->getPositionX() >= 160;
}
}  // namespace

TEST_F(MapTest, CreateHandsOutOneMapWhoseLayerSurvivesEveryReturn) {
    pastFirstStage();
    auto map = openMap();
    // A second call while the map is already on screen must hand back the same pair, not build
    // another map or wrap the old one in a new layer.
    auto [again, layer] = Map::create();
    EXPECT_EQ(again, map);
    EXPECT_EQ(layer, map->layer);
    // Taken before the returns, so that buttons, badges or markers built a second time at a later
    // entry would show up as a larger count.
    const std::size_t children = levels(*map).buttonBaseLayer->getChildrenCount();
    scrollTo(*map, 40);
    const engine::Vec2 offset = map->scrollView->getContentOffset();
    // With the flag down the returns below ask for no walk, so the offset set by scrolling to
    // stage 40 has to come back unchanged.
    map->setNeedMoveHeadFlag(false);

    for (int i = 0; i < 3; ++i) {
        // Leaving for a stage clears mainLayer: exit and clean-up, so onExit runs twice.
        mainLayer->removeAllChildren(true);
        app->step();
        // The countdown must end when the layer leaves the screen, although the map object itself
        // lives on; the entry that follows is what may start it again.
        EXPECT_FALSE(map->countdownRunning());
        ScreenLinks::showMap();
        app->step();
    }
    EXPECT_EQ(Map::create().second, layer);
    EXPECT_EQ(layer->getParent(), mainLayer);
    EXPECT_EQ(levels(*map).buttonBaseLayer->getChildrenCount(), children);
    EXPECT_EQ(map->scrollView->getContentOffset(), offset);
    EXPECT_NE(button(*map, 1), nullptr);
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
}

TEST_F(MapTest, NewPlayerFindsStageOneOpenAndItsLevelStartAboveTheMap) {
    auto map = openMap();
    EXPECT_TRUE(button(*map, 1)->isEnabled());
    EXPECT_EQ(button(*map, 1)->shownNumber(), "1");
    // Badges carry the tag kStarBadgeTag plus the stage id. Stage 1 is open but has no star yet,
    // so nothing may stand under that tag.
    EXPECT_EQ(levels(*map).buttonBaseLayer->getChildByTag(MapScrollLayer::kStarBadgeTag + 1), nullptr);
    for (int id : {2, 3, 80, 160}) {
        EXPECT_FALSE(button(*map, id)->isEnabled()) << id;
        EXPECT_EQ(button(*map, id)->shownNumber(), "") << id;
    }
    EXPECT_EQ(openLevelStartStage(), 1);
    // The first level start hangs on the map's layer rather than on mainLayer, where the top-bar
    // dialogs go, so it leaves and returns together with the map.
    EXPECT_EQ(ScreenProbe::topDialogLayer()->layer->getParent(), map->layer) << "on the map's own layer";
    EXPECT_EQ(levels(*map).shouzhi, nullptr) << "the finger goes with the first level start";
    EXPECT_EQ(levels(*map).headLayer->getPosition(), levels(*map).getCurStageButtonPos(1));
}

// A save with mixed stars, furthest stage 14; stage 10 is a boss stage won
// with no star, 12 and 18 are heart stages below and above the furthest.
TEST_F(MapTest, ButtonsBadgesAndMarkersFollowTheSave) {
    auto& stages = StageDataPlayer::instance();
    // Stages below 14 that get no stars in the next line stay open without a badge. That gives
    // rows such as 4 and 10, reached but never starred.
    reachStage(14);
    for (auto [id, stars] : std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {3, 2}, {12, 3}}) stages.clearOneStage(id, stars);
    auto map = openMap();
    auto& lv = levels(*map);

    struct Row {
        int id;
        bool open;
        int badgeStars;  // 0: none
        bool question, heart;
        const char* frame;
    };
    // Stars, not reach, clear the markers: stage 10 is open without a star and keeps its question
    // mark, while stage 12 has 3 stars and has lost its heart. Stage 24 is locked and carries both
    // markers, with a grey frame of its own.
    const Row rows[] = {
        {1, true, 3, false, false, "biao_lan.png"},   {2, true, 1, false, false, "biao_lan.png"},
        {3, true, 2, false, false, "biao_lan.png"},   {4, true, 0, false, false, "biao_lan.png"},
        {10, true, 0, true, false, "biao_hong.png"},  {12, true, 3, false, false, "biao_lan.png"},
        {14, true, 0, false, false, "biao_lan.png"},  {15, false, 0, false, false, "biao_hui.png"},
        {18, false, 0, false, true, "biao_hui.png"},  {24, false, 0, true, true, "biao_hong_hui.png"},
        {160, false, 0, false, false, "biao_hui.png"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.id));
        MapStageButton* b = button(*map, r.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isEnabled(), r.open);
        EXPECT_EQ(b->shownNumber(), r.open ? std::to_string(r.id) : "");
        // The title keeps the number even on a locked button; only the shown number is blank.
        // Stage 15 has the title "15" and shows "".
        EXPECT_EQ(b->getTitleForState(engine::ControlState::Normal), std::to_string(r.id));
        // The background is looked up for the state the button is in now, so a locked button is
        // compared by its disabled picture and an open one by its normal picture.
        EXPECT_EQ(b->getBackgroundSpriteForState(b->getState())->getSpriteFrame(), UI::getUISpriteFrame(r.frame));
        auto* badgeNode = lv.buttonBaseLayer->getChildByTag(MapScrollLayer::kStarBadgeTag + r.id);
        EXPECT_EQ(badgeNode != nullptr, r.badgeStars > 0);
        if (badgeNode) {
            auto badge = std::dynamic_pointer_cast<ButtonStarLayer>(LayoutLayer::ownerOf(badgeNode));
            ASSERT_TRUE(badge);
            EXPECT_EQ(badge->starNum, r.badgeStars);
            EXPECT_EQ(badgeNode->getPosition(), b->getPosition());
        }
        EXPECT_EQ(lv.wenhao.count(r.id), r.question ? 1u : 0u);
        EXPECT_EQ(lv.xing.count(r.id), r.heart ? 1u : 0u);
    }
    EXPECT_EQ(lv.headLayer->getPosition(), button(*map, 14)->getPosition()) << "avatar on the furthest stage";
    EXPECT_EQ(ScreenProbe::topDialog(), "") << "stage 1 has 3 stars: no level start at build";
}

TEST_F(MapTest, TheFingerPointsAtTheFurthestStageUpToStageTenUntilALevelStartOpens) {
    pastFirstStage();
    // 10 is the last furthest stage that gets the finger and 11 the first that does not; 7 stands
    // for the ordinary case.
    for (int furthest : {7, 10, 11}) {
        SCOPED_TRACE("furthest " + std::to_string(furthest));
        // The instance has to go before the next openMap, because Map::create would otherwise hand
        // back the map built for the previous furthest stage.
        Map::dropInstance();
        mainLayer->removeAllChildren(true);
        reachStage(furthest);
        auto map = openMap();
        auto& lv = levels(*map);
        if (furthest > 10) {
            EXPECT_EQ(lv.shouzhi, nullptr);
            continue;
        }
        ASSERT_NE(lv.shouzhi, nullptr);
        // This reference keeps the node alive after the map lets go of its finger, so its parent
        // can still be read at the end of the round.
        engine::RefPtr<engine::Node> finger = lv.shouzhi->layer;
        EXPECT_EQ(finger->getParent(), lv.buttonBaseLayer.get());
        EXPECT_EQ(finger->getLocalZOrder(), MapScrollLayer::kMarkerDepth);
        // The plain stage id is the tag of the stage's placeholder in the same layer. The finger
        // stands 30 to the right of it and 50 below: a placeholder at (200, 400) puts it at (230,
        // 350).
        const engine::Vec2 placeholder = lv.buttonBaseLayer->getChildByTag(furthest)->getPosition();
        EXPECT_EQ(finger->getPosition(), (placeholder + engine::Vec2{30, -50}));
        EXPECT_EQ(lv.shouzhi->mAnimationManager->getRunningSequenceName(), "500");

        scrollTo(*map, furthest);
        app->tap(onScreen(*map, furthest));
        app->step();
        EXPECT_EQ(openLevelStartStage(), furthest);
        EXPECT_EQ(lv.shouzhi, nullptr);
        EXPECT_EQ(finger->getParent(), nullptr);
    }
}

TEST_F(MapTest, OneStarBadgeShowsOnlyTheMiddleStar) {
    pastFirstStage();
    reachStage(3);
    StageDataPlayer::instance().clearOneStage(2, 1);
    auto map = openMap();
    auto badge = std::dynamic_pointer_cast<ButtonStarLayer>(
        LayoutLayer::ownerOf(levels(*map).buttonBaseLayer->getChildByTag(MapScrollLayer::kStarBadgeTag + 2)));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->layoutName, "ButtonStar3");
    // With one star the outer two are hidden and the middle one stays, so the single star is
    // centred under its button.
    EXPECT_FALSE(badge->sp_star1->isVisible());
    EXPECT_FALSE(badge->sp_star3->isVisible());
    EXPECT_TRUE(badge->outletNode("sp_star2")->isVisible());
}

TEST_F(MapTest, StarEventRebuildsOnlyThatStagesBadge) {
    pastFirstStage();
    reachStage(6);
    auto& stages = StageDataPlayer::instance();
    stages.clearOneStage(4, 2);
    auto map = openMap();
    auto* base = levels(*map).buttonBaseLayer.get();
    // Looks the badge up again at each call, because a star event replaces the layer under the tag
    // and a badge kept from before would be the old one.
    auto badgeOf = [&](int id) {
        return std::dynamic_pointer_cast<ButtonStarLayer>(
            LayoutLayer::ownerOf(base->getChildByTag(MapScrollLayer::kStarBadgeTag + id)));
    };
    // Kept to compare the node itself at the end: stage 1's badge must be the very same object,
    // not an equal one rebuilt along with stage 3's.
    auto first = base->getChildByTag(MapScrollLayer::kStarBadgeTag + 1);

    // No frame is stepped between the record and the checks, so the badge has to change within the
    // call that records the stars.
    stages.clearOneStage(3, 1);
    ASSERT_TRUE(badgeOf(3));
    EXPECT_EQ(badgeOf(3)->starNum, 1);
    stages.clearOneStage(3, 3);
    EXPECT_EQ(badgeOf(3)->starNum, 3);
    stages.clearOneStage(3, 2);  // fewer stars than held: nothing recorded
    EXPECT_EQ(badgeOf(3)->starNum, 3);
    // Counted over all children, since a lookup by tag yields a single node and would hide an old
    // badge left beneath the new one.
    int badges = 0;
    for (const auto& c : base->getChildren())
        if (c->getTag() == MapScrollLayer::kStarBadgeTag + 3) ++badges;
    EXPECT_EQ(badges, 1) << "the old badge is replaced";
    EXPECT_EQ(badgeOf(4)->starNum, 2);
    EXPECT_EQ(base->getChildByTag(MapScrollLayer::kStarBadgeTag + 1), first);
}

TEST_F(MapTest, HeartsLineCountsDownEverySecondAndStopsAtFive) {
    pastFirstStage();
    setHearts(3);
    // A heart takes 600 s to come back. With 350 s already gone, 250 remain, shown as 04:10.
    now += 350;  // 250 s to the next heart
    auto map = openMap();
    EXPECT_EQ(label(map->lb_hearts), "3");
    EXPECT_EQ(label(map->lb_time), "04:10");
    EXPECT_TRUE(map->countdownRunning());

    // Ticks fall mid-way through each simulated second.
    app->advance(0.5f);
    // The wall clock and the app's time are separate, so both move by one second per round. The
    // label is worked out from the wall clock, while the app's time only makes the tick fire.
    for (int s = 1; s <= 60; ++s) {
        now += 1;
        app->advance(1.0f);
        ASSERT_EQ(label(map->lb_time), Map::timeFormat(250 - s)) << "after " << s << " s";
    }
    EXPECT_EQ(label(map->lb_time), "03:10");
    // The heart is due at second 250. At 251 there are 4 hearts and one second of the next 600 has
    // passed, which leaves 599, or 09:59.
    for (int s = 61; s <= 251; ++s) {
        now += 1;
        app->advance(1.0f);
    }
    EXPECT_EQ(label(map->lb_hearts), "4") << "the heart that came back shows within a second";
    EXPECT_TRUE(map->countdownRunning());
    EXPECT_EQ(label(map->lb_time), "09:59");

    // The refill from the hearts button: 5 hearts, 00:00, no timer.
    PlayerData::getInstance().addGolds(100);
    ASSERT_EQ(PlayerData::getInstance().buyHearts(), 1);
    // The purchase changes only the player's data; this call brings the hearts, the time and the
    // gem counter up to date at once and ends the countdown, as 5 hearts leave nothing to wait
    // for.
    map->UpdatePropsItemStatus(Constants::PropsNameHearts);
    EXPECT_EQ(label(map->lb_hearts), "5");
    EXPECT_EQ(label(map->lb_time), "00:00");
    EXPECT_FALSE(map->countdownRunning());
    EXPECT_EQ(label(map->lb_diamon), std::to_string(PlayerData::getInstance().getGolds()));
}

TEST_F(MapTest, TimeFormat) {
    // Covers the padding of a single digit, the carry into minutes (75 is 1 times 60 plus 15) and
    // the step from 09:59 to 10:00, the full wait for one heart.
    const std::pair<int, const char*> cases[] = {{0, "00:00"}, {9, "00:09"}, {75, "01:15"}, {599, "09:59"}, {600, "10:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(Map::timeFormat(seconds), text) << seconds;
}

TEST_F(MapTest, AtMostOneCountdownAcrossEntriesRefreshesAndExits) {
    pastFirstStage();
    setHearts(2);
    auto map = openMap();
    ASSERT_TRUE(map->countdownRunning());
    // Measured while one countdown is running, so the same number at the end means that no
    // refresh, exit or entry left a second timer behind.
    const std::size_t entries = schedulers::scheduler().getEntryCount();
    // The two refreshes in each round come while a countdown is already running, then the map
    // leaves and returns. A start that did not replace the earlier timer would add entries round
    // by round.
    for (int i = 0; i < 4; ++i) {
        map->initTimeLabel();
        map->UpdatePropsItemStatus(Constants::PropsNameHearts);
        mainLayer->removeAllChildren(true);
        app->step();
        EXPECT_FALSE(map->countdownRunning());
        ScreenLinks::showMap();
        app->step();
        now += 1;
        app->advance(1.1f);  // its own tick re-schedules it
    }
    EXPECT_TRUE(map->countdownRunning());
    EXPECT_EQ(schedulers::scheduler().getEntryCount(), entries);
}

TEST_F(MapTest, TapOpensThatStageADragOrAGlideOpensNothing) {
    pastFirstStage();
    reachStage(8);
    auto map = openMap();
    scrollTo(*map, 5);

    // A drag that starts on stage 5 scrolls the map and opens nothing.
    const engine::Vec2 start = onScreen(*map, 5);
    const float before = map->scrollView->getContentOffset().y;
    app->touchDown(start);
    app->step();
    // Twelve moves of 10 units carry the finger 120 down from stage 5, slowly enough to follow as
    // a drag but far beyond what a tap would cover.
    for (int i = 1; i <= 12; ++i) {
        app->touchMove({start.x, start.y - 10.0f * i});
        app->step();
    }
    // The finger rests before it lifts, unlike in the fling below, where it lifts straight after
    // its last fast move.
    app->stepFrames(10);
    app->touchUp({start.x, start.y - 120});
    app->stepFrames(3);
    // The map follows the finger, so dragging down lowers the offset. The check asks for more than
    // 60 of the 120 units and leaves room for movement used up before scrolling begins.
    EXPECT_LT(map->scrollView->getContentOffset().y, before - 60);
    EXPECT_EQ(ScreenProbe::topDialog(), "");

    // A fling glides; a tap that stops the glide is no tap either.
    const engine::Vec2 fling = onScreen(*map, 4);
    app->touchDown(fling);
    app->step();
    for (int i = 1; i <= 4; ++i) {
        app->touchMove({fling.x, fling.y - 60.0f * i});
        app->step();
    }
    app->touchUp({fling.x, fling.y - 240});
    app->step();
    // Without a glide still running here, the next tap would be an ordinary one on an open stage
    // and the check after it would mean nothing.
    ASSERT_TRUE(map->scrollView->isMoving());
    EXPECT_TRUE(map->isDidScroll);
    app->tap(onScreen(*map, 6));
    app->stepFrames(3);
    EXPECT_EQ(ScreenProbe::topDialog(), "");

    // At rest, a locked stage ignores the tap and an open one opens its level start.
    scrollTo(*map, 9);
    app->tap(onScreen(*map, 9));
    app->step();
    EXPECT_EQ(ScreenProbe::topDialog(), "");
    app->tap(onScreen(*map, 7));
    app->step();
    EXPECT_EQ(openLevelStartStage(), 7);
    // Opening the level start also sets this timeline of the map running, so the tap is seen to
    // act on the map as well as on the dialog.
    EXPECT_EQ(map->mAnimationManager->getRunningSequenceName(), "xiaoshi");
    bool sound = false;
    // rfind from position 0 matches only at the start of the name, so any sound beginning with
    // ef_button will do.
    for (const auto& e : audio().events()) sound = sound || e.name.rfind("ef_button", 0) == 0;
    EXPECT_TRUE(sound);
}

TEST_F(MapTest, WithNoHeartsAStageTapOpensTheLivesPopUp) {
    pastFirstStage();
    reachStage(3);
    setHearts(0);
    auto map = openMap();
    scrollTo(*map, 2);
    app->tap(onScreen(*map, 2));
    app->step();
    EXPECT_EQ(ScreenProbe::topDialog(), "PurchasePropsItemLayer");
    EXPECT_EQ(ScreenProbe::topDialogLayer()->layer->getParent(), mainLayer);
}

TEST_F(MapTest, FirstWinOfTheFurthestStageWalksTheAvatarAndOpensTheNextLevelStart) {
    pastFirstStage();
    reachStage(12);
    auto map = openMap();
    auto& lv = levels(*map);
    ASSERT_EQ(lv.xing.count(12), 1u);

    // The win as the flow records it, while the play screen stands.
    mainLayer->removeAllChildren(true);
    app->step();
    // The flag goes up before the stars are recorded and the furthest stage moves on. It is set
    // through stageScreens(), the way the stage flow reaches the map, and read back from the map
    // below.
    stageScreens().setNeedMoveHeadFlag(true);
    StageDataPlayer::instance().clearOneStage(12, 2);
    StageDataPlayer::instance().setCurentStageId();
    EXPECT_TRUE(map->getNeedMoveHeadFlag());

    ScreenLinks::showMap();
    // Checked before any frame is stepped: the save already names 13 as the furthest, yet the
    // entry itself must put the avatar back on 12.
    EXPECT_EQ(lv.headLayer->getPosition(), button(*map, 12)->getPosition()) << "the walk starts on stage 12";
    app->step();
    // Stage 13 stays locked on screen until the avatar arrives, even though the save has it open.
    EXPECT_FALSE(button(*map, 13)->isEnabled());
    EXPECT_EQ(lv.xing.count(12), 0u) << "the heart goes at the entry after its first star";
    EXPECT_NE(lv.buttonBaseLayer->getChildByTag(MapScrollLayer::kStarBadgeTag + 12), nullptr);
    EXPECT_EQ(ScreenProbe::topDialog(), "");

    // The walk must be over within this time. Its end does several things together: it opens the
    // button, moves the flash, lowers the flag, scrolls and opens the level start.
    app->advance(0.55f);
    EXPECT_EQ(lv.headLayer->getPosition(), button(*map, 13)->getPosition());
    EXPECT_TRUE(button(*map, 13)->isEnabled());
    EXPECT_EQ(button(*map, 13)->shownNumber(), "13");
    EXPECT_EQ(lv.flashObj->layer->getPosition(), button(*map, 13)->getPosition());
    EXPECT_EQ(openLevelStartStage(), 13);
    EXPECT_FALSE(map->getNeedMoveHeadFlag());
    // 568 is half the screen's height of 1136, so this offset puts the button mid-screen. A button
    // at y 1000 would need an offset of -432.
    EXPECT_NEAR(map->scrollView->getContentOffset().y, 568 - button(*map, 13)->getPositionY(), 0.5f);
}

// A stage tapped while the avatar walks opens its level start; the walk's
// end then opens no second one over it.
TEST_F(MapTest, AStageTappedDuringTheWalkKeepsTheOnlyLevelStart) {
    pastFirstStage();
    reachStage(12);
    auto map = openMap();
    mainLayer->removeAllChildren(true);
    app->step();
    stageScreens().setNeedMoveHeadFlag(true);
    StageDataPlayer::instance().clearOneStage(12, 2);
    StageDataPlayer::instance().setCurentStageId();
    ScreenLinks::showMap();
    app->step();
    // One frame into the walk, the stage the avatar is leaving is tapped; it has been won already
    // and so is open.
    app->tap(onScreen(*map, 12));
    app->step();
    ASSERT_EQ(openLevelStartStage(), 12);

    app->advance(1.0f);
    int levelStarts = 0;
    // Goes through every standing layer rather than the top one alone, since a second level start
    // could also lie underneath.
    for (const auto& screen : ScreenProbe::layoutLayers()) levelStarts += screen->className() == "MissionStartLayer";
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(openLevelStartStage(), 12);
}

// The side buttons slide out of a level start's way and back when it
// closes. The walk after a first win opens the next level start: they stay
// away all through it, rather than slide in and straight out again, however
// the stage was started.
TEST_F(MapTest, TheSideButtonsMakeWayForEachLevelStartAndComeBackWhenItCloses) {
    pastFirstStage();
    reachStage(12);
    auto map = openMap();
    app->advance(1);
    EXPECT_TRUE(sideButtonsHome(*map)) << "on entry";
    const std::pair<const char*, std::function<void(int)>> starts[] = {
        {"Play on its level start on the map",
         [&](int id) {
             scrollTo(*map, id);
             app->tap(onScreen(*map, id));
             app->advance(0.5f);
             ASSERT_EQ(openLevelStartStage(), id);
             EXPECT_TRUE(sideButtonsAway(*map)) << "under the level start";
             tapOutlet(*ScreenProbe::topDialogLayer(), "_tBtn_play");
         }},
        // Its Play shows the map again for an instant, within the same tap.
        {"Play on a replay's level start over the finished stage",
         [&](int id) {
             mainLayer->removeAllChildren(true);
             // The callback is run by Play and brings the map back just before the stage replaces
             // it. That short entry must not leave the side buttons in place for the next walk.
             MissionStartLayer::open(mainLayer, id, [] { ScreenLinks::showMap(); });
             app->advance(0.5f);
             tapOutlet(*ScreenProbe::topDialogLayer(), "_tBtn_play");
         }},
    };
    // Moves on by one per round: the first way wins stage 12 and leaves 13 as the furthest, which
    // the second way then plays.
    int id = 12;
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        start(id);
        // A failed ASSERT inside the lambda only returns from the lambda, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(G_testStage);
        // The first win as the flow records it.
        app->advance(1);
        mainLayer->removeAllChildren(true);
        app->step();
        stageScreens().setNeedMoveHeadFlag(true);
        StageDataPlayer::instance().clearOneStage(id, 2);
        StageDataPlayer::instance().setCurentStageId();
        ScreenLinks::showMap();
        int framesBack = 0;
        // Runs until the next level start opens, with 60 frames as a limit so that a walk that
        // never ends fails at the ASSERT below instead of hanging.
        for (int frame = 0; frame < 60 && openLevelStartStage() != id + 1; ++frame) {
            app->step();
            // Counts a frame as soon as either group is less than fully away, so a slide that
            // begins and turns round at once is caught too.
            framesBack += !sideButtonsAway(*map);
        }
        ASSERT_EQ(openLevelStartStage(), id + 1);
        EXPECT_EQ(framesBack, 0) << "frames of the walk with the side buttons back";
        app->advance(0.5f);
        EXPECT_TRUE(sideButtonsAway(*map)) << "under the next level start";

        tapOutlet(*ScreenProbe::topDialogLayer(), "tBtn_close");
        app->advance(0.5f);
        EXPECT_TRUE(sideButtonsHome(*map)) << "after its close";
        ++id;
    }
}

namespace {
// The avatar's picture in the level map's space.
engine::Rect avatarBox(MapScrollLayer& lv) {
    engine::Rect box = lv.headObj->outletNode("sp_avatar")->getBoundingBox();
    // The picture's box is relative to the avatar's layer, so that layer's position is added. A
    // box at (-40, 30) under a layer at (300, 900) becomes (260, 930), comparable with the
    // buttons' boxes.
    box.origin = box.origin + lv.headLayer->getPosition();
    return box;
}
}  // namespace

TEST_F(MapTest, TheAvatarCoversNeitherItsNeighboursButtons) {
    pastFirstStage();
    auto clearOf = [this](const Map& map, int furthest) {
        const engine::Rect avatar = avatarBox(levels(map));
        // Stage 160 has no following button, so the lookup for 161 gives null and only the
        // neighbour below is compared.
        for (int id : {furthest - 1, furthest + 1})
            if (auto* b = button(map, id)) {
                EXPECT_FALSE(avatar.intersectsRect(b->getBoundingBox())) << id;
            }
        EXPECT_GT(avatar.getMinY(), button(map, furthest)->getPositionY()) << "above its own button";
    };
    // Along a leg of the path, at both kinds of turn, and at both ends.
    for (int furthest : {2, 6, 11, 80, 159, 160}) {
        SCOPED_TRACE("furthest " + std::to_string(furthest));
        Map::dropInstance();
        mainLayer->removeAllChildren(true);
        reachStage(furthest);
        auto map = openMap();
        clearOf(*map, furthest);
        if (furthest != 11) continue;

        // The walk from 11 round the turn to 12.
        mainLayer->removeAllChildren(true);
        app->step();
        // Needed for the avatar to walk at the coming entry; here it is set on the map directly,
        // before the win is recorded.
        map->setNeedMoveHeadFlag(true);
        StageDataPlayer::instance().clearOneStage(11, 3);
        StageDataPlayer::instance().setCurentStageId();
        ScreenLinks::showMap();
        app->advance(0.6f);
        clearOf(*map, 12);
    }
}

TEST_F(MapTest, PastTheLastStageTheMapStaysOnStage160AndAsksForNoLevelStart) {
    pastFirstStage();
    // 161 is what the save holds once the last stage is won. It has no button, so the avatar and
    // the current position both have to fall back to 160.
    reachStage(161);
    auto map = openMap();
    auto& lv = levels(*map);
    for (int id : {1, 80, 160}) EXPECT_TRUE(button(*map, id)->isEnabled()) << id;
    EXPECT_EQ(lv.headLayer->getPosition(), button(*map, 160)->getPosition());
    EXPECT_EQ(lv.getCurStageButtonPos(), button(*map, 160)->getPosition());

    mainLayer->removeAllChildren(true);
    app->step();
    map->setNeedMoveHeadFlag(true);
    ScreenLinks::showMap();
    app->advance(1.0f);
    // The flag has to come down even though there was no walk, or it would still be up at the next
    // return to the map.
    EXPECT_FALSE(map->getNeedMoveHeadFlag());
    EXPECT_EQ(lv.headLayer->getPosition(), button(*map, 160)->getPosition()) << "walks nowhere";
    EXPECT_TRUE(sideButtonsHome(*map)) << "no level start to make way for";
    EXPECT_EQ(lv.flashObj->layer->getPosition(), button(*map, 160)->getPosition());
    EXPECT_EQ(ScreenProbe::topDialog(), "");
    // The last stage cannot be brought to mid-screen, because the scroll stops at its lowest
    // offset; the plain 568 minus y rule does not hold here.
    EXPECT_EQ(map->scrollView->getContentOffset().y, map->scrollView->minContainerOffset().y)
        << "stage 160 as far up as the map goes";
}

TEST_F(MapTest, EntryCallsTheBridgeAndTopBarButtonsOpenTheirScreens) {
    pastFirstStage();
    reachStage(4);
    // The recorder is shared by all tests in the process, so earlier calls are dropped to leave
    // only those this entry makes.
    ShareKitManger::getInstance().clearRecordedCalls();
    auto map = openMap();
    auto pushes = ShareKitManger::getInstance().recordedCalls("requestPushApplication");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(ShareKitManger::getInstance().recordedCalls("requestStatistics").size(), 1u);

    struct Case {
        const char* callback;
        int hearts;
        const char* opens;  // "" for nothing
        int pushPlace;      // 0 for none
    };
    // The hearts button depends on the count: at 5 there is nothing to buy and nothing opens, at 3
    // the purchase pop-up does. The two gem buttons open no dialog and call the bridge instead.
    const Case cases[] = {
        {"onHeartClick", 5, "", 0},
        {"onHeartClick", 3, "PurchasePropsItemLayer", 0},
        {"onBeansClick", 5, "FarmInBillingPurchaseLayer", 0},
        {"onGoldClick", 5, "", 2},
        {"onFreeGemsClick", 5, "", 1},
        {"OnTaskDailyClick", 5, "TaskDailyView", 0},
        {"OnTaskWeekClick", 5, "TaskLoginView", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " with " + std::to_string(c.hearts) + " hearts");
        setHearts(c.hearts);
        ShareKitManger::getInstance().clearRecordedCalls();
        // Called by name, the way the layout's buttons are bound, so a callback missing from the
        // map's table fails here.
        ASSERT_TRUE(map->callOperation(c.callback));
        app->step();
        EXPECT_EQ(ScreenProbe::topDialog(), c.opens);
        if (*c.opens) {
            auto dialog = ScreenProbe::topDialogLayer();
            EXPECT_EQ(dialog->layer->getParent(), mainLayer);
            EXPECT_EQ(dialog->layer->getLocalZOrder(), 2);
            // Closed before the next case, or the cases that open nothing would find this dialog
            // still on top.
            dialog->removeOwnLayer();
            app->step();
        }
        auto calls = ShareKitManger::getInstance().recordedCalls("requestPushApplication");
        EXPECT_EQ(calls.size(), c.pushPlace ? 1u : 0u);
    }
}

TEST_F(MapTest, GemsBeforeTheMapAreAddedAndAfterItTheCounterFollows) {
    // The listener is global, so the previous one is kept and put back at the end for the tests
    // that follow.
    GemsListener old = GF_setGemsListener([](int gems) { gameStartUpSteps().onGemsAdded(gems); });
    const long long gems = PlayerData::getInstance().getGolds();
    // No map exists yet, so these gems can only go to the player's data. The later 52 then bring
    // the counter to the starting amount plus 62.
    GF_CallbackGems(10);
    app->step();
    EXPECT_EQ(PlayerData::getInstance().getGolds(), gems + 10);

    pastFirstStage();
    auto map = openMap();
    GF_CallbackGems(52);
    app->step();
    EXPECT_EQ(label(map->lb_diamon), std::to_string(gems + 62));
    EXPECT_EQ(ScreenProbe::topDialog(), "FarmMessageTipsLayer");
    GF_setGemsListener(std::move(old));
}

TEST_F(MapTest, CaptionsFitTheirPillsReadablyInEveryLanguage) {
    pastFirstStage();
    for (int language = 0; language < 19; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        // The captions are chosen and fitted when the map is built, so each language needs a new
        // map.
        Map::dropInstance();
        Localizable::select(language);
        auto map = openMap();
        for (const auto& [caption, pillName] : std::vector<std::pair<engine::RefPtr<engine::Node>, const char*>>{
                 {map->lb_dailyreward, "bg_dailyreward"},
                 {map->lb_dailytask, "bg_dailytask"},
                 {map->lb_free, "bg_free"}}) {
            engine::Node* pill = map->outletNode(pillName);
            ASSERT_NE(pill, nullptr);
            const std::string shown = label(caption);
            EXPECT_FALSE(shown.empty());
            EXPECT_LE(std::count(shown.begin(), shown.end(), '\n'), 1);
            // A caption may shrink to fit its pill, but not below 85 percent; a longer one has to
            // take its second line instead.
            EXPECT_GE(caption->getScaleX(), 0.85f) << shown << ": shrunk too small to read";
            const engine::Rect text = caption->getBoundingBox(), box = pill->getBoundingBox();
            EXPECT_GE(text.getMinX(), box.getMinX());
            EXPECT_LE(text.getMaxX(), box.getMaxX());
            EXPECT_GE(text.getMinY(), box.getMinY());
            EXPECT_LE(text.getMaxY(), box.getMaxY());
            for (const auto& node : pill->getParent()->getChildren()) {
                // Only buttons at or below the pill's height are compared, since the pill belongs
                // to the icon above it and may overlap that one.
                if (!dynamic_cast<engine::ControlButton*>(node.get()) || node->getPositionY() > pill->getPositionY())
                    continue;
                EXPECT_FALSE(node->getBoundingBox().intersectsRect(box)) << "the pill covers the button below it";
            }
        }
        // The words of the text, whatever line they went on.
        auto letters = [](std::string text) {
            // A line break may take the place of a space or go in where there was none, so both
            // are removed before comparing: "Login Rewards" and "Login\nRewards" both become
            // "LoginRewards".
            std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
            return text;
        };
        EXPECT_EQ(letters(label(map->lb_dailyreward)), letters(UI::localizedText("LabelReward")));
        EXPECT_EQ(letters(label(map->lb_dailytask)), letters(UI::localizedText("LabelTask")));
    }
    Localizable::select(0);
}

TEST(MapCaptionTest, BreaksOnlyWhereTheLanguageAllows) {
    // The forms come in order of the break's position. A space gives way to the break, a hyphen
    // stays before it, and Japanese may break between any two characters, so four give three
    // forms. Korean breaks only at its space; the Thai text, the single word and the double space
    // give none.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Login Rewards", {"Login\nRewards"}},
        {"Premios de conexión", {"Premios\nde conexión", "Premios de\nconexión"}},
        {"Login-Belohnungen", {"Login-\nBelohnungen"}},
        {"ログイン", {"ロ\nグイン", "ログ\nイン", "ログイ\nン"}},
        {"로그인 보상", {"로그인\n보상"}},
        {"รางวัลล็อกอิน", {}},
        {"Tasks", {}},
        {"a  b", {}},
    };
    for (const auto& [text, forms] : cases) EXPECT_EQ(MapCaption::twoLineForms(text), forms) << text;
}
