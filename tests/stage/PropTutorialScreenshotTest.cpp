// The prop confirmation and one tutorial step of each kind (swap, tap,
// prop button), drawn and kept as PNGs of the run, checked by a few pixels.

#include "StageDriving.h"

#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "texts/LanguageType.h"

using namespace driving;

namespace {
// Screen point (y up) to the picture's pixel (y down).
engine::Color4B at(const engine::Renderer& r, int x, int y) { return r.readPixel(x, 1135 - y); }
bool yellowish(engine::Color4B c) { return c.r > 200 && c.g > 170 && c.b < 140; }
bool whitish(engine::Color4B c) { return c.r > 230 && c.g > 220 && c.b > 190; }

class TutorialShots : public StageTest {
protected:
    bool tutorialsPending() const override { return true; }
    std::unique_ptr<engine::Renderer> shoot(const std::string& name) {
        auto r = engine::renderRunningScene();
        EXPECT_TRUE(r && r->savePng(artifactPath(name)));
        return r;
    }
};

// The highlight ring sits just outside the cut-out's rectangle.
bool ringAround(const engine::Renderer& r, int x0, int y0, int x1, int y1) {
    int hits = 0;
    for (int d = 2; d <= 10; ++d) {
        hits += yellowish(at(r, (x0 + x1) / 2, y1 + d));
        hits += yellowish(at(r, (x0 + x1) / 2, y0 - d));
    }
    return hits >= 2;
}
}  // namespace

TEST_F(StageTest, ScreenshotOfThePropConfirmation) {
    reachStage(6);
    auto s = openAndSettle(5);
    app->tap(slotPoint(3));
    app->advance(0.7f);
    ASSERT_NE(confirmation(*s), nullptr);
    auto r = engine::renderRunningScene();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->savePng(artifactPath("prop_confirmation.png")));
    // Beside the buttons' words, which differ by language.
    const auto ok = at(*r, 120, 66), no = at(*r, 360, 66);
    EXPECT_GT(ok.g, ok.r) << "green OK";
    EXPECT_GT(no.r, no.g) << "red No";
    EXPECT_TRUE(whitish(at(*r, 320, 150)) || at(*r, 320, 150).r > 200) << "the card";
}

TEST_F(TutorialShots, OneStepOfEachKind) {
    // Swap: stage 1, cells 52 and 51.
    auto s = openAndSettle(1);
    auto swap = shoot("tutorial_swap_stage1.png");
    ASSERT_TRUE(swap);
    EXPECT_TRUE(ringAround(*swap, 160, 256, 320, 336)) << "ring around cells 51 and 52";
    EXPECT_TRUE(whitish(at(*swap, 320, 880))) << "the text bubble";
    mainLayer->removeAllChildren(true);
    G_testStage.reset();
    app->stepFrames(2);

    // Prop button: stage 2 points at the shovel; then a tap on cell 36.
    s = openAndSettle(2);
    auto prop = shoot("tutorial_prop_stage2.png");
    ASSERT_TRUE(prop);
    EXPECT_TRUE(ringAround(*prop, 16, 24, 128, 136)) << "ring around the shovel";
    app->tap(slotPoint(0));
    app->advance(0.7f);
    auto tap = shoot("tutorial_tap_stage2.png");
    ASSERT_TRUE(tap);
    EXPECT_TRUE(ringAround(*tap, 240, 416, 320, 496)) << "ring around cell 36";
}

// Long and non-Latin texts stay inside the bubble.
TEST_F(TutorialShots, StepTextsInOtherLanguages) {
    for (auto [code, name] : {std::pair{kLanguageGerman, "de"}, {kLanguageRussian, "ru"}, {kLanguageThailand, "th"},
                              {kLanguageChinese, "zh"}}) {
        Localizable::select(code);
        openAndSettle(3);
        auto r = shoot(std::string("tutorial_stage3_") + name + ".png");
        ASSERT_TRUE(r);
        // The bubble's left and right edges are clear of text.
        EXPECT_TRUE(whitish(at(*r, 72, 330)) || at(*r, 72, 330).r > 200) << name;
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
    }
    Localizable::select(0);
}
