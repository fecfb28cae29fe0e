// A count label worn again is the same as one freshly built: same tree, same
// look at every frame of its time line, the same end, whatever its last use
// left behind.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless_app.h"
#include "engine/label_protocol.h"
#include "view/ClearingEffects.h"
#include "view/CountLabelPool.h"

namespace {

void describe(const engine::Node& n, std::ostringstream& out) {
    out << n.getTypeName() << " p" << n.getPosition().x << ',' << n.getPosition().y << " a" << n.getAnchorPoint().x
        << ',' << n.getAnchorPoint().y << " s" << n.getContentSize().width << ',' << n.getContentSize().height << " k"
        << n.getScaleX() << ',' << n.getScaleY() << " r" << n.getRotation() << " o" << int(n.getOpacity()) << " c"
        << int(n.getColor().r) << ',' << int(n.getColor().g) << ',' << int(n.getColor().b) << " v" << n.isVisible()
        << " z" << n.getLocalZOrder() << " t" << n.getTag() << " n" << n.getName() << " run" << n.isRunning()
        << " actions" << n.getNumberOfRunningActions();
    if (const auto* l = dynamic_cast<const engine::LabelProtocol*>(&n)) out << " text" << l->getString();
    out << " [";
    for (const auto& c : n.getChildren()) describe(*c, out);
    out << "]";
}

std::string describe(const engine::Node& n) {
    std::ostringstream out;
    describe(n, out);
    return out.str();
}

// Shows a label for `count` on `parent` and plays it to its end; returns the
// tree at each frame, with "removed" once its end call-back took it off.
std::vector<std::string> playThrough(engine::HeadlessApp& app, AddCountAni& label, engine::Node& parent) {
    std::vector<std::string> frames;
    label.getLayer()->setPosition(120, 340);
    parent.addChild(label.getLayer(), 3);
    frames.push_back(describe(*label.getLayer()));
    EXPECT_TRUE(label.play("disappear"));
    for (int i = 0; i < 70; ++i) {
        frames.push_back(label.getLayer()->getParent() ? describe(*label.getLayer()) : "removed");
        app.step();
    }
    return frames;
}

}  // namespace

TEST(CountLabelPool, WornLabelPlaysFrameByFrameAsAFreshOne) {
    engine::HeadlessApp app(1);
    auto parent = engine::Node::create();
    app.scene()->addChild(parent.get());
    auto& pool = CountLabelPool::instance();

    // What a label's last use may have left: its whole time line, a take-off
    // part-way (with clean-up, as a stage's tear-down does), a take-off
    // without clean-up that leaves its actions paused, or nothing at all.
    struct Wear {
        const char* what;
        std::function<void(engine::HeadlessApp&, AddCountAni&, engine::Node&)> use;
    };
    const Wear wears[] = {
        {"played to its end", [](auto& a, auto& l, auto& p) { playThrough(a, l, p); }},
        {"removed part-way",
         [](auto& a, auto& l, auto& p) {
             p.addChild(l.getLayer(), 9);
             l.play("disappear");
             a.stepFrames(20);
             l.getLayer()->removeFromParent();
         }},
        {"detached without clean-up",
         [](auto& a, auto& l, auto& p) {
             p.addChild(l.getLayer(), 9);
             l.play("disappear");
             a.stepFrames(11);
             l.getLayer()->removeFromParentAndCleanup(false);
         }},
        {"never shown", [](auto&, auto&, auto&) {}},
    };
    for (const auto& wear : wears) {
        for (int count : {3, 12}) {
            SCOPED_TRACE(std::string(wear.what) + ", count " + std::to_string(count));
            // Holding every kept label leaves the one worn here the only free one.
            std::vector<engine::RefPtr<AddCountAni>> held;
            for (std::size_t i = 0; i < CountLabelPool::kMaxKept; ++i) held.push_back(pool.take(count + 40));
            engine::RefPtr<AddCountAni> worn = std::move(held.back());
            held.pop_back();
            wear.use(app, *worn, *parent);
            app.step();  // lets the release pool drain, as between two moves
            const engine::Node* before = worn->getLayer();
            worn = nullptr;
            worn = pool.take(count);
            ASSERT_EQ(worn->getLayer(), before) << "the kept label was not worn again";
            auto fresh = engine::makeRef<AddCountAni>(count);
            fresh->createLayer();
            EXPECT_EQ(playThrough(app, *worn, *parent), playThrough(app, *fresh, *parent));
        }
    }
}

TEST(CountLabelPool, LabelStillHeldOrShownIsNeverHandedOutTwice) {
    engine::HeadlessApp app(1);
    auto parent = engine::Node::create();
    app.scene()->addChild(parent.get());
    auto& pool = CountLabelPool::instance();
    auto shown = pool.take(4);
    parent->addChild(shown->getLayer());
    engine::Node* shownLayer = shown->getLayer();
    shown = nullptr;  // only the pool and its parent hold it now
    auto held = pool.take(5);
    EXPECT_NE(held->getLayer(), shownLayer);
    auto other = pool.take(6);
    EXPECT_NE(other.get(), held.get());
    EXPECT_NE(other->getLayer(), shownLayer);
    parent->removeAllChildren();
}
