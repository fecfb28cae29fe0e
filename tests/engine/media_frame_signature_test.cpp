/*
 * Checks the signature the director computes for a scene, used to tell whether a frame has to be
 * shown again. A small scene with a picture and a label is signed, changed, signed again, put back
 * and signed once more. Signing goes through a real software renderer, so one test also checks
 * that it leaves the pixels and the draw count alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/headless_app.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// A window skips the frames whose signature equals the shown one, so any
// visible change must change the signature, and signing must not draw.
struct SignedScene {
    // Declared first, so it is built before the renderer and the nodes and destroyed after them.
    HeadlessApp app;
    std::unique_ptr<Renderer> renderer = Renderer::createSoftware(64, 114);
    RefPtr<Sprite> picture = Sprite::create("gamestart.jpg");
    RefPtr<Label> label = Label::create("12", "", 20);

    SignedScene() {
        picture->setPosition(320, 568);
        label->setPosition(100, 100);
        app.scene()->addChild(picture.get());
        app.scene()->addChild(label.get());
    }
    std::uint64_t sign() { return app.director().signScene(*renderer); }
};

TEST(FrameSignature, StillSceneKeepsItsSignatureAndSigningDrawsNothing) {
    SignedScene s;
    ASSERT_TRUE(s.renderer);
    s.renderer->clear({0, 0, 0, 255});
    // The middle of the 64x114 target, where a picture drawn at the scene's centre would replace
    // the black just cleared.
    const Color4B before = s.renderer->readPixel(32, 57);
    const std::uint64_t first = s.sign();
    // Lets frames pass without touching the scene, so a signature that depended on the frame count
    // or elapsed time would differ here.
    s.app.stepFrames(3);
    EXPECT_EQ(s.sign(), first);
    EXPECT_EQ(s.renderer->getDrawCount(), 0u);
    const Color4B after = s.renderer->readPixel(32, 57);
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);
}

TEST(FrameSignature, EveryVisibleChangeChangesItAndUndoingRestoresIt) {
    struct Change {
        const char* what;
        std::function<void(SignedScene&)> apply, undo;
        bool restores = true;  // a new text is a new texture; a re-sort keeps its new order
    };
    // Several changes are as small as their property allows, such as opacity 255 to 254 or one
    // colour channel down by 1. A signature that rounded such values would miss them.
    const Change changes[] = {
        {"moved a pixel", [](SignedScene& s) { s.picture->setPosition(321, 568); },
         [](SignedScene& s) { s.picture->setPosition(320, 568); }},
        {"faded", [](SignedScene& s) { s.picture->setOpacity(254); }, [](SignedScene& s) { s.picture->setOpacity(255); }},
        {"tinted", [](SignedScene& s) { s.picture->setColor({255, 254, 255}); },
         [](SignedScene& s) { s.picture->setColor({255, 255, 255}); }},
        {"scaled", [](SignedScene& s) { s.picture->setScale(1.01f); }, [](SignedScene& s) { s.picture->setScale(1); }},
        {"rotated", [](SignedScene& s) { s.picture->setRotation(1); }, [](SignedScene& s) { s.picture->setRotation(0); }},
        {"hidden", [](SignedScene& s) { s.label->setVisible(false); }, [](SignedScene& s) { s.label->setVisible(true); }},
        {"new text", [](SignedScene& s) { s.label->setString("13"); }, [](SignedScene& s) { s.label->setString("12"); },
         false},
        {"reordered", [](SignedScene& s) { s.picture->setLocalZOrder(5); }, [](SignedScene& s) { s.picture->setLocalZOrder(0); },
         false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new scene for each change keeps the effects of one case, such as a kept draw order,
        // out of the next.
        SignedScene s;
        const std::uint64_t still = s.sign();
        c.apply(s);
        EXPECT_NE(s.sign(), still);
        c.undo(s);
        // For the new text and the reordering the undo still runs, but the signature after it is
        // left unchecked.
        if (c.restores) {
            EXPECT_EQ(s.sign(), still);
        }
    }
}

}  // namespace
