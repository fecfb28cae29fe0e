#include "frame/StartUp.h"

#include <memory>

#include "data/GemsCallback.h"
#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/errors.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/sdl_app.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "frame/Common.h"
#include "frame/ErrorHandler.h"
#include "frame/CommonUtils.h"
#include "frame/GameInstance.h"
#include "frame/Preload.h"
#include "frame/SaveFolderLock.h"
#include "frame/SaveStore.h"
#include "frame/UI.h"
#include "texts/Localizable.h"

namespace {
StartUpSteps& steps() {
    static StartUpSteps s;
    return s;
}

std::unique_ptr<ItemsManager>& itemsManagerOfRun() {
    static std::unique_ptr<ItemsManager> items;
    return items;
}
}  // namespace

void GF_setStartUpSteps(StartUpSteps s) { steps() = std::move(s); }

engine::RefPtr<engine::Sprite> GF_createSplash() {
    engine::RefPtr<engine::Sprite> splash = engine::Sprite::create("gamestart.jpg");
    splash->setAnchorPoint({0.5f, 0.5f});
    // Under the title board, on the sky; the ring keeps it readable there.
    auto tagline = engine::Label::create(UI::localizedText("LabelTagline"), "", 34);
    tagline->setName("tagline");
    tagline->setOutline(4, {42, 106, 20});
    tagline->setPosition(320, 656);
    splash->addChild(tagline.get());
    return splash;
}

void GF_main() {
    // Before any store can report a purchase on a thread of its own.
    GF_markGameThread();
    auto& director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<engine::Layer> root = engine::Layer::create();
    mainLayer = root.get();

    // Chosen before the first frame: the splash already shows a text.
    Localizable::select(engine::platform().deviceLanguage());
    engine::RefPtr<engine::Sprite> splash = GF_createSplash();
    engine::Size win = director.getWinSize();
    // Shown once: its pixels go with it when the first screen change takes it.
    if (engine::Texture* picture = splash->getTexture())
        splash->addLifecycleListener([picture = engine::RefPtr<engine::Texture>(picture)](engine::NodeEvent e) {
            if (e == engine::NodeEvent::Exit) picture->releasePixels();
        });
    splash->setPosition(win.width / 2, win.height / 2);
    root->addChild(splash.get());
    scene->addChild(root.get());
    director.runWithScene(scene);

    splash->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::CallFunc::create([] { GF_startUpCallback(); })}));
    // Work of the start-up that needs nothing of the game yet, done while the splash stands.
    StageDataPlayer::readTableAhead();
    if (steps().prepareFirstScreen) steps().prepareFirstScreen();
}

void GF_loadCommonModule() {
    engine::Platform& platform = engine::platform();
    Localizable::select(platform.deviceLanguage());
    Preload::load();
    GF_setDocPath(platform.writableDirectory());
    GF_holdSaveFolder(GV_docPath);
    GV_Instance = GameInstance{};

    engine::random().setSeed(static_cast<std::uint64_t>(platform.wallClockSeconds()));
    engine::random().nextInt(1, 1241232);

    // The stores, in registry order; each reads its save file.
    StartUpSteps& s = steps();
    GV_Instance.userDataPlayer = &UserDataPlayer::instance();
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    if (s.createPiecePool) GV_Instance.fruitFactoryPlayer = s.createPiecePool();
    GV_Instance.playerData = &PlayerData::getInstance();
    itemsManagerOfRun() = std::make_unique<ItemsManager>();
    GV_Instance.itemsManager = itemsManagerOfRun().get();
    if (s.createParticlePlayer) GV_Instance.particleAnimationPlayer = s.createParticlePlayer();
    if (s.createTopEffectPool) GV_Instance.topEffectPool = s.createTopEffectPool();
    GV_Instance.taskDataPlayer = &TaskDataPlayer::getInstance();
    if (s.initTutorial) s.initTutorial();
    engine::setBackgroundHandler([] { SaveSlot::writeHeldToDisk(); });

    GF_setGemsListener([](int gems) {
        if (steps().onGemsAdded) steps().onGemsAdded(gems);
    });
    // A purchase a store reports on a thread of its own is granted here.
    static const char carriedGems = 0;
    engine::Scheduler& frames = engine::Director::getInstance().getScheduler();
    frames.unscheduleAllForOwner(&carriedGems);
    frames.schedule([](float) { GF_grantCarriedGems(); }, 0.0f, false, &carriedGems);
    GV_Instance.animation = false;
}

namespace {
void runStartUpSequence() {
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : kStartUpAtlases) frames.addSpriteFramesWithFile(std::string(atlas) + ".json");

    GF_loadCommonModule();

    StartUpSteps& s = steps();
    if (s.createComboLayout) s.createComboLayout();
    if (s.loadBoardDefinitions) s.loadBoardDefinitions();
    CommonUtils::playBG(CommonUtils::bg_menu);
    ShareKitManger::getInstance().requestProduct();
    _bannerHeight = 110;
    CommonUtils::playEffect(CommonUtils::ef_button);

    if (s.createMap) GV_Instance.Map = s.createMap(mainLayer);
    if (s.openLoginRewards && GV_Instance.stageDataPlayer->StageStarInfo(1) == 3 &&
        !GV_Instance.taskDataPlayer->getLoginRewardFlag()) {
        s.openLoginRewards();
    }
}
}  // namespace

void GF_startUpCallback() {
    try {
        runStartUpSequence();
    } catch (const std::exception& e) {
        // Without its stores the game cannot be played: say so and stop
        // rather than sit on the splash.
        GF_errorHandler(e.what());
        const bool inUse = dynamic_cast<const SaveFolderInUse*>(&e) != nullptr;
        const std::string reason = inUse ? Localizable::valueFor("LabelGameAlreadyRunning") : e.what();
        engine::requestFatalStop("Meadrun", Localizable::valueFor("LabelGameCannotStart") + "\n\n" + reason);
    }
}
