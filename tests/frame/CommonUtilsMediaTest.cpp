// Music, effects, texts and sprite helpers, over the recording audio service.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "data/PlayerData.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "frame/CommonUtils.h"
#include "frame/GameInstance.h"
#include "frame/Preload.h"
#include "frame/SaveStore.h"
#include "frame/UI.h"
#include "testkit/GameWorld.h"
#include "texts/Localizable.h"

namespace fs = std::filesystem;

namespace {

// Gives the tests a new headless app, a recording audio service and a new world, with GV_Instance
// blank at the start. Audio, language and GV_Instance are global, so whatever a test changes in
// them must be undone in TearDown or it reaches the next test.
class MediaTest : public ::testing::Test {
protected:
    // GV_docPath is read only after the world has been set up, and the platform directory then
    // points there. Keep that order when adding steps.
    void SetUp() override {
        app_ = std::make_unique<engine::HeadlessApp>();
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        world_.emplace("media");
        app_->platform().directory = GV_docPath;
        GV_Instance = GameInstance{};
    }
    // GV_Instance is blanked first, which drops the player data pointer that setSettings stores in
    // it. English is selected again because some tests leave another language in force.
    void TearDown() override {
        GV_Instance = GameInstance{};
        engine::setAudio(nullptr);
        Localizable::select(kLanguageEnglish);
        app_.reset();
        world_.reset();
    }
    // The downcast holds only between SetUp, which installs a RecordingAudio, and TearDown, which
    // takes the service away again.
    engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(engine::audio()); }
    // Points GV_Instance at the shared PlayerData as a side effect. A test that needs the state
    // without a player record must therefore not call this first.
    void setSettings(bool music, bool effects) {
        GV_Instance.playerData = &PlayerData::getInstance();
        Value settings = GV_Instance.playerData->getPlayerInfo()["SettingInfo"];
        settings.set("settingBgMusic", music);
        settings.set("setttingEffectMusic", effects);
    }
    // Adds each comparison as 0 or 1, so the result covers the events since the last clear(), or
    // since SetUp if there was none.
    int played(engine::RecordingAudio::Kind kind) {
        int n = 0;
        for (const auto& e : audio().events()) n += e.kind == kind;
        return n;
    }

    std::unique_ptr<engine::HeadlessApp> app_;
    std::optional<GameWorld> world_;
};

using Kind = engine::RecordingAudio::Kind;

// setSettings is left out on purpose: with GV_Instance still blank, music and effects count as
// switched on. Music started without a volume argument plays at 0.5.
TEST_F(MediaTest, SoundsPlayWhileNoPlayerRecordExists) {
    CommonUtils::playBG(CommonUtils::bg_menu);
    EXPECT_EQ(audio().getBackgroundMusicName(), "bg_menu.mp3");
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_TRUE(CommonUtils::playEffect(CommonUtils::ef_button).has_value());
}

// Follows the shared volume: it is set to 0.2, the effect is recorded at the requested 1.0, and
// 0.5 is in force afterwards. The volume passed to playEffect thus holds for that one sound only.
TEST_F(MediaTest, EffectsHonourTheSettingAndPutTheSharedVolumeBack) {
    setSettings(true, true);
    CommonUtils::setDefaultEffectVolume(0.2);
    auto id = CommonUtils::playEffect(CommonUtils::ef_bomb_broken, 1);
    ASSERT_TRUE(id.has_value());
    ASSERT_FALSE(audio().events().empty());
    // Starts at the last event so that the pointer is valid even without a match, then moves to
    // the last PlayEffect. Other kinds of event recorded around the play do not disturb the
    // checks.
    const auto* play = &audio().events().back();
    for (const auto& e : audio().events())
        if (e.kind == Kind::PlayEffect) play = &e;
    EXPECT_EQ(play->name, "ef_bomb_broken.mp3");
    EXPECT_FLOAT_EQ(play->volume, 1.0f);
    EXPECT_EQ(play->id, *id);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.5f);

    setSettings(true, false);
    // Zero differs from the 0.5 that a played effect leaves behind, so a volume still at 0 shows
    // that playEffect returned before touching it.
    CommonUtils::setDefaultEffectVolume(0);
    audio().clear();
    EXPECT_FALSE(CommonUtils::playEffect(CommonUtils::ef_button).has_value());
    EXPECT_EQ(played(Kind::PlayEffect), 0);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f) << "effects off leave the volume alone";
}

// With the setting off, playBG changes neither the track nor its volume: bgm_game stays at 0.3.
// stopBG does not depend on the setting and still stops the music.
TEST_F(MediaTest, MusicOffLeavesThePlayingMusicAlone) {
    setSettings(true, true);
    CommonUtils::playBG(CommonUtils::bgm_game, 0.3);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    setSettings(false, true);
    CommonUtils::playBG(CommonUtils::bg_menu);
    EXPECT_EQ(audio().getBackgroundMusicName(), "bgm_game.mp3");
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    CommonUtils::stopBG();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// What load() has already done lasts for the whole process, so the test cannot tell whether its
// own first call hands over any sounds. It calls preload_Sounds directly for the counts and uses
// load() only to show that a later call adds no events.
TEST_F(MediaTest, PreloadHandsOverTheMarkedSoundsOnce) {
    Preload::load();
    Preload::load();
    // The first load of the run may have happened in another test.
    audio().clear();
    Preload::preload_Sounds();
    // These totals follow the set of marked sounds and must be changed along with it.
    EXPECT_EQ(played(Kind::PreloadMusic), 6);
    EXPECT_EQ(played(Kind::PreloadEffect), 34);
    for (const auto& e : audio().events()) {
        EXPECT_NE(e.name, "sfx_fail.mp3");
        EXPECT_NE(e.name, "ef_achieve_star.mp3");
    }
    audio().clear();
    Preload::load();
    EXPECT_TRUE(audio().events().empty());
}

// An unknown key comes back unchanged, with a placeholder such as %d left as plain text.
TEST_F(MediaTest, TextsComeFromTheTableInForceOrShowTheirKey) {
    ASSERT_TRUE(Localizable::select(kLanguageEnglish));
    EXPECT_EQ(CommonUtils::localizableString("TaskDescribe1"), "Collect Monkey");
    EXPECT_EQ(CommonUtils::localizableString("NoSuchKey%d"), "NoSuchKey%d");
}

// The requested scale is 0.6. French gets 0.68 and moves 5 to the left, from 100 to 95; German
// gets 1 and stays in place; the other listed languages keep 0.6.
TEST_F(MediaTest, LabelScaleFollowsTheLanguage) {
    const struct {
        int device;
        float scale, x;
    } cases[] = {
        {kLanguageEnglish, 0.6f, 100}, {kLanguageChinese, 0.6f, 100}, {kLanguageRussian, 0.6f, 100},
        {kLanguageFrench, 0.68f, 95},  {kLanguageGerman, 1, 100},     {kLanguageDutch, 0.6f, 100},
    };
    for (const auto& c : cases) {
        Localizable::select(c.device);
        // A new node per case is needed because the helper can move the label: a reused one would
        // carry its shift along unless it were placed again.
        engine::RefPtr<engine::Node> label = engine::Node::create();
        label->setPosition(100, 40);
        UI::setScaleWithLanguage(label.get(), 0.6f);
        EXPECT_FLOAT_EQ(label->getScale(), c.scale) << c.device;
        EXPECT_FLOAT_EQ(label->getPositionX(), c.x) << c.device;
    }
}

// File names are put together from the number alone, so 999 gives a name too. Frames come from the
// shared cache by name, and an absent name yields null.
TEST_F(MediaTest, SpriteHelpersUseTheFrameCache) {
    EXPECT_EQ(UI::getResFileName(1), "fruit_type_1.png");
    EXPECT_EQ(UI::getResFileName(7), "fruit_type_7.png");
    EXPECT_EQ(UI::getResFileName(999), "fruit_type_999.png");

    auto& cache = engine::SpriteFrameCache::getInstance();
    // No texture is needed, since only the identity of the frame and its 80 by 70 size are
    // compared.
    engine::RefPtr<engine::SpriteFrame> frame = engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 80, 70));
    cache.addSpriteFrame(frame, "frame_test_piece.png");
    EXPECT_EQ(UI::getUISpriteFrame("frame_test_piece.png"), frame.get());
    EXPECT_EQ(UI::getUISpriteFrame("frame_test_absent.png"), nullptr);

    engine::RefPtr<engine::Sprite> sprite = UI::getUISprite("frame_test_piece.png");
    EXPECT_EQ(sprite->getSpriteFrame(), frame.get());
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{80, 70}));
    engine::RefPtr<engine::Sprite> other = engine::Sprite::create();
    UI::setSpriteWithFileFormPlist(other.get(), "frame_test_piece.png");
    EXPECT_EQ(other->getSpriteFrame(), frame.get());
    EXPECT_FALSE(UI::getUIImageFrame("frame_test_no_such_image.png"));
}

}  // namespace
