// A flower cell's overlay is kept for the run and worn again once it has
// flown off: a kept one must look and move exactly as a freshly loaded one,
// frame by frame, whatever its last use left on it.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/headless_app.h"
#include "engine/sprite.h"
#include "testkit/GameWorld.h"
#include "view/FlowerPool.h"

namespace {

// Every node's look, depth first, as one text to compare.
std::string lookOf(const engine::Node& root) {
    std::ostringstream out;
    std::function<void(const engine::Node&)> visit = [&](const engine::Node& n) {
        const auto p = n.getPosition();
        const auto size = n.getContentSize();
        const auto c = n.getColor();
        out << p.x << ',' << p.y << ' ' << n.getScaleX() << ',' << n.getScaleY() << ' ' << n.getRotation() << ' '
            << int(n.getOpacity()) << ' ' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ' ' << n.isVisible()
            << ' ' << size.width << 'x' << size.height;
        if (const auto* s = dynamic_cast<const engine::Sprite*>(&n)) out << ' ' << s->getSpriteFrame();
        out << " {";
        for (const auto& child : n.getChildren()) visit(*child);
        out << "}\n";
    };
    visit(root);
    return out.str();
}

class FlowerPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadStartUpAtlases();
        taken = FlowerPool::instance().take();
    }
    engine::HeadlessApp app{1};
    engine::RefPtr<FarmFlower> taken;
};

TEST_F(FlowerPoolTest, AKeptOverlayIsWornAgainAsAFreshOne) {
    FarmFlower* kept = taken.get();
    app.scene()->addChild(taken->getLayer(), 0, 10042);
    taken->play("flower_1");
    app.advance(0.2f);  // halfway through its bloom
    // It flies off to its goal, and is taken off on its way.
    taken->getLayer()->setPosition({300, 900});
    taken->getLayer()->setScale(0.5f);
    taken->getLayer()->setRotation(30);
    taken->getLayer()->removeFromParent();
    taken = nullptr;

    auto again = FlowerPool::instance().take();
    ASSERT_EQ(again.get(), kept);
    auto fresh = engine::makeRef<FarmFlower>();
    fresh->createLayer();
    EXPECT_EQ(lookOf(*again->getLayer()), lookOf(*fresh->getLayer()));

    for (const char* bloom : {"flower_2", "flower_1"}) {
        SCOPED_TRACE(bloom);
        app.scene()->addChild(again->getLayer());
        app.scene()->addChild(fresh->getLayer());
        again->play(bloom);
        fresh->play(bloom);
        for (int frame = 0; frame < 30; ++frame) {
            SCOPED_TRACE(frame);
            app.step();
            ASSERT_EQ(lookOf(*again->getLayer()), lookOf(*fresh->getLayer()));
        }
        again->getLayer()->removeFromParent();
        fresh->getLayer()->removeFromParent();
    }
}

TEST_F(FlowerPoolTest, AnOverlayStillHeldOrHungIsNotHandedOutTwice) {
    FarmFlower* held = taken.get();
    EXPECT_NE(FlowerPool::instance().take().get(), held) << "still held";

    app.scene()->addChild(taken->getLayer());
    FarmFlower* hung = taken.get();
    taken = nullptr;
    EXPECT_NE(FlowerPool::instance().take().get(), hung) << "still on the board";
}

}  // namespace
