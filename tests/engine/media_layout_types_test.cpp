/*
 * Feeds small JSON layouts to the layout reader and checks the nodes, errors and frame animations
 * that come out. Each test gets a new fixture, which registers the media node types before any
 * text is read. The first two tests look only at the result of reading: typed nodes found by tag,
 * or a thrown LayoutError. The others put the root in the app's scene, start the "blink" sequence
 * and step the app's clock, then compare the sprites with what the shared frame cache returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/bitmap_label.h"
#include "engine/control_button.h"
#include "engine/headless_app.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/media_types.h"
#include "engine/progress_timer.h"
#include "engine/scale9_sprite.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "support/media_fixtures.h"

using namespace engine;

namespace {

// Collects log lines for as long as it lives. The sink holds this object's address, so the
// destructor replaces it with an empty function before the vector goes away.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() { setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { setLogSink({}); }
};

// The atlas is declared before the app, so it is built first and destroyed last. The name "test
// layout" given to the reader is the text the error test searches for.
struct LayoutTypesFixture : ::testing::Test {
    media_test::TestAtlas atlas;
    HeadlessApp app;
    LayoutTypesFixture() { registerMediaNodeTypes(); }
    LayoutDocument read(const std::string& text) { return LayoutReader().readString(text, "test layout"); }
};

TEST_F(LayoutTypesFixture, EveryMediaTypeReadsItsProperties) {
    auto doc = read(R"({"root": {"type": "Layer", "children": [
        {"type": "Sprite", "frame": "red.png", "tag": 1, "flipX": true},
        {"type": "Label", "text": "Hi\nthere", "fontSize": 30, "align": "left", "tag": 2, "color": [255, 0, 0]},
        {"type": "Scale9Sprite", "frame": "panel.png", "preferredSize": [120, 60], "tag": 3},
        {"type": "ProgressTimer", "sprite": "green.png", "progressType": "bar", "midpoint": [0, 0.5],
         "barChangeRate": [1, 0], "percentage": 40, "tag": 4},
        {"type": "ControlButton", "title": "OK", "titles": {"disabled": "No"}, "background": "panel.png",
         "preferredSize": [150, 70], "touchPriority": -11, "enabled": false, "tag": 5},
        {"type": "ScrollView", "viewSize": [640, 500], "containerSize": [640, 3000], "tag": 6},
        {"type": "Sprite", "frame": "no_such_frame.png", "tag": 7},
        {"type": "Label", "text": "Hi", "fontSize": 30, "outline": {"width": 3, "color": [0, 0, 0]}, "tag": 8}
    ]}})");
    Node* root = doc.root.get();
    auto* sprite = dynamic_cast<Sprite*>(root->getChildByTag(1));
    // The cast gives null both for a tag that was not found and for a node of another type; the
    // fatal assert ends the test before the pointer is used.
    ASSERT_NE(sprite, nullptr);
    // The layout gives no size, so this one comes from the frame.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    EXPECT_TRUE(sprite->isFlippedX());

    auto* label = dynamic_cast<Label*>(root->getChildByTag(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hi\nthere");
    EXPECT_EQ(label->getFontSize(), 30);
    // The bound is 54, a loose one because real line heights depend on the font; a label that
    // dropped the line break and stayed about 30 high would fail.
    EXPECT_GT(label->getContentSize().height, 2 * 30 * 0.9f);  // two lines

    auto* ringed = dynamic_cast<Label*>(root->getChildByTag(8));
    ASSERT_NE(ringed, nullptr);
    EXPECT_EQ(ringed->getOutlineWidth(), 3);

    auto* panel = dynamic_cast<Scale9Sprite*>(root->getChildByTag(3));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPreferredSize(), Size(120, 60));

    auto* bar = dynamic_cast<ProgressTimer*>(root->getChildByTag(4));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), ProgressTimerType::Bar);
    EXPECT_EQ(bar->getPercentage(), 40);
    EXPECT_EQ(bar->getContentSize(), Size(40, 40));

    auto* button = dynamic_cast<ControlButton*>(root->getChildByTag(5));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(150, 70));
    EXPECT_EQ(button->getTouchPriority(), -11);
    EXPECT_FALSE(button->isEnabled());
    // The button is disabled, so its "disabled" title replaces the general "OK".
    EXPECT_EQ(button->getTitleLabel()->getString(), "No");

    auto* view = dynamic_cast<ScrollView*>(root->getChildByTag(6));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(640, 500));
    // The lowest offset is view size minus container size: 640 - 640 = 0 across and 500 - 3000 =
    // -2500 down.
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, -2500}));

    auto* missing = dynamic_cast<Sprite*>(root->getChildByTag(7));
    ASSERT_NE(missing, nullptr);  // a missing frame leaves an empty sprite
    EXPECT_EQ(missing->getSpriteFrame(), nullptr);
}

TEST_F(LayoutTypesFixture, WrongValuesNameTheNodeAndKey) {
    // Each text is well-formed JSON with something wrong in a single node. The outline cases stay
    // close to the one accepted above (width 3 with a color): not an object, no color, too wide,
    // negative.
    const char* broken[] = {
        R"({"root": {"type": "Label", "fontSize": "big"}})",
        R"({"root": {"type": "Label", "outline": 3}})",
        R"({"root": {"type": "Label", "outline": {"width": 3}}})",
        R"({"root": {"type": "Label", "outline": {"width": 40, "color": [0, 0, 0]}}})",
        R"({"root": {"type": "Label", "outline": {"width": -2, "color": [0, 0, 0]}}})",
        R"({"root": {"type": "ProgressTimer", "progressType": "spiral"}})",
        R"({"root": {"type": "ControlButton", "titles": {"pressed": "x"}}})",
        R"({"root": {"type": "ParticleSystem"}})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        try {
            read(text);
            // Reached only if the read did not throw. The failure is not fatal, so the remaining
            // texts are still tried.
            ADD_FAILURE() << "no error";
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find("test layout"), std::string::npos) << e.what();
        }
    }
}

TEST_F(LayoutTypesFixture, SpriteFrameKeyframesApply) {
    auto doc = read(R"({"root": {"type": "Sprite", "frame": "red.png",
        "keyframes": {"blink": {"spriteFrame": [{"time": 0, "value": "green.png"}, {"time": 0.5, "value": "blue.png"}]}}},
        "sequences": [{"name": "blink", "duration": 0.5}]})");
    ASSERT_EQ(doc.animationManagers.size(), 1u);
    auto* sprite = static_cast<Sprite*>(doc.root.get());
    app.scene()->addChild(sprite);
    auto& cache = SpriteFrameCache::getInstance();
    doc.animationManagers[0].manager->runAnimationsForSequenceNamed("blink");
    EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName("green.png"));  // first keyframe at once
    // 0.6 is past the sequence's duration of 0.5, so this also checks that the last keyframe's
    // frame stays once the sequence has ended.
    app.advance(0.6f);
    EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName("blue.png"));
}

// A frame track keeps what the frame cache gave each keyframe's name: what
// it shows must still be what the cache gives the name now, on every sprite
// the track runs on, after code set another frame, after the atlas gave the
// name a frame anew; a name that is missing says so at every frame and
// leaves the frame as it was.
TEST_F(LayoutTypesFixture, SpriteFrameKeyframesShowWhatTheCacheGivesEachNameNow) {
    // Spliced into two sprites that have no "frame" of their own, so whatever they show comes from
    // the track.
    const std::string track =
        R"("keyframes": {"blink": {"spriteFrame": [{"time": 0, "value": "green.png"}, {"time": 0.5, "value": "blue.png"}]}})";
    auto doc = read(R"({"root": {"type": "Node", "children": [{"type": "Sprite", "tag": 1, )" + track +
                    R"(}, {"type": "Sprite", "tag": 2, )" + track +
                    R"(}, {"type": "Sprite", "tag": 3, "frame": "red.png",
        "keyframes": {"blink": {"spriteFrame": [{"time": 0, "value": "gone.png"}, {"time": 1, "value": "gone.png"}]}}}]},
        "sequences": [{"name": "blink", "duration": 1}]})");
    auto& cache = SpriteFrameCache::getInstance();
    auto* one = static_cast<Sprite*>(doc.root->getChildByTag(1));
    auto* two = static_cast<Sprite*>(doc.root->getChildByTag(2));
    auto* missing = static_cast<Sprite*>(doc.root->getChildByTag(3));
    app.scene()->addChild(doc.root.get());
    // Installed after the layout is read, so only messages logged while the sequence is run are
    // counted below.
    LogCapture log;
    doc.animationManagers[0].manager->runAnimationsForSequenceNamed("blink");
    app.stepFrames(2);
    // Asks the cache again at each call, so the expected frame follows a replacement. The size is
    // compared too, which catches a sprite that took the new frame but kept the old size.
    auto shows = [&](const char* name) {
        SpriteFrame* now = cache.getSpriteFrameByName(name);
        return one->getSpriteFrame() == now && two->getSpriteFrame() == now &&
               one->getContentSize() == now->getOriginalSize() && two->getContentSize() == now->getOriginalSize();
    };
    EXPECT_TRUE(shows("green.png"));

    // Only one of the two sprites is changed; the keyframe in force stays the same, so the track
    // has to set it again without a keyframe change.
    one->setSpriteFrame(cache.getSpriteFrameByName("red.png"));
    app.step();
    EXPECT_TRUE(shows("green.png")) << "set back at the next frame";

    // Holds a reference, so the old frame outlives its replacement in the cache and can be put
    // back at the end.
    const RefPtr<SpriteFrame> was(cache.getSpriteFrameByName("green.png"));
    // 3x5 differs from the atlas frame's 40x40, so a stale size shows.
    const auto anew = SpriteFrame::create(RefPtr<Texture>(was->getTexture()), Rect(0, 0, 3, 5));
    cache.addSpriteFrame(anew, "green.png");
    app.step();
    EXPECT_TRUE(shows("green.png"));
    // Without this, a cache that ignored the replacement would pass, since sprites and cache would
    // still agree on the old frame.
    EXPECT_EQ(one->getSpriteFrame(), anew.get());

    EXPECT_EQ(missing->getSpriteFrame(), cache.getSpriteFrameByName("red.png"));
    const auto said = std::count_if(log.lines.begin(), log.lines.end(),
                                    [](const std::string& l) { return l.find("gone.png") != std::string::npos; });
    // Four frames have been stepped by now: 2 + 1 + 1. It is a lower bound because starting the
    // sequence may log as well.
    EXPECT_GE(said, 4) << "once a frame";

    app.advance(0.5f);
    EXPECT_TRUE(shows("blue.png"));
    // The cache is a shared instance, so the small frame could otherwise stay under this name
    // after the test.
    cache.addSpriteFrame(was, "green.png");
}

// A frame track drives a sprite of a kind made from Sprite as it drives a
// plain one; on a node that is no sprite it changes nothing.
TEST_F(LayoutTypesFixture, SpriteFrameKeyframesReachDerivedSpritesOnly) {
    // Adds nothing to Sprite but a distinct type, so a track that accepted only exact Sprite
    // objects would fail here.
    struct MarkedSprite : Sprite {};
    LayoutReader::registerNodeType("MarkedSprite", [](const nlohmann::json&) -> RefPtr<Node> {
        return RefPtr<Node>(new MarkedSprite());
    });
    auto& cache = SpriteFrameCache::getInstance();
    // Held as std::string so that the concatenation and the comparison with "Node" below work on
    // the text, not on pointers.
    for (const std::string type : {"Sprite", "MarkedSprite", "Node"}) {
        SCOPED_TRACE(type);
        auto doc = read(R"({"root": {"type": ")" + type + R"(",
            "keyframes": {"blink": {"spriteFrame": [{"time": 0, "value": "green.png"}, {"time": 0.5, "value": "blue.png"}]}}},
            "sequences": [{"name": "blink", "duration": 0.5}]})");
        app.scene()->addChild(doc.root.get());
        const auto sizeBefore = doc.root->getContentSize();
        doc.animationManagers[0].manager->runAnimationsForSequenceNamed("blink");
        // Halfway between the keyframes at 0 and 0.5, so the first still holds; the later 0.35
        // brings the time to 0.6, past the second.
        app.advance(0.25f);
        auto* sprite = dynamic_cast<Sprite*>(doc.root.get());
        if (type == "Node") {
            EXPECT_EQ(sprite, nullptr);
            // A frame set on a node taken for a sprite would have given it the frame's size.
            EXPECT_EQ(doc.root->getContentSize().width, sizeBefore.width);
            EXPECT_EQ(doc.root->getContentSize().height, sizeBefore.height);
        } else {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName("green.png"));
            app.advance(0.35f);
            EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName("blue.png"));
        }
        // The scene outlives this round's document, so the root is detached before the next type
        // is tried.
        doc.root->removeFromParent();
    }
}

}  // namespace
