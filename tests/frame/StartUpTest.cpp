// The entry and the start-up sequence, headless, with save files in a temp folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/GemsCallback.h"
#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/audio.h"
#include "engine/file_utils.h"
#include "engine/headless_app.h"
#include "engine/sprite.h"
#include "engine/errors.h"
#include "frame/Common.h"
#include "frame/Console.h"
#include "frame/ErrorHandler.h"
#include "frame/GameInstance.h"
#include "frame/SaveFolderLock.h"
#include "frame/SaveStore.h"
#include "frame/StartUp.h"
#include "testkit/GameWorld.h"
#include "texts/Localizable.h"

namespace fs = std::filesystem;

namespace {

// Starts the game through its real entry and real stores, over a temp save folder. Only the steps
// that would build screens and pools are replaced, by recorders that note when they ran.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<engine::HeadlessApp>();
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        // The world comes before the platform's directory is set, as that directory is the world's
        // own save folder.
        world_.emplace("startup");
        dir_ = world_->saveFolder().path();
        app_->platform().directory = world_->saveFolder().slashed();
        // A language other than the English that TearDown selects, so a test can tell that
        // start-up took it from the platform.
        app_->platform().language = kLanguageFrench;
        GF_setStartUpSteps(recordingSteps());
    }
    // The steps, the fatal stop, the registry, the audio, the language and mainLayer are all
    // global, so each is put back here. The recorders go first because they capture this fixture,
    // and the world with its save folder goes last.
    void TearDown() override {
        GF_setStartUpSteps({});
        engine::clearFatalStop();
        GV_Instance = GameInstance{};
        engine::setAudio(nullptr);
        Localizable::select(kLanguageEnglish);
        app_.reset();
        mainLayer = nullptr;
        world_.reset();
    }

    // Each step notes which registry fields were already set when it ran.
    StartUpSteps recordingSteps() {
        StartUpSteps s;
        // A step run when only the stage store exists records "pieces: stage", so one string holds
        // both the order of the steps and the progress of the registry.
        auto note = [this](const std::string& step) {
            std::string seen = step + ":";
            if (GV_Instance.stageDataPlayer) seen += " stage";
            if (GV_Instance.playerData) seen += " player";
            if (GV_Instance.itemsManager) seen += " items";
            if (GV_Instance.taskDataPlayer) seen += " tasks";
            steps.push_back(seen);
        };
        // Each recorder holds its own copy of note, since the local one ends when this function
        // returns while start-up calls the steps later.
        s.createPiecePool = [note] { note("pieces"); return nullptr; };
        s.createParticlePlayer = [note] { note("particles"); return nullptr; };
        s.createTopEffectPool = [note] { note("flashes"); return nullptr; };
        s.initTutorial = [note] { note("tutorial"); };
        s.createComboLayout = [note] { note("combo"); };
        s.createMap = [this, note](engine::Node* parent) {
            note("map");
            mapParent = parent;
            return std::shared_ptr<Map>();
        };
        s.openLoginRewards = [note] { note("login"); };
        // Kept apart from steps, so that a gem refresh does not disturb the recorded start-up
        // order.
        s.onGemsAdded = [this](int gems) { gemsShown.push_back(gems); };
        return s;
    }
    // The cast holds only between SetUp and TearDown, while the recording audio is the one
    // installed.
    engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(engine::audio()); }
    bool played(engine::RecordingAudio::Kind kind, const std::string& name) {
        for (const auto& e : audio().events())
            if (e.kind == kind && e.name == name) return true;
        return false;
    }
    // Advances in two parts around the delay: 0.05 s must run no step, and 0.15 s in all must run
    // them. A failed ASSERT here leaves only this helper, so the caller still goes on.
    void startAndWait() {
        GF_main();
        app_->advance(0.05f);
        ASSERT_TRUE(steps.empty()) << "start-up waits 0.1 s";
        app_->advance(0.1f);
    }

    std::unique_ptr<engine::HeadlessApp> app_;
    // Optional, so that SetUp can build it after the app and TearDown can end it at a chosen
    // point.
    std::optional<GameWorld> world_;
    fs::path dir_;
    std::vector<std::string> steps;
    engine::Node* mapParent = nullptr;
    std::vector<int> gemsShown;
};

using Kind = engine::RecordingAudio::Kind;

TEST_F(StartUpTest, FirstRunBuildsTheSplashThenTheStoresInRegistryOrder) {
    startAndWait();

    ASSERT_NE(mainLayer, nullptr);
    EXPECT_EQ(mainLayer->getParent(), engine::Director::getInstance().getRunningScene());
    // The splash is expected as the first child of the layer; the cast gives null for another kind
    // of node, which the next line catches before it is used.
    auto* splash = dynamic_cast<engine::Sprite*>(mainLayer->getChildren().at(0).get());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getPosition(), (engine::Vec2{320, 568}));

    // The names after each colon fix when the stores appear: stage before the pieces, player and
    // items before the particles, tasks before the tutorial. No login entry follows the map, as a
    // new player has no stars.
    EXPECT_EQ(steps, (std::vector<std::string>{"pieces: stage", "particles: stage player items",
                                               "flashes: stage player items", "tutorial: stage player items tasks",
                                               "combo: stage player items tasks", "map: stage player items tasks"}));
    EXPECT_EQ(mapParent, mainLayer);
    EXPECT_NE(GV_Instance.userDataPlayer, nullptr);
    EXPECT_FALSE(GV_Instance.animation);
    // The path is expected with a closing slash, as file names are appended to it directly.
    EXPECT_EQ(GV_docPath, dir_.string() + "/");
    EXPECT_EQ(_bannerHeight, 110);
    EXPECT_EQ(languageType(), kLanguageFrench);

    EXPECT_EQ(audio().getBackgroundMusicName(), "bg_menu.mp3");
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_TRUE(played(Kind::PlayEffect, "ef_button.mp3"));
}

TEST_F(StartUpTest, ThreeStarsOnStageOneAndAnUnclaimedRewardOpenTheLoginScreen) {
    StageDataPlayer::instance().clearOneStage(1, 3);
    // With the stores dropped, start-up has to learn of the three stars from the save folder
    // rather than from memory.
    GameWorld::dropStores();
    startAndWait();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "login: stage player items tasks");

    // Claimed today: a second start on the same day does not open it.
    GV_Instance.taskDataPlayer->getLoginReward();
    GameWorld::dropStores();
    // Emptied so that the last entry below can only come from the second start.
    steps.clear();
    // Calls the start-up body itself, without the entry's delay, so the steps can be checked
    // without advancing the app.
    GF_startUpCallback();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "map: stage player items tasks");
}

TEST_F(StartUpTest, GemPurchaseAddsGemsThenRefreshesThroughTheEntry) {
    startAndWait();
    // The balance is compared with what the player had, so the test does not depend on a new
    // player's starting sum.
    long long before = GV_Instance.playerData->getGolds();
    // Reported on the game thread, the gems are there as soon as the call returns, with no frame
    // in between.
    GF_CallbackGems(52);
    EXPECT_EQ(GV_Instance.playerData->getGolds(), before + 52);
    EXPECT_EQ(gemsShown, std::vector<int>{52});
}

// A store can report a purchase on a thread of its own: the running game
// grants it on its next frame.
TEST_F(StartUpTest, AGemPurchaseReportedOffTheGameThreadIsGrantedOnTheNextFrame) {
    startAndWait();
    const long long before = GV_Instance.playerData->getGolds();
    std::thread store([] { GF_CallbackGems(105, "tx-store-thread"); });
    // Once joined, the report is complete, so an unchanged balance proves that the grant waits for
    // a frame and is not merely late.
    store.join();
    EXPECT_EQ(GV_Instance.playerData->getGolds(), before);
    app_->step();
    EXPECT_EQ(GV_Instance.playerData->getGolds(), before + 105);
    EXPECT_EQ(gemsShown, std::vector<int>{105});
}

// Something that is not a file where a save should be (here a FIFO, which
// would block any read) is set aside and start-up goes on to the map.
TEST_F(StartUpTest, ANonRegularFileInPlaceOfEverySaveIsSetAsideAndStartUpGoesOn) {
    // The tutorials' file is the tutorial step's, which these steps leave out.
    const char* saves[] = {"pNormalLayer", "StageInfo", "ItemsData", "TaskInfo"};
    for (const char* name : saves) ASSERT_EQ(::mkfifo((dir_ / (std::string(name) + ".dat")).c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir_ / "saves.journal").c_str(), 0600), 0);
    // Makes start-up open the files anew and so meet the FIFOs.
    GameWorld::dropStores();
    std::vector<std::string> lines;
    ConsoleSink previous = GF_setConsoleSink([&](std::string_view l) { lines.emplace_back(l); });
    ::alarm(60);  // a blocked read ends the run instead of hanging it
    startAndWait();
    ::alarm(0);
    GF_setConsoleSink(previous);

    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "map: stage player items tasks");
    for (const char* name : saves) {
        SCOPED_TRACE(name);
        const fs::path file = dir_ / (std::string(name) + ".dat");
        EXPECT_TRUE(fs::is_fifo(file.string() + ".bad")) << "set aside, not removed";
        // At least one printed line must give the full path and the kind of thing found; how many
        // do so is left open.
        EXPECT_NE(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(file.string() + " is a FIFO") != std::string::npos; }),
                  0);
    }
    EXPECT_TRUE(fs::is_fifo(dir_ / "saves.journal.bad"));
    // The player's file could not be read, so the hearts are those of a fresh record.
    EXPECT_EQ(GV_Instance.playerData->getHearts().hearts, PlayerData::MAXHEARTS) << "a new player's record";
}

TEST_F(StartUpTest, ABrokenLevelTableStopsTheGameWithAnErrorTheyCanSee) {
    // A table found first on the asset search paths stands in for the shipped one.
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "levels");
    // The JSON itself is well formed, so the failure has to come from its content and can name the
    // stage.
    std::ofstream(assets / "levels" / "stages.json") << R"({"stages": [{"id": 1, "level": {"gameMode": "x"}}]})";
    engine::FileUtils::getInstance().addSearchPath(assets.string(), true);
    std::vector<std::string> lines;
    ConsoleSink previous = GF_setConsoleSink([&](std::string_view l) { lines.emplace_back(l); });
    GF_installErrorHandler();
    startAndWait();
    app_->advance(0.1f);
    engine::setErrorHandler({});
    GF_setConsoleSink(previous);
    // The search paths are shared by the whole process, and this one points into a folder that
    // goes away with the test.
    engine::FileUtils::getInstance().resetSearchPaths();

    EXPECT_TRUE(steps.empty()) << "nothing after the failing store runs, the map does not open";
    // Comparing with 0 asks that the line begin with this text, not merely contain it.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("GAME ERROR: level table: stage 1") == 0; }),
              lines.end());
    const auto& stop = engine::pendingFatalStop();
    ASSERT_TRUE(stop.has_value()) << "the app is asked to stop (error box, non-zero exit)";
    // The opening sentence follows the platform's language, here French, while the detail names
    // the stage at fault.
    EXPECT_NE(stop->message.find("Le jeu ne peut pas démarrer."), std::string::npos) << stop->message;
    EXPECT_NE(stop->message.find("stage 1"), std::string::npos) << stop->message;
    engine::clearFatalStop();
}

// Every file of the folder with its bytes: what a copy that must not write
// would have changed.
std::map<std::string, std::string> folderContents(const fs::path& dir) {
    // Keyed by file name, so two snapshots compare equal whatever order the folder is listed in,
    // and an added, removed or altered file makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Binary mode keeps the bytes as they are on disk, with no line-end conversion.
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

TEST_F(StartUpTest, ASecondCopyOnTheSameFolderStopsWithoutWritingAnything) {
    PlayerData::getInstance().subHearts(1);  // the first copy's saves
    GameWorld::dropStores();
    // Another open lock stands for the first copy, as another process would.
    const SaveFolderLock firstCopy(dir_.string());
    // If the lock were not held, start-up would rightly go on, and the checks below would say
    // nothing about a second copy.
    ASSERT_TRUE(firstCopy.held());
    // Taken after the lock, so that whatever locking does to the folder does not count as a
    // change.
    const auto before = folderContents(dir_);
    std::vector<std::string> lines;
    ConsoleSink previous = GF_setConsoleSink([&](std::string_view l) { lines.emplace_back(l); });
    startAndWait();
    GF_setConsoleSink(previous);

    EXPECT_TRUE(steps.empty()) << "no store is made, the map does not open";
    EXPECT_EQ(GV_Instance.playerData, nullptr);
    EXPECT_EQ(folderContents(dir_), before);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("in use by another copy of the game") != std::string::npos; }),
              lines.end());
    const auto& stop = engine::pendingFatalStop();
    ASSERT_TRUE(stop.has_value()) << "the app is asked to stop (error box, non-zero exit)";
    // The whole text is compared: the general sentence, an empty line, then the reason.
    EXPECT_EQ(stop->message, "Le jeu ne peut pas démarrer.\n\nLe jeu est déjà ouvert.");
}

TEST_F(StartUpTest, SoundSettingsOffStartInSilence) {
    // This is a handle on the record's own table, not a copy, so the two changes below are what
    // saveChange stores.
    Value settings = PlayerData::getInstance().getPlayerInfo()["SettingInfo"];
    settings.set("settingBgMusic", false);
    settings.set("setttingEffectMusic", false);
    PlayerData::getInstance().saveChange();
    GameWorld::dropStores();
    startAndWait();
    // The first-run test expects these same two names to be played, so their absence here is due
    // to the settings.
    EXPECT_FALSE(played(Kind::PlayMusic, "bg_menu.mp3"));
    EXPECT_FALSE(played(Kind::PlayEffect, "ef_button.mp3"));
}

}  // namespace
