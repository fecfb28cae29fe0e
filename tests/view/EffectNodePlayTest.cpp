// An effect plays the timeline it is asked for by name, also among
// timelines added in code, which carry no id of their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless_app.h"
#include "view/FriutBase.h"

namespace {

TEST(EffectNodePlay, StartsTheNamedTimelineAmongOnesThatShareAnId) {
    engine::HeadlessApp app(1);
    auto copy = makeFriutCopy(1);
    app.scene()->addChild(copy->createLayer());
    auto& manager = *copy->mAnimationManager;
    for (const char* name : {"addedFirst", "addedSecond"}) {
        engine::LayoutAnimationManager::Sequence added;
        added.name = name;
        added.duration = 0.1f;
        manager.addSequence(added);
    }
    std::vector<std::string> ended;
    copy->onSequenceEnd([&](const std::string& name) { ended.push_back(name); });

    for (const std::string timeline : {"addedSecond", "addedFirst", "face"}) {
        ended.clear();
        EXPECT_TRUE(copy->play(timeline));
        app.advance(0.5f);
        EXPECT_EQ(ended, std::vector<std::string>{timeline});
    }
    EXPECT_FALSE(copy->play("noSuchTimeline"));
}

}  // namespace
