// A board in mid-effect draws its pieces, overlays and effect nodes; the
// praise over it speaks the player's language.

#include "ViewFixture.h"

#include <fstream>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/sprite.h"
#include "support/TestArtifacts.h"
#include "testkit/NodeBox.h"
#include "testkit/TempFolder.h"
#include "texts/LanguageType.h"
#include "texts/Localizable.h"

namespace {

bool differs(const engine::Renderer& a, const engine::Renderer& b, engine::Point centre, int radius) {
    int changed = 0;
    for (int dy = -radius; dy <= radius; dy += 2)
        for (int dx = -radius; dx <= radius; dx += 2) {
            const int x = static_cast<int>(centre.x) + dx, y = 1136 - static_cast<int>(centre.y) + dy;
            const auto p = a.readPixel(x, y), q = b.readPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++changed;
        }
    return changed > 4;
}

}  // namespace

TEST_F(ViewTest, MidEffectFrameDrawsPiecesOverlaysAndEffects) {
    frames(1);
    const auto empty = engine::renderRunningScene();
    const auto piece = centre(1);
    const auto black = empty->readPixel(static_cast<int>(piece.x), 1136 - static_cast<int>(piece.y));
    EXPECT_GT(black.r + black.g + black.b, 60) << "the board's pieces are drawn";

    const auto ice = centre(12), focus = centre(45), burst = centre(30);
    view->AddIceLander(12, ice.x, ice.y, false);
    view->SetFruitFocusTipsAnim(focus.x, focus.y, "focusTipsAnim");
    EffectTimeLine line;
    EffectEntry combo;
    combo.kind = EffectEntry::Kind::Combo;
    combo.timeline = "shizixiaochu4";
    combo.reports = true;
    combo.x = burst.x;
    combo.y = burst.y;
    combo.z = 2;
    line.waitingStep().entries.push_back(combo);
    view->playTimeLine(line, [] {});
    frames(8);
    const auto busy = engine::renderRunningScene();
    EXPECT_TRUE(differs(*empty, *busy, ice, 30)) << "ice overlay";
    EXPECT_TRUE(differs(*empty, *busy, focus, 40)) << "focus frame";
    EXPECT_TRUE(differs(*empty, *busy, burst, 40)) << "combo burst";
    EXPECT_FALSE(differs(*empty, *busy, centre(57), 20)) << "an untouched cell";
}

// Every tier of the praise is a text of the player's language, drawn over
// the board and inside it even at the top of its pop, in every language with
// a table of its own; a word too long for the board shrinks to stay on it.
// Three scripts and the longest words are kept as PNGs.
TEST_F(ViewTest, PraiseIsWrittenInThePlayersLanguage) {
    struct Tier {
        const char* timeline;
        const char* key;
    };
    constexpr Tier kTiers[] = {{"Good", "LabelPraiseGood"},
                               {"Excellent", "LabelPraiseExcellent"},
                               {"Prefect", "LabelPraisePerfect"},
                               {"Amazing", "LabelPraiseAmazing"}};
    const std::map<int, const char*> kPictures = {
        {kLanguageEnglish, "en"}, {kLanguageJapanese, "jp"}, {kLanguageRussian, "ru"}, {kLanguagePhilippines, "ph"}};
    ASSERT_TRUE(Localizable::select(kLanguageEnglish));
    std::map<std::string_view, std::string> english;
    for (const Tier& t : kTiers) english[t.timeline] = Localizable::valueFor(t.key);

    frames(1);
    const auto rest = engine::renderRunningScene();
    ASSERT_TRUE(rest);
    auto praiseLabel = [&] { return dynamic_cast<engine::Label*>(view->fontEffect->outletNode("lb_praise")); };
    // Shows a tier and checks it at the top of its pop and once grown; returns that picture.
    auto showOnTheBoard = [&](const Tier& t) -> std::unique_ptr<engine::Renderer> {
        view->SetFontEffect(t.timeline, 320, 320);
        seconds(0.2);  // the pop at its largest
        auto* praise = praiseLabel();
        if (!praise) {
            ADD_FAILURE() << "no praise label";
            return nullptr;
        }
        const engine::Rect peak = worldBox(*praise);
        EXPECT_GE(peak.getMinX(), 0) << "off the board's left at the top of its pop";
        EXPECT_LE(peak.getMaxX(), 640) << "off the board's right at the top of its pop";
        seconds(0.2);  // grown to its full size
        const engine::Rect box = worldBox(*praise);
        auto shot = engine::renderRunningScene();
        if (shot) {
            EXPECT_TRUE(differs(*rest, *shot, {box.getMidX(), box.getMidY()}, 40)) << "drawn over the board";
        }
        return shot;
    };

    for (int code = kLanguageEnglish; code <= kLanguageVietnam; ++code) {
        if (languageChoiceFor(code).languageType != code) continue;  // English for want of a table
        ASSERT_TRUE(Localizable::select(code));
        for (const Tier& t : kTiers) {
            SCOPED_TRACE(Localizable::tableName() + " " + t.timeline);
            const auto shot = showOnTheBoard(t);
            ASSERT_TRUE(shot);
            EXPECT_EQ(praiseLabel()->getString(), Localizable::valueFor(t.key));
            if (code != kLanguageEnglish) {
                EXPECT_NE(praiseLabel()->getString(), english[t.timeline]) << "left in English";
            }
            const auto picture = kPictures.find(code);
            if (picture != kPictures.end() && std::string_view(t.timeline) == "Amazing") {
                EXPECT_TRUE(shot->savePng(testArtifactPath(std::string("praise_") + picture->second + ".png")));
            }
            seconds(1.2);  // and gone again
        }
    }

    SCOPED_TRACE("a word wider than the board");
    const TempFolder texts("praise-texts");
    nlohmann::json table;
    std::ifstream(Localizable::defaultTextsDirectory() / "Localizable_en.json") >> table;
    table["LabelPraiseAmazing"] = "Unbelievablyastonishingly wonderful!";
    std::ofstream(texts.path() / "Localizable_en.json") << table.dump();
    ASSERT_TRUE(Localizable::select(kLanguageEnglish, texts.path()));
    ASSERT_TRUE(showOnTheBoard(kTiers[3]));
    EXPECT_LT(praiseLabel()->getFontSize(), 40) << "shrunk to the board";
    seconds(1.2);
    Localizable::select(kLanguageEnglish);
}

// A dirty piece keeps its kind's colour at its rim: a dirty cat must not read
// as the purple dog, nor a dirty dog as the cat.
TEST(PieceArt, DirtyPiecesKeepTheRimColourOfTheirKind) {
    engine::HeadlessApp app;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("fruit.json");
    const int cat = 4, dog = 3;
    const int codes[] = {cat, cat + 6, dog, dog + 6};
    for (int k = 0; k < 4; ++k) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("fruit_type_" + std::to_string(codes[k]) + ".png");
        ASSERT_TRUE(sprite);
        sprite->setPosition(100.0f + 120 * k, 500);
        app.scene()->addChild(sprite.get());
    }
    app.step();
    const auto shot = engine::renderRunningScene();
    ASSERT_TRUE(shot);
    // Left edge of the disc, a few pixels in from its outline.
    auto rim = [&](int k) { return shot->readPixel(100 + 120 * k - 31, 1136 - 499); };
    auto spread = [](engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_LT(spread(rim(1), rim(0)), spread(rim(1), rim(2))) << "the dirty cat's rim reads as the cat";
    EXPECT_LT(spread(rim(3), rim(2)), spread(rim(3), rim(0))) << "the dirty dog's rim reads as the dog";
}
