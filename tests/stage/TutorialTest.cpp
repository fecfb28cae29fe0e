// The tutorial on its stages, played through the real play screen by the
// touches a player makes, and its saved record.

#include "StageDriving.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/control.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "frame/UI.h"
#include "stage/TeachBase.h"
#include "testkit/NodeBox.h"
#include "texts/TextTable.h"

using namespace driving;

namespace {

struct Action {
    enum Kind { Swap, Tap, Slot, Ok, Any } kind;
    int a = 0, b = 0;
};
Action swapOf(int a, int b) { return {Action::Swap, a, b}; }
Action tapOf(int cell) { return {Action::Tap, cell, 0}; }
Action slotOf(int slot) { return {Action::Slot, slot, 0}; }
const Action ok{Action::Ok}, any{Action::Any};

// The board cells a step's text tells of, which its bubble must leave in
// view: those the stage's board lays out (the refill's draws differ by seed),
// and the thief the tutorial sets down.
using CellsTold = bool (*)(const TestStage&, int cell);
bool laid(const TestStage& s, int cell, bool (*code)(int)) {
    const CellCodes& codes = s.stageInfoData.level.cell(cell);
    return std::any_of(codes.begin(), codes.end(), code);
}
bool flowers(const TestStage& s, int cell) {
    return laid(s, cell, [](int c) { return c == Constants::GOODSTYPE_FLOWERS; });
}
bool eggs(const TestStage& s, int cell) { return laid(s, cell, isChickenLineCode); }
bool ice(const TestStage& s, int cell) {
    return laid(s, cell, [](int c) { return c == Constants::TERRAIN_ICE; });
}
bool baskets(const TestStage& s, int cell) {
    return laid(s, cell, [](int c) { return c == Constants::GOODSTYPE_PAIL; });
}
bool dirtyPieces(const TestStage& s, int cell) { return laid(s, cell, isDirtyFruitCode); }
bool lawnAndDirtyPieces(const TestStage& s, int cell) {
    return dirtyPieces(s, cell) || laid(s, cell, [](int c) { return c == Constants::TERRAIN_LAWN; });
}
bool dirt(const TestStage& s, int cell) {
    return laid(s, cell, [](int c) { return c == Constants::TERRAIN_DIRT; });
}
bool thief(const TestStage& s, int cell) {
    return !s.fruitChessBox->rabbitIsFlee && cell == s.fruitChessBox->cb_pigIndex;
}

struct Script {
    int stage;
    std::vector<Action> actions;  // one per step; the last ends the tutorial
    int prop = 0;                 // the prop the tutorial applies (never spent)
    CellsTold firstStepTellsOf = nullptr;
};

void PrintTo(const Script& s, std::ostream* os) { *os << "stage " << s.stage; }

const Script kScripts[] = {
    {1, {swapOf(52, 51), swapOf(46, 47)}},
    {2, {slotOf(0), tapOf(36), ok, any}, 101},
    {3, {slotOf(1), tapOf(11), ok, swapOf(45, 37)}, 203},
    {4, {slotOf(2), ok, any}, 204},
    {5, {slotOf(3), tapOf(35), ok, any}, 205},
    {6, {swapOf(37, 36)}},
    {12, {swapOf(39, 38)}, 0, flowers},
    // The evolve prop's cascade settling ends the last step by itself.
    {27, {slotOf(4), ok}, 206, eggs},
    {32, {any}, 0, ice},
    {58, {any}, 0, baskets},
    {71, {slotOf(4), ok, any}, 102, dirtyPieces},
    {74, {swapOf(29, 37)}, 0, lawnAndDirtyPieces},
    {138, {any}, 0, thief},
    {158, {swapOf(6, 5)}, 0, dirt},
};

class TutorialTest : public StageTest {
protected:
    bool tutorialsPending() const override { return true; }
    std::shared_ptr<TeachBase> overlay(int stage) { return TeachDataPlayer::instance().heldOverlay(stage); }
    int stepShown(int stage) {
        auto o = overlay(stage);
        return o && o->onScreen() ? o->getCurTeachStep() : 0;
    }
    void leave() {
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
    }
    // Does what a step asks, by touches.
    void perform(TestStage& s, const Action& act) {
        switch (act.kind) {
            case Action::Swap:
                drag(*app, cellPoint(s, act.a), cellPoint(s, act.b));
                settle(*app, s);
                break;
            case Action::Tap:
                app->tap(cellPoint(s, act.a));
                app->step();
                EXPECT_EQ(s.CurrentFocusIndex, act.a) << "the tap re-aims the prop";
                break;
            case Action::Slot:
                app->tap(slotPoint(act.a));
                app->advance(0.7f);
                ASSERT_NE(confirmation(s), nullptr);
                break;
            case Action::Ok:
                app->tap(kOk);
                EXPECT_TRUE(settle(*app, s));
                break;
            case Action::Any:
                app->tap({320, 1000});
                app->step();
                break;
        }
    }
};

bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The smallest panel of the play screen under a point.
std::optional<engine::Rect> panelAt(const TestStage& s, engine::Vec2 p) {
    std::optional<engine::Rect> best;
    for (const auto& child : s.layer->getChildren()) {
        if (!dynamic_cast<const engine::Scale9Sprite*>(child.get()) || !child->isVisible()) continue;
        const engine::Rect r = worldBox(*child);
        if (r.containsPoint(p) && (!best || r.size.width * r.size.height < best->size.width * best->size.height)) best = r;
    }
    return best;
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() && inner.getMinY() >= outer.getMinY() &&
           inner.getMaxY() <= outer.getMaxY();
}

// Every text table in the game's folder, whether a device selects it or not.
const std::vector<std::pair<std::string, TextTable>>& allTables() {
    static const auto tables = [] {
        std::vector<std::pair<std::string, TextTable>> found;
        for (const auto& entry : std::filesystem::directory_iterator(Localizable::defaultTextsDirectory()))
            if (entry.path().extension() == ".json") found.emplace_back(entry.path().stem().string(), loadTextTable(entry.path()).texts);
        return found;
    }();
    return tables;
}

// The step's text, in every table, stays inside the bubble's body (above
// the tail the picture draws under it).
void expectTextInBubble(const TeachBase& overlay, const engine::Rect& bubble) {
    constexpr float kTail = 26;
    const std::string step = std::to_string(overlay.curStep);
    engine::Node* label = overlay.outletNode("lb_teach" + step);
    if (!label) label = overlay.outletNode("lb_" + step);
    ASSERT_NE(label, nullptr) << "the step's text";
    const std::string key = "TeachStage_" + std::to_string(overlay.stageId) + "_" + step;
    const engine::Rect body{{bubble.getMinX(), bubble.getMinY() + kTail}, {bubble.size.width, bubble.size.height - kTail}};
    for (const auto& [name, table] : allTables()) {
        UI::setLabelText(label, table.at(key));
        EXPECT_TRUE(inside(worldBox(*label), body)) << name << ": the text runs out of its bubble";
    }
    UI::setLabelKey(label, key);
}

// The step's text bubble leaves in view the moves counter and the goal panel
// (unless the step's cut-out lies on that panel), the step's cut-out and
// focus rings, and the board cells its text tells of.
void expectBubbleClear(const TestStage& s, const TeachBase& overlay, CellsTold tellsOf) {
    std::vector<engine::Rect> bubbles, rings;
    std::vector<const engine::Node*> open{overlay.layer};
    while (!open.empty()) {
        const engine::Node* n = open.back();
        open.pop_back();
        for (const auto& c : n->getChildren()) open.push_back(c.get());
        if (!shown(n)) continue;
        if (dynamic_cast<const engine::Scale9Sprite*>(n)) bubbles.push_back(worldBox(*n));
        const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
        if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == "focus_ring_prop.png")
            rings.push_back(worldBox(*n));
    }
    ASSERT_EQ(bubbles.size(), 1u) << "one bubble on the step";
    const engine::Rect bubble = bubbles[0];
    expectTextInBubble(overlay, bubble);

    const TeachStep& current = overlay.inf[static_cast<std::size_t>(overlay.curStep - 1)];
    const engine::Node* cut = current.boundBox ? overlay.outletNode(*current.boundBox) : nullptr;
    const std::optional<engine::Rect> cutOut = cut ? std::optional(worldBox(*cut)) : std::nullopt;
    const std::pair<const char*, std::optional<engine::Rect>> panels[] = {
        {"the moves counter", panelAt(s, s.lb_numOfTurns->convertToWorldSpaceAR({0, 0}))},
        {"the goal panel", panelAt(s, s.tab_itemTargetList[0]->convertToWorldSpaceAR({0, 0}))},
    };
    for (const auto& [name, panel] : panels) {
        ASSERT_TRUE(panel) << name;
        if (cutOut && overlaps(*cutOut, *panel)) continue;
        EXPECT_FALSE(overlaps(bubble, *panel)) << "the bubble covers " << name;
    }
    if (cutOut) {
        EXPECT_FALSE(overlaps(bubble, *cutOut)) << "the bubble covers the step's cut-out";
    }
    for (const engine::Rect& ring : rings) {
        EXPECT_FALSE(overlaps(bubble, ring)) << "the bubble covers the focus ring at " << ring.getMidX() << "," << ring.getMidY();
    }
    if (!tellsOf) return;
    int told = 0;
    for (int cell = 1; cell <= CellArray::kCells; ++cell) {
        if (!tellsOf(s, cell)) continue;
        ++told;
        const engine::Vec2 at = cellPoint(s, cell);
        EXPECT_FALSE(overlaps(bubble, {{at.x - 20, at.y - 20}, {40, 40}}))  // the middle half of the cell
            << "the bubble hides cell " << cell << " at " << at.x << "," << at.y;
    }
    EXPECT_GT(told, 0) << "the board holds what the text tells of";
}

class TutorialStage : public TutorialTest, public ::testing::WithParamInterface<Script> {};

}  // namespace

TEST_P(TutorialStage, PlayedThroughByTouchesAndRecorded) {
    const Script& script = GetParam();
    auto s = openAndSettle(script.stage);
    ASSERT_EQ(stepShown(script.stage), 1) << "the overlay follows the goal banner";
    const int held = script.prop ? items->getItemByType(script.prop).getCount().count : 0;
    for (std::size_t i = 0; i < script.actions.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        ASSERT_EQ(stepShown(script.stage), static_cast<int>(i) + 1);
        expectBubbleClear(*s, *overlay(script.stage), i == 0 ? script.firstStepTellsOf : nullptr);
        perform(*s, script.actions[i]);
    }
    EXPECT_FALSE(overlay(script.stage)) << "the overlay is gone";
    EXPECT_TRUE(TeachDataPlayer::instance().isFinished(script.stage));
    if (script.prop) {
        EXPECT_EQ(items->getItemByType(script.prop).getCount().count, held) << "nothing spent";
    }

    // Saved: a new run reads it back, and the stage opens without the overlay.
    leave();
    TeachDataPlayer::resetInstance();
    TeachDataPlayer::instance().init();
    EXPECT_TRUE(TeachDataPlayer::instance().isFinished(script.stage));
    openAndSettle(script.stage);
    EXPECT_EQ(stepShown(script.stage), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTutorial, TutorialStage, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return "stage" + std::to_string(info.param.stage); });

// A cascade may move the pieces of a later swap step: the refill can line
// up five, whose clear takes every piece of its kind, in either field. The
// step's swap then matches nothing and goes back, and the overlay lets no
// other touch through; the tutorial goes past such a step instead of
// holding the stage for good. One piece turned before the play stands in
// for that cascade.
namespace {

struct SpoiledSwapStep {
    int stage;
    std::vector<Action> before;  // the steps up to the swap step, the last one
    int cell, kind;              // after this turn, the step's swap matches nothing
};

void PrintTo(const SpoiledSwapStep& c, std::ostream* os) { *os << "stage " << c.stage; }

const SpoiledSwapStep kSpoiledSwapSteps[] = {
    {1, {swapOf(52, 51)}, 39, 5},               // the four of 46 and 47 loses a piece
    {3, {slotOf(1), tapOf(11), ok}, 37, 1},     // 37 and 45 hold one kind: no cross
};

class TutorialSwapSpoiled : public TutorialTest, public ::testing::WithParamInterface<SpoiledSwapStep> {};

}  // namespace

TEST_P(TutorialSwapSpoiled, StepIsPassedAndTheStagePlaysOn) {
    const SpoiledSwapStep& c = GetParam();
    auto s = openAndSettle(c.stage);
    ASSERT_EQ(stepShown(c.stage), 1);
    s->fruitChessBox->cb_cgArray[c.cell].item.setValue(c.kind);
    for (const Action& act : c.before) perform(*s, act);
    EXPECT_TRUE(settle(*app, *s));
    EXPECT_FALSE(overlay(c.stage)) << "the overlay is gone";
    EXPECT_TRUE(TeachDataPlayer::instance().isFinished(c.stage));
    const auto children = s->layer->getChildrenCount();
    app->tap({602, 1080});  // the pause button, outside every cut-out
    app->step();
    EXPECT_GT(s->layer->getChildrenCount(), children) << "the pause screen opens";
}

INSTANTIATE_TEST_SUITE_P(EveryLaterSwapStep, TutorialSwapSpoiled, ::testing::ValuesIn(kSpoiledSwapSteps),
                         [](const auto& info) { return "stage" + std::to_string(info.param.stage); });

// The tap step's cell, tapped while the props bar is still leaving, is the
// cart's aim: the confirmation draws no other target, so the cart clears
// the row the tutorial tells of and its last swap still makes the cross.
TEST_F(TutorialTest, TapStepDoneBeforeTheConfirmationOpensKeepsItsAim) {
    auto s = openAndSettle(3);
    app->tap(slotPoint(1));
    app->step();
    ASSERT_EQ(confirmation(*s), nullptr) << "the bar is still leaving";
    app->tap(cellPoint(*s, 11));
    app->step();
    ASSERT_EQ(stepShown(3), 3);
    app->advance(0.7f);
    ASSERT_NE(confirmation(*s), nullptr);
    EXPECT_EQ(s->CurrentFocusIndex, 11);
    perform(*s, ok);
    ASSERT_EQ(stepShown(3), 4);
    perform(*s, swapOf(45, 37));
    EXPECT_FALSE(overlay(3)) << "the cross ended the tutorial";
}

TEST_F(TutorialTest, TouchesOutsideTheCutOutReachNothing) {
    auto s = openAndSettle(1);
    ASSERT_EQ(stepShown(1), 1);
    const int moves = s->fruitChessBox->cb_remainNumberOfTurns;
    drag(*app, cellPoint(*s, 1), cellPoint(*s, 2));  // a board cell outside the cut-out
    app->advance(1);
    EXPECT_EQ(s->CurrentFocusIndex, -1);
    EXPECT_EQ(s->fruitChessBox->cb_remainNumberOfTurns, moves);
    const auto children = s->layer->getChildrenCount();
    app->tap({602, 1080});  // the pause button
    app->step();
    EXPECT_EQ(s->layer->getChildrenCount(), children);
    // Inside the cut-out, only the step's own pair swaps.
    drag(*app, cellPoint(*s, 52), cellPoint(*s, 44));
    app->advance(1);
    EXPECT_EQ(s->fruitChessBox->cb_remainNumberOfTurns, moves);
    EXPECT_EQ(stepShown(1), 1);
}

TEST_F(TutorialTest, LeavingMidwayShowsItAgainFromTheStart) {
    reachStage(2);
    auto s = openAndSettle(2);
    app->tap(slotPoint(0));
    app->advance(0.7f);
    ASSERT_EQ(stepShown(2), 2);
    s->leaveStage();
    app->stepFrames(2);
    EXPECT_FALSE(overlay(2)) << "the held overlay goes with its stage";
    EXPECT_FALSE(TeachDataPlayer::instance().isFinished(2));
    // Nothing of the abandoned overlay records it.
    TeachDataPlayer::instance().addCurTeachStep();
    EXPECT_FALSE(TeachDataPlayer::instance().isFinished(2));
    G_testStage.reset();
    mainLayer->removeAllChildren(true);
    app->stepFrames(2);

    openAndSettle(2);
    EXPECT_EQ(stepShown(2), 1);
}

TEST_F(TutorialTest, PropTapArmsWhateverIsHeldSoNoPurchaseOpens) {
    auto& shovel = items->getItemByType(101);
    while (shovel.getCount().count > 0) shovel.subCount(1);  // used up and cooling
    auto s = openAndSettle(2);
    app->tap(slotPoint(0));
    app->advance(0.7f);
    EXPECT_EQ(s->usePropType, 101);
    EXPECT_NE(confirmation(*s), nullptr);
    EXPECT_EQ(screens->purchases, 0);
}

TEST_F(TutorialTest, AnotherStageAskingDropsTheHeldOverlay) {
    auto& registry = TeachDataPlayer::instance();
    TeachBase* first = registry.getNewPlayerByStageId(3);
    ASSERT_NE(first, nullptr);
    TeachBase* second = registry.getNewPlayerByStageId(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->stageId, 5);
    EXPECT_FALSE(registry.heldOverlay(3));
    EXPECT_EQ(registry.getNewPlayerByStageId(7), nullptr) << "no tutorial";
    EXPECT_TRUE(registry.IsTeachModelFinish());
    registry.TeachModelComplete();
    EXPECT_FALSE(registry.IsTeachModelFinish());
}

TEST_F(TutorialTest, SavedRecordKeepsOnlyWholeStageIds) {
    const std::string path = SaveSlot::pathFor("TeachData");
    // A first start writes an empty record.
    ASSERT_TRUE(GF_file_exists(path));
    EXPECT_TRUE(SaveSlot::read("TeachData", "TeachData").record.tableRef().empty());

    Value record = Value::table();
    record.set(5, 3);        // keys are not trusted: this is stage 3
    record.set("x", 7);
    record.set(9, 9.5);
    record.set(10, 200);
    record.set(11, 0);
    record.set(12, "12");
    record.set(14, 14);
    ASSERT_TRUE(SaveSlot::write("TeachData", "TeachData", record));
    TeachDataPlayer::resetInstance();
    TeachDataPlayer::instance().init();
    const std::map<int, int> expected{{3, 3}, {7, 7}, {14, 14}};
    EXPECT_EQ(TeachDataPlayer::instance().finished(), expected);
    // Rewritten as read.
    const Value back = SaveSlot::read("TeachData", "TeachData").record;
    ASSERT_TRUE(back.isTable());
    std::map<double, double> saved;
    for (const auto& [k, v] : back.tableRef()) saved[k.number()] = v.number();
    EXPECT_EQ(saved, (std::map<double, double>{{3, 3}, {7, 7}, {14, 14}}));

    // A file that does not read is kept aside and the record starts empty.
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("not a record", f);
        std::fclose(f);
    }
    TeachDataPlayer::resetInstance();
    TeachDataPlayer::instance().init();
    EXPECT_TRUE(TeachDataPlayer::instance().finished().empty());
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
    EXPECT_TRUE(SaveSlot::read("TeachData", "TeachData").record.isTable());
}

// The banner statistics send 0 while a tutorial stage is under way: from the
// ask until the next stage-end test, even across a quit.
TEST_F(TutorialTest, StageStatisticsFollowTheTutorialFlag) {
    auto bannerFlag = [] {
        const auto calls = ShareKitManger::getInstance().recordedCalls("requestStatistics");
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->args.at(0) == "2") return it->args.at(2);
        return std::string("none");
    };
    auto s = openAndSettle(2);
    EXPECT_EQ(bannerFlag(), "0");
    s->leaveStage();
    s.reset();
    leave();
    openAndSettle(7);
    EXPECT_EQ(bannerFlag(), "0") << "quit before the stage ended";

    G_testStage->fruitChessBox->cb_remainNumberOfTurns = 0;
    G_testStage->boardFlow->checkFinishStage();
    leave();
    openAndSettle(7);
    EXPECT_EQ(bannerFlag(), "1");
}

// A retry builds the next play screen of the same stage; whenever the old
// one goes, the new one keeps its own overlay.
TEST_F(TutorialTest, OldPlayScreenLeavingKeepsTheNewOnesOverlay) {
    auto first = openAndSettle(2);
    ASSERT_EQ(stepShown(2), 1);
    auto second = LayoutLayer::create<TestStage>(2);
    auto secondLayer = second->createLayer();
    first->leaveStage();
    first.reset();
    G_testStage = second;
    mainLayer->removeAllChildren(true);
    mainLayer->addChild(secondLayer.get());
    app->advance(2.6f);
    EXPECT_EQ(stepShown(2), 1);
    app->tap(slotPoint(0));
    app->advance(0.7f);
    EXPECT_EQ(stepShown(2), 2);
}
