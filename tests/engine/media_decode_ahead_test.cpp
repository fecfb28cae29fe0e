// Decoding ahead on background threads, and letting go of pixels: the
// picture is the same however the pixels came, a job still waiting runs on
// the thread that needs it, and nothing decodes where nothing draws.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/background_work.h"
#include "engine/file_utils.h"
#include "engine/headless_app.h"
#include "engine/image_file.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/soft_raster.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/media_fixtures.h"

using namespace engine;

namespace {

using media_test::TestAtlas;

// Holds every background thread in a job until released, so the test knows
// which jobs a worker can have started.
class BusyWorkers {
public:
    BusyWorkers() {
        for (int i = 0; i < backgroundThreadCount(); ++i)
            jobs_.push_back(runInBackground([this, i] {
                ++started_;
                while (!released_[i]) std::this_thread::yield();
            }));
        while (started_ < backgroundThreadCount()) std::this_thread::yield();
    }
    ~BusyWorkers() { release(); }
    // One worker goes back to the queue, any other stays held.
    void releaseOne() {
        released_[0] = true;
        jobs_[0]->finish();
    }
    void release() {
        for (auto& r : released_) r = true;
        for (auto& job : jobs_) job->finish();
    }

private:
    std::vector<std::shared_ptr<BackgroundJob>> jobs_;
    std::atomic<int> started_{0};
    std::atomic<bool> released_[2] = {false, false};
};

TEST(BackgroundWork, AWaitingJobRunsOnTheThreadThatFinishesItAndACancelledOneNever) {
    std::thread::id ranOn;
    bool cancelledRan = false;
    {
        BusyWorkers busy;
        auto waiting = runInBackground([&] { ranOn = std::this_thread::get_id(); });
        auto cancelled = runInBackground([&] { cancelledRan = true; });
        // The workers are busy, so neither job has begun.
        waiting->finish();
        EXPECT_TRUE(waiting->done());
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        cancelled->cancel();
        EXPECT_TRUE(cancelled->done());
        cancelled->finish();  // returns at once
    }
    // Released, the workers reach the cancelled job and skip it.
    auto after = runInBackground([] {});
    after->finish();
    EXPECT_FALSE(cancelledRan);
}

TEST(BackgroundWork, JobsAFrameNeedsGoBeforeThoseNothingWaitsFor) {
    std::vector<int> order;
    std::mutex m;
    auto note = [&](int n) {
        std::lock_guard lock(m);
        order.push_back(n);
    };
    std::vector<std::shared_ptr<BackgroundJob>> jobs;
    BusyWorkers busy;
    for (int i = 1; i <= 3; ++i) jobs.push_back(runInBackground([&, i] { note(i); }, Urgency::Whenever));
    jobs.push_back(runInBackground([&] { note(0); }, Urgency::Soon));
    // A single worker free: it takes the jobs one by one, by their urgency.
    busy.releaseOne();
    for (auto& job : jobs)
        while (!job->done()) std::this_thread::yield();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(BackgroundWork, AFailingJobIsLoggedAndCountsAsDone) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto job = runInBackground([] { throw std::runtime_error("no such table"); });
    job->finish();
    setLogSink({});
    EXPECT_TRUE(job->done());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no such table"), std::string::npos);
}

struct DecodeAheadFixture : ::testing::Test {
    TestAtlas atlas;  // "red.png", "green.png", "blue.png" 40x40 in one 160x40 image
    HeadlessApp app;

    RefPtr<Sprite> addRed() {
        auto red = Sprite::createWithSpriteFrameName("red.png");
        red->setPosition(100, 100);
        app.scene()->addChild(red.get());
        return red;
    }
    static std::uint64_t draw(Renderer& r) {
        r.clear({0, 0, 0, 255});
        Director::getInstance().drawScene(r);
        return r.pictureHash();
    }
};

TEST_F(DecodeAheadFixture, NothingDecodesAheadWhereNothingDraws) {
    auto red = addRed();
    red->getTexture()->decodeAhead();
    EXPECT_FALSE(red->getTexture()->isDecodingAhead());
    EXPECT_FALSE(red->getTexture()->isDecoded());
}

TEST_F(DecodeAheadFixture, PixelsDecodedAheadReleasedOrOnTheSpotDrawTheSamePicture) {
    auto red = addRed();
    Texture& texture = *red->getTexture();
    auto renderer = Renderer::createSoftware(640, 1136);
    const int onTheSpot = decodeCost().decodedOnTheSpot;
    const std::uint64_t first = draw(*renderer);  // decoded by the draw itself
    EXPECT_EQ(decodeCost().decodedOnTheSpot, onTheSpot + 1);

    texture.releasePixels();
    EXPECT_FALSE(texture.isDecoded());
    texture.decodeAhead();
    EXPECT_TRUE(texture.isDecodingAhead());
    finishDecodesAhead();
    EXPECT_EQ(draw(*renderer), first);
    EXPECT_EQ(decodeCost().decodedOnTheSpot, onTheSpot + 1) << "the draw took the pixels decoded ahead";
    EXPECT_FALSE(texture.isDecodingAhead());

    texture.releasePixels();
    EXPECT_EQ(draw(*renderer), first);
    EXPECT_EQ(decodeCost().decodedOnTheSpot, onTheSpot + 2) << "released pixels are decoded again";
}

TEST_F(DecodeAheadFixture, AtlasesAndNamedImagesShareOneTextureOfAFile) {
    auto red = addRed();
    RefPtr<Texture> byName = TextureCache::getInstance().addImage("test_atlas.png");
    EXPECT_EQ(byName.get(), red->getTexture());
    EXPECT_EQ(TextureCache::getInstance().addImageFile(atlas.file("test_atlas.png")).get(), red->getTexture());
    // Decoding the atlas ahead by its list reaches the same texture.
    auto renderer = Renderer::createSoftware(64, 64);
    SpriteFrameCache::getInstance().decodeAhead("test_atlas.json");
    EXPECT_TRUE(red->getTexture()->isDecodingAhead());
}

TEST_F(DecodeAheadFixture, AReleaseOrTheTextureGoingWhileItsDecodeRunsLeavesNothingBehind) {
    auto renderer = Renderer::createSoftware(64, 64);
    BusyWorkers busy;
    RefPtr<Texture> kept = Texture::createFromFile(atlas.file("test_atlas.png"));
    RefPtr<Texture> dropped = Texture::createFromFile(atlas.file("test_atlas.png"));
    kept->decodeAhead();
    dropped->decodeAhead();
    kept->releasePixels();
    EXPECT_FALSE(kept->isDecodingAhead());
    dropped.reset();
    busy.release();
    finishDecodesAhead();
    prepareTexturesDecodedAhead(10);
    EXPECT_FALSE(kept->isDecoded());
}

TEST_F(DecodeAheadFixture, TheFrameLoopMakesFinishedDecodesReadyAFewAtATime) {
    auto renderer = Renderer::createSoftware(64, 64);
    std::vector<RefPtr<Texture>> textures;
    for (int i = 0; i < 3; ++i) {
        textures.push_back(Texture::createFromFile(atlas.file("test_atlas.png")));
        textures.back()->decodeAhead();
    }
    finishDecodesAhead();
    prepareTexturesDecodedAhead(2);
    int ready = 0;
    for (const auto& t : textures) ready += t->isDecoded() ? 1 : 0;
    EXPECT_EQ(ready, 2);
    prepareTexturesDecodedAhead(2);
    for (const auto& t : textures) EXPECT_TRUE(t->isDecoded());
}

TEST_F(DecodeAheadFixture, ATextureMadeFromPixelsKeepsThemAndABrokenFileFailsOnce) {
    auto renderer = Renderer::createSoftware(64, 64);
    RefPtr<Texture> drawn = TextureCache::getInstance().addImage("test_atlas.png");
    ASSERT_TRUE(drawn->getPremultiplied());
    // A file whose header promises more than its data holds.
    const std::string broken = atlas.file("broken.png");
    {
        std::ifstream in(atlas.file("test_atlas.png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(broken, std::ios::binary) << bytes.substr(0, 60);
    }
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    RefPtr<Texture> t = Texture::createFromFile(broken);
    ASSERT_TRUE(t);
    t->decodeAhead();
    EXPECT_EQ(t->getPremultiplied(), nullptr);
    EXPECT_EQ(t->getSurface(), nullptr);
    t->decodeAhead();  // a failed file is not tried again
    EXPECT_FALSE(t->isDecodingAhead());
    setLogSink({});
    EXPECT_EQ(lines.size(), 1u);
}

// A JPEG's premultiplied pixels come straight from its decoded rows when no
// straight copy is wanted; they are the pixels the general path makes.
TEST(ImageFile, AnOpaqueJpegMakesTheSamePixelsByEitherPath) {
    const std::string path = FileUtils::getInstance().fullPathForFilename("map_tile_00.jpg");
    if (path.empty()) GTEST_SKIP() << "the generated art is not built";
    int w = 0, h = 0;
    ASSERT_TRUE(readImageSize(path, w, h));
    const DecodedPixels alone = decodeImageFile(path, w, h, {.premultiplied = true});
    const DecodedPixels both = decodeImageFile(path, w, h, {.straight = true, .premultiplied = true});
    ASSERT_TRUE(alone.premultiplied && both.premultiplied && both.straight);
    EXPECT_FALSE(alone.straight);
    EXPECT_EQ(alone.premultiplied->pixels, both.premultiplied->pixels);
    EXPECT_EQ(decodeImageFile(path, w + 1, h, {.premultiplied = true}).error, "size differs from its header");
}

TEST_F(DecodeAheadFixture, ADrawOffTheScreenDecodesNothing) {
    auto red = addRed();
    red->setPosition(-200, 100);
    auto renderer = Renderer::createSoftware(640, 1136);
    draw(*renderer);
    EXPECT_FALSE(red->getTexture()->isDecoded());
    red->setPosition(-19, 100);  // one column on the screen
    draw(*renderer);
    EXPECT_TRUE(red->getTexture()->isDecoded());
}

}  // namespace
