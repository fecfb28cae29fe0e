// The shipped layouts keep their contract with the code: every timeline the
// code plays exists, fires the call-backs the code waits for, and the copies'
// ground effects fit in the time the board waits for them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/headless_app.h"
#include "frame/Constants.h"
#include "view/BoardOverlays.h"
#include "view/BoardTipNodes.h"
#include "view/CatepillarLayer.h"
#include "view/ClearingEffects.h"
#include "view/FriutBase.h"
#include "view/TopEffect.h"

namespace {

// One row of the table below: how to build a node, which timeline to look at and what that
// timeline must hold. The constructor's defaults let a row stop after its call-backs; it then gets
// a limit of 10 and no check on which call-back comes last. An empty call-back list is a demand of
// its own: the timeline must fire nothing.
struct Contract {
    Contract(std::function<engine::RefPtr<EffectNode>()> m, std::string t, std::vector<std::string> c,
             double max = 10, std::string l = {})
        : make(std::move(m)), timeline(std::move(t)), callbacks(std::move(c)), maxLength(max), last(std::move(l)) {}
    std::function<engine::RefPtr<EffectNode>()> make;
    std::string timeline;
    std::vector<std::string> callbacks;  // each must fire exactly once
    // Upper bound for timelineLength(), in the same unit.
    double maxLength;
    std::string last;                    // must be the last call-back, when given
};

// Reads the call-back names off the timeline's own data, in the order the sequence stores them;
// nothing is played. The sequence is dereferenced unchecked, so a caller must first make sure that
// the timeline exists.
std::vector<std::string> fired(const EffectNode& node, const std::string& timeline) {
    std::vector<std::string> names;
    const auto* seq = node.mAnimationManager->findSequence(timeline);
    for (const auto& c : seq->callbacks) names.push_back(engine::splitKeyframeCallback(c.text).name);
    return names;
}

// Only the node class is spelled out by the caller; the argument types are deduced. The arguments
// are captured by value, so the factory can run long after the row was written, and each call
// builds a new node from the same arguments.
template <class T, class... A>
std::function<engine::RefPtr<EffectNode>()> maker(A... a) {
    return [=] { return engine::RefPtr<EffectNode>(engine::makeRef<T>(a...).get()); };
}

}  // namespace

TEST(LayoutContract, TimelinesExistAndFireTheirCallBacks) {
    engine::HeadlessApp app(1);
    std::vector<Contract> contracts;
    // All six kinds share the same timelines and limits. Kind 6 alone must also fire one Extrusion
    // call-back on "xialuo" and one on "dirty".
    for (int kind = 1; kind <= 6; ++kind) {
        // Captures the kind by value: the factory runs in the checking loop further down, when
        // this loop's variable is gone.
        auto copy = [kind] { return engine::RefPtr<EffectNode>(makeFriutCopy(kind).get()); };
        const bool jet = kind == 6;
        for (const char* pose : {"face", "dirty_1", "face_2", "face_3"}) contracts.push_back({copy, pose, {}});
        contracts.push_back({copy, "xialuo", jet ? std::vector<std::string>{"dropcleancallback", "ExtrusionCallback"} : std::vector<std::string>{"dropcleancallback"}, 0.3});
        contracts.push_back({copy, "xialuo_copy", {"dropdirtycallback"}, 0.3});
        // The limits of "dirty" and "clear" are the code's own constants, not numbers copied here,
        // so lengthening the layout or shortening the constant fails the test.
        contracts.push_back({copy, "dirty", jet ? std::vector<std::string>{"dirtycallback", "dirtycallback1", "ExtrusionForDirtyCallback"} : std::vector<std::string>{"dirtycallback", "dirtycallback1"}, Constants::dirtytime});
        contracts.push_back({copy, "clear", {"cleancallback"}, Constants::cleantime});
    }
    auto flash = [] { return engine::RefPtr<EffectNode>(engine::makeRef<TopEffect>(nullptr, 0).get()); };
    contracts.push_back({flash, "shanguang", {"flashCallBack"}});
    contracts.push_back({flash, "shizishanguang", {"shizishanguangCallBack"}, 10, "shizishanguangCallBack"});
    // Six timelines, shizishanguang_qiu_1 to shizishanguang_qiu_6, share one call-back name.
    for (int k = 1; k <= 6; ++k) contracts.push_back({flash, "shizishanguang_qiu_" + std::to_string(k), {"flashQiuCallBack"}});
    // Naming callBack as the last one also fixes the order: playeNextShizi4 fires once as well, so
    // it has to come before it. The next row does the same with callBack1.
    contracts.push_back({maker<TestComboAnimation>(nullptr), "shizixiaochu4", {"playeNextShizi4", "callBack"}, 10, "callBack"});
    contracts.push_back({maker<TestComboAnimation>(nullptr), "shizixiaochu", {"playeNextShizi4", "callBack1"}, 10, "callBack1"});
    contracts.push_back({maker<AddCountAni>(3), "disappear", {"callBack"}});
    contracts.push_back({maker<FarmIceLander>(), "ice_broken", {"callBackBroken"}});
    // Of the FarmPail timelines listed, only box_3 reports back; the three in the next row must
    // stay silent.
    contracts.push_back({maker<FarmPail>(), "box_3", {"callbackAnim"}});
    for (const char* t : {"box_1", "box_2", "box_2_3"}) contracts.push_back({maker<FarmPail>(), t, {}});
    for (const char* t : {"flower_1", "flower_2"}) contracts.push_back({maker<FarmFlower>(), t, {}});
    contracts.push_back({maker<PigNode>(nullptr), "pigeat", {"pigeatcallback"}});
    contracts.push_back({maker<PigNode>(nullptr), "pigyun", {}});
    contracts.push_back({maker<PigNode>(nullptr), "pigrun", {"pigfleecallback"}, 10, "pigfleecallback"});
    contracts.push_back({maker<ThiefNode>(nullptr), "pigeat", {"pigeatcallback"}});
    for (const char* t : {"pigyun", "pigdaze", "pigwake"}) contracts.push_back({maker<ThiefNode>(nullptr), t, {}});
    contracts.push_back({maker<ThiefNode>(nullptr), "pigrun", {"pigfleecallback"}, 10, "pigfleecallback"});
    for (const char* t : {"Good", "Excellent", "Prefect", "Amazing"})
        contracts.push_back({maker<FarmFontEffectTipsNode>(), t, {"fonteffectCallback"}});
    for (const char* t : {"focusTipsAnim", "focusTipsAnim_chanzi", "focusTipsAnim_tuolaji", "focusTipsAnim_mobang"})
        contracts.push_back({maker<FruitFocusTips>(), t, {}});
    // Each name gives two rows: "apple" makes apple_move_copy, which must fire nothing, and
    // apple_move, which must fire ShakeGoodsSpriteCallback once.
    for (const char* n : {"apple", "orange", "grape", "strawberry", "lemon", "blueberry", "applezang", "orangezang",
                          "grapezang", "strawberryzang", "lemonzang", "blueberryzang", "chong", "jian", "chongg",
                          "jianshui", "jiang"}) {
        contracts.push_back({maker<GoodsSpriteTipsNode>(), std::string(n) + "_move_copy", {}});
        contracts.push_back({maker<GoodsSpriteTipsNode>(), std::string(n) + "_move", {"ShakeGoodsSpriteCallback"}});
    }
    contracts.push_back({maker<CatepillarLayer>(CatepillarArgs{}), "catepillar_1_1", {"callBack"}});
    contracts.push_back({maker<CatepillarLayer>(CatepillarArgs{}), "catepillar_1_2", {"callBackButterfly"}});
    for (const char* t : {"catepillar_1_3", "catepillar_1_4"}) contracts.push_back({maker<CatepillarLayer>(CatepillarArgs{}), t, {}});
    for (const char* t : {"catepillar_2_3", "catepillar_2_1"}) contracts.push_back({maker<CatepillarLayer2>(CatepillarArgs{}), t, {"callBack"}});
    contracts.push_back({maker<CatepillarLayer2>(CatepillarArgs{}), "catepillar_2_2", {"callBackButterfly"}});
    for (const char* t : {"catepillar_2_shui", "catepillar_2_4", "catepillar_2_5"}) contracts.push_back({maker<CatepillarLayer2>(CatepillarArgs{}), t, {}});

    for (const auto& c : contracts) {
        // Each row gets a node of its own, so nothing carries over from the timeline checked
        // before.
        auto node = c.make();
        node->createLayer();
        SCOPED_TRACE(node->layoutName() + " / " + c.timeline);
        // Has to be an ASSERT: fired() below would dereference a null sequence for a missing
        // timeline. It ends the whole test, so the rows after a missing timeline go unchecked.
        ASSERT_TRUE(node->hasTimeline(c.timeline));
        // The small slack absorbs rounding: 0.3 held as a float is about 0.300000012, which would
        // otherwise exceed the double 0.3.
        EXPECT_LE(node->timelineLength(c.timeline), c.maxLength + 1e-6);
        auto names = fired(*node, c.timeline);
        // Both a missing call-back and a doubled one fail. A call-back that the row does not list
        // passes here, as long as the row lists at least one; it still has to be bound, see below.
        for (const auto& want : c.callbacks) EXPECT_EQ(std::count(names.begin(), names.end(), want), 1) << want;
        if (c.callbacks.empty()) {
            EXPECT_TRUE(names.empty());
        }
        // The inner ASSERT guards names.back(), which is undefined on an empty vector.
        if (!c.last.empty()) {
            ASSERT_FALSE(names.empty());
            EXPECT_EQ(names.back(), c.last);
        }
        // Goes through every name on the timeline, not just those the row asks for, so a call-back
        // added to a layout without an operation in the code is caught too.
        for (const auto& name : names) EXPECT_TRUE(node->bindings().hasOperation(name)) << name << " is not bound";
        node->layer->cleanup();
    }
}

// These nodes are checked on the sequence that their layout marks for auto-play, so no timeline
// name appears in the cases.
TEST(LayoutContract, SelfPlayingNodesStrikeBeforeTheyEnd) {
    engine::HeadlessApp app(1);
    struct AutoCase {
        std::function<engine::RefPtr<EffectNode>()> make;
        // The complete list of call-backs in firing order, not a selection as in Contract.
        std::vector<std::string> order;
    };
    // No frame is stepped in this test and the sequences are only read, which is why empty
    // functions will do as arguments.
    const AutoCase cases[] = {
        {maker<FarmEradicateLayer>(std::function<void()>{}), {"EradicateCallback", "EradicateFinishCallback"}},
        {maker<FarmMagicLayer>(std::function<void()>{}), {"MagicLauncherCallback", "MagicFinishCallback"}},
        {maker<FarmCartsLayer>(), {"CartsFinishCallback"}},
        {maker<RefreshChessBoxLayer>(), {"refreshChessCallback"}},
        {maker<NineBoom>(), {"callBack"}},
        {maker<HeroModeBoom>(std::function<void()>{}), {"callBack1", "callBack"}},
    };
    for (const auto& c : cases) {
        auto node = c.make();
        node->createLayer();
        SCOPED_TRACE(node->layoutName());
        const int id = node->mAnimationManager->getAutoPlaySequenceId();
        // Looked up by id, where fired() looks up by name; hence the names are collected again
        // here.
        const auto* seq = node->mAnimationManager->findSequence(id);
        ASSERT_NE(seq, nullptr);
        std::vector<std::string> names;
        for (const auto& cb : seq->callbacks) names.push_back(engine::splitKeyframeCallback(cb.text).name);
        // Compares the whole list, so a missing, extra, doubled or swapped call-back fails:
        // EradicateFinishCallback ahead of EradicateCallback would not pass.
        EXPECT_EQ(names, c.order);
        node->layer->cleanup();
    }
}
