/*
 * Loads good, broken and missing assets and checks the results against what the log says. The
 * frame cache is a process-wide singleton, so what one list adds or replaces shows in later
 * lookups and in sprites that set a frame by name. Failure cases run in a table, each under its
 * own log capture. The audio test swaps a recorder in for the current audio object, reads back its
 * events, then restores the audio object and the search paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/bitmap_label.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "support/media_fixtures.h"

using namespace engine;

namespace {

// Captures the console log for one test.
struct LogCapture {
    std::vector<std::string> lines;
    // The sink keeps a pointer to this object, so a capture has to stay where it was made. On
    // destruction an empty sink goes in, not the one set before, so captures can't be nested: when
    // an inner one ends, the outer one collects nothing more.
    LogCapture() { setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { setLogSink({}); }
    bool mentions(const std::string& what) const {
        for (const auto& l : lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
};

TEST(MediaFrameCache, LookupLaterAtlasWinsAndMissingFrame) {
    media_test::TestAtlas atlas;
    auto& cache = SpriteFrameCache::getInstance();
    SpriteFrame* red = cache.getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 40, 40));
    EXPECT_EQ(cache.getSpriteFrameByName("panel.png")->getCapInsets(), (CapInsets{10, 10, 10, 10}));

    // Both lists cut from the same image, so only the rectangle tells which one supplied
    // "red.png": 40 wide at x 0 from the first, 20 wide at x 40 from this one.
    atlas.write("second.json", R"({"image": "test_atlas.png", "frames": {"red.png": {"x": 40, "y": 0, "w": 20, "h": 20}}})");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("second.json"));
    EXPECT_EQ(cache.getSpriteFrameByName("red.png")->getRect(), Rect(40, 0, 20, 20));

    LogCapture log;
    EXPECT_EQ(cache.getSpriteFrameByName("fruit_type_77.png"), nullptr);
    EXPECT_TRUE(log.mentions("fruit_type_77.png"));
    // An unknown name still yields a usable sprite, with an empty size. A refused name doesn't
    // spoil it either: after "nope.png" fails, "blue.png" is accepted and the size becomes 40x40.
    auto sprite = Sprite::createWithSpriteFrameName("fruit_type_77.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getFrameSize(), Size());
    EXPECT_FALSE(sprite->setSpriteFrame("nope.png"));
    EXPECT_TRUE(sprite->setSpriteFrame("blue.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));

    // The same name set again, as a keyframe track does each frame, gives
    // what the cache holds under it now.
    EXPECT_TRUE(sprite->setSpriteFrame("red.png"));
    EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName("red.png"));
    // Loading the first list again turns "red.png" from 20x20 back to 40x40 in the cache while the
    // sprite was last given the 20x20 frame. Skipping the lookup because the name hasn't changed
    // would leave the sprite on the old frame and fail the checks below.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("test_atlas.json"));
    EXPECT_TRUE(sprite->setSpriteFrame("red.png"));
    EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName("red.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    // ... and the frame's size again, over a size set in between.
    sprite->setContentSize({5, 5});
    EXPECT_TRUE(sprite->setSpriteFrame("red.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    // With the cache emptied the name is refused, even though the sprite was showing that very
    // frame a moment ago.
    cache.removeSpriteFrames();
    EXPECT_FALSE(sprite->setSpriteFrame("red.png"));
}

// Every broken or missing asset names its file in the log and leaves a
// harmless empty node or a refusal, never a crash.
TEST(MediaMissingAssets, ErrorsNameTheFile) {
    media_test::TestAtlas atlas;
    atlas.write("not_an_image.png", "hello");
    // The frame would end at x 150 + 40 = 190, beyond the 160 pixels of the test image, so the
    // whole list has to be refused.
    atlas.write("bad_list.json", R"({"image": "test_atlas.png", "frames": {"x.png": {"x": 150, "y": 0, "w": 40, "h": 40}}})");
    // The list itself is readable, but the image it names doesn't exist. The log is therefore
    // expected to name "gone.png" rather than the list.
    atlas.write("no_image.json", R"({"image": "gone.png", "frames": {}})");
    atlas.write("torn.json", R"({"image": )");
    // The glyph key "ab" holds two characters. The label made with this font has to come out with
    // an empty size.
    atlas.write("bad_font.json", R"({"image": "test_atlas.png", "lineHeight": 10, "glyphs": {"ab": {"x": 0, "y": 0, "w": 1, "h": 1}}})");
    atlas.write("bad_particles.json", R"({"maxParticles": 10, "positionType": "sideways"})");
    auto& frames = SpriteFrameCache::getInstance();
    // Counted after the test atlas is in, so the comparison at the end covers just the refused
    // lists.
    const std::size_t framesBefore = frames.size();

    const struct {
        // Text that the log must contain once `use` has run.
        const char* file;
        std::function<void()> use;
    } cases[] = {
        {"gamestart_missing.jpg", [] { EXPECT_EQ(Sprite::create("gamestart_missing.jpg")->getTexture(), nullptr); }},
        {"not_an_image.png", [] { EXPECT_EQ(Sprite::create("not_an_image.png")->getTexture(), nullptr); }},
        {"absent_atlas.json", [&] { EXPECT_FALSE(frames.addSpriteFramesWithFile("absent_atlas.json")); }},
        {"bad_list.json", [&] { EXPECT_FALSE(frames.addSpriteFramesWithFile("bad_list.json")); }},
        {"gone.png", [&] { EXPECT_FALSE(frames.addSpriteFramesWithFile("no_image.json")); }},
        {"torn.json", [&] { EXPECT_FALSE(frames.addSpriteFramesWithFile("torn.json")); }},
        {"Missing_Font.json", [] { EXPECT_EQ(BitmapLabel::create("12", "Missing_Font")->getContentSize(), Size()); }},
        {"bad_font.json", [] { EXPECT_EQ(BitmapLabel::create("12", "bad_font")->getContentSize(), Size()); }},
        {"nothing.json", [] { EXPECT_FALSE(ParticleSystem::create("nothing.json")->isActive()); }},
        {"bad_particles.json",
         [] {
             auto p = ParticleSystem::create("bad_particles.json");
             // Even an explicit restart and half a second of updates must bring no particles out
             // of a system whose description was refused.
             p->resetSystem();
             p->update(0.5f);
             EXPECT_FALSE(p->isActive());
             EXPECT_EQ(p->getParticleCount(), 0u);
         }},
        {"no_such_sound.mp3", [] { EXPECT_EQ(audio().playEffect("no_such_sound"), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A capture per case keeps a line logged by an earlier case from satisfying this one.
        LogCapture log;
        c.use();
        EXPECT_TRUE(log.mentions(c.file));
    }
    EXPECT_EQ(frames.size(), framesBefore);  // nothing half-loaded
}

TEST(MediaAudio, RecordsCallsClampsVolumesAndCapturesEffectVolume) {
    media_test::TempDir sounds;
    // One byte of content is enough here, because the recorder hands out effect ids without
    // decoding the sound.
    for (const char* n : {"bg_menu.mp3", "ef_button.mp3", "ef_pop.mp3"}) sounds.write(n, "x");
    FileUtils::getInstance().addSearchPath(sounds.dir(), true);
    auto previous = setAudio(std::make_unique<RecordingAudio>());
    // The cast holds because the line before has just installed a RecordingAudio.
    auto& a = static_cast<RecordingAudio&>(audio());

    // Volumes are clamped to 0..1: 100 and 3 are stored as 1, and -2 as 0. The value 0.25 is exact
    // in binary, so comparing floats for equality works.
    const struct { float given, stored; } volumes[] = {{100, 1}, {3, 1}, {0.25f, 0.25f}, {-2, 0}, {0, 0}};
    for (const auto& v : volumes) {
        a.setBackgroundMusicVolume(v.given);
        a.setEffectsVolume(v.given);
        EXPECT_EQ(a.getBackgroundMusicVolume(), v.stored);
        EXPECT_EQ(a.getEffectsVolume(), v.stored);
    }

    // Empties the event list so that the indexes checked below count from here. Two effects, a
    // music start and a music stop make four events; the two volume changes in between add none.
    a.clear();
    a.setEffectsVolume(0.5f);
    const int first = a.playEffect("ef_button");
    a.setEffectsVolume(1);
    const int second = a.playEffect("ef_pop.mp3");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    a.playBackgroundMusic("bg_menu");
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.getBackgroundMusicName(), "bg_menu");
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());

    const auto& e = a.events();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, RecordingAudio::Kind::PlayEffect);
    // The event keeps the name as the caller gave it, without the ".mp3" that fileNameFor would
    // add.
    EXPECT_EQ(e[0].name, "ef_button");
    EXPECT_EQ(e[0].volume, 0.5f);  // the volume when it started, not the later one
    EXPECT_EQ(e[1].volume, 1.f);
    EXPECT_EQ(e[2].kind, RecordingAudio::Kind::PlayMusic);
    // The call above passes no loop argument, so looping is the default for music.
    EXPECT_TRUE(e[2].loop);
    EXPECT_EQ(e[3].kind, RecordingAudio::Kind::StopMusic);
    EXPECT_EQ(Audio::fileNameFor("ef_button"), "ef_button.mp3");
    EXPECT_EQ(Audio::fileNameFor("ef_button.mp3"), "ef_button.mp3");

    // The recorder is handed back by setAudio and destroyed at once, so `a` and `e` dangle from
    // here on.
    setAudio(std::move(previous));
    FileUtils::getInstance().resetSearchPaths();
}

}  // namespace
