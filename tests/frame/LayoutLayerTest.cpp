/*
 * Checks the life of a LayoutLayer: the order of its hooks, how long object and layer keep each
 * other, and how its shield shares touches with buttons and whatever lies below. A recording
 * subclass writes hook names to a log owned by the fixture, and a board handler counts the touches
 * that get past the dialogs. Priorities decide the touch tests: the lower number is asked first.
 * Layouts are written by dialogLayout, so the button type and the automatic sequence can vary.
 */
#include "LayoutFixture.h"
#include "engine/media_types.h"
#include "frame/LayoutLayer.h"

namespace {

// Appends the name of a hook or callback to the caller's list as it runs. The list is not owned
// and must outlive the object, because exit hooks write to it as well.
class RecordingLayer : public LayoutLayer {
public:
    RecordingLayer(std::string path, std::vector<std::string>* log) : LayoutLayer(std::move(path)), log_(log) {}
    const LayoutBindingTable& bindings() const override {
        static const auto table = LayoutBindings<RecordingLayer>().on("onOk", &RecordingLayer::onOk);
        return table;
    }
    void onOk() { log_->push_back("onOk"); }

    // Keeps three cases apart: "?" if initUI never ran, "no manager" if it ran without an
    // animation manager, and an empty name if no sequence was running.
    std::string sequenceAtInitUI = "?";
    int shieldPriority = 0;
    // Read inside initUI, so this and shieldPriority have to be set before createLayer() is
    // called.
    bool useShield = false;

protected:
    void initVarsPre() override { log_->push_back("initVarsPre"); }
    void preloadResources() override { log_->push_back("preloadResources"); }
    void initBeforeCreateLayer() override { log_->push_back("initBeforeCreateLayer"); }
    void initUI() override {
        log_->push_back("initUI");
        sequenceAtInitUI = mAnimationManager ? mAnimationManager->getRunningSequenceName() : "no manager";
        if (useShield) {
            registTouch(shieldPriority);
            // One below the shield puts the buttons ahead of it: with a shield at -10 they answer
            // at -11.
            raiseOutletsNamed("tBtn_", shieldPriority - 1);
        }
    }
    void initAfterCreateLayer() override { log_->push_back("initAfterCreateLayer"); }
    void onEnter() override { log_->push_back("onEnter"); }
    void deleteResources() override { log_->push_back("deleteResources"); }
    void onExit() override { log_->push_back("onExit"); }

private:
    std::vector<std::string>* log_;
};

// A shield that lets touches through a hole, as the tutorial overlay does.
class HoleLayer : public RecordingLayer {
public:
    using RecordingLayer::RecordingLayer;
    engine::Node* hole = nullptr;

protected:
    // Returning false refuses the touch, which then goes on to the handlers behind; outside the
    // hole the shield takes it.
    bool onTouchBegan(float x, float y) override { return !isTouchingInNode(hole, x, y); }
};

class LayoutLayerTest : public LayoutTest {
protected:
    // The button type is part of the file name, so the two types get separate files. With autoPlay
    // -1 no sequence starts; 0 starts the one listed here.
    std::string dialogLayout(int autoPlay = -1, const std::string& buttonType = "TestButton") {
        return layoutFile("dialog" + buttonType, R"({"controller": "Dialog", "autoPlay": )" + std::to_string(autoPlay) + R"(,
          "sequences": [{"name": "chuxian", "duration": 0.5}],
          "root": {"type": "Layer", "children": [
            {"type": ")" + buttonType + R"(", "position": [125, 125], "size": [50, 50], "outlet": "tBtn_ok@ControlButton",
             "callback": {"name": "onOk", "event": "touchUpInside"}},
            {"type": "Node", "position": [300, 300], "size": [40, 40], "outlet": "cg_hole"}]}})");
    }

    // A handler under every dialog, like the board.
    int boardTouches = 0;
    // Takes any touch that arrives, wherever it is, so boardTouches counts exactly those that the
    // layers in front let pass.
    engine::RefPtr<engine::Node> addBoard(int priority) {
        engine::RefPtr<engine::Node> board = engine::Node::create();
        app_->scene()->addChild(board.get());
        engine::TouchCallbacks cb;
        cb.onBegan = [this](const engine::Touch&) {
            ++boardTouches;
            return true;
        };
        engine::Director::getInstance().getTouchDispatcher().addHandler(board.get(), priority, true, cb);
        return board;
    }
    std::vector<std::string> log;
};

TEST_F(LayoutLayerTest, HooksRunInOrderAndEveryExitNotificationRunsTheExitSide) {
    auto dialog = LayoutLayer::create<RecordingLayer>(dialogLayout(), &log);
    // This reference keeps the layer alive after its removal, so it can be added again further
    // down.
    engine::RefPtr<engine::Node> layer = dialog->createLayer();
    EXPECT_EQ(dialog->layer, layer.get());
    EXPECT_EQ(log, (std::vector<std::string>{"initVarsPre", "preloadResources", "initBeforeCreateLayer", "initUI",
                                             "initAfterCreateLayer"}));
    EXPECT_EQ(dialog->sequenceAtInitUI, "") << "autoPlay -1 starts nothing";

    log.clear();
    app_->scene()->addChild(layer.get());
    EXPECT_EQ(log, std::vector<std::string>{"onEnter"});

    log.clear();
    layer->removeFromParent(true);
    // A single removal with cleanup runs the exit pair twice, so deleteResources and onExit must
    // tolerate being repeated.
    EXPECT_EQ(log, (std::vector<std::string>{"deleteResources", "onExit", "deleteResources", "onExit"}));

    log.clear();
    app_->scene()->addChild(layer.get());
    EXPECT_EQ(log, std::vector<std::string>{"onEnter"}) << "a held layer can come back";
}

TEST_F(LayoutLayerTest, AutoPlaySequenceRunsBeforeInitUI) {
    auto dialog = LayoutLayer::create<RecordingLayer>(dialogLayout(0), &log);
    // The layer never enters the scene here, so its cleanup is called by hand.
    dialog->createLayer()->cleanup();
    EXPECT_EQ(dialog->sequenceAtInitUI, "chuxian");
}

TEST_F(LayoutLayerTest, TheLayerKeepsItsObjectAliveUntilItIsGone) {
    std::weak_ptr<RecordingLayer> watch;
    {
        auto dialog = LayoutLayer::create<RecordingLayer>(dialogLayout(), &log);
        watch = dialog;
        app_->scene()->addChild(dialog->createLayer().get());
    }
    ASSERT_FALSE(watch.expired());
    watch.lock()->outlet<TestButton>("tBtn_ok")->sendActionsForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(log.back(), "onOk");

    watch.lock()->layer->removeFromParent(true);
    // As with dialogs, the object is let go only on the next step after its layer was removed.
    app_->step();
    EXPECT_TRUE(watch.expired());

    // An object held elsewhere keeps its layer, which can come back with its bindings.
    auto kept = LayoutLayer::create<RecordingLayer>(dialogLayout(), &log);
    app_->scene()->addChild(kept->createLayer().get());
    kept->layer->removeFromParent(true);
    app_->step();
    ASSERT_NE(kept->layer, nullptr);
    log.clear();
    app_->scene()->addChild(kept->layer);
    kept->outlet<TestButton>("tBtn_ok")->sendActionsForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE);
    // The callback still fires after the layer has been away, so the bindings need not be made
    // again.
    EXPECT_EQ(log, (std::vector<std::string>{"onEnter", "onOk"}));

    // An object built directly, without LayoutLayer::create, cannot make its layer and throws
    // instead.
    EXPECT_THROW(RecordingLayer(dialogLayout(), &log).createLayer(), std::logic_error);
}

TEST_F(LayoutLayerTest, ShieldSwallowsEverythingButItsRaisedButtons) {
  engine::registerMediaNodeTypes();
  for (const char* buttonType : {"TestButton", "ControlButton"}) {
    SCOPED_TRACE(buttonType);
    log.clear();
    boardTouches = 0;
    // Clears the board and dialogs of the previous pass, whose handlers would otherwise still take
    // part.
    app_->scene()->removeAllChildren();
    // The order of asking is button -11, shield -10, board -8.
    addBoard(-8);
    auto dialog = LayoutLayer::create<RecordingLayer>(dialogLayout(-1, buttonType), &log);
    dialog->useShield = true;
    dialog->shieldPriority = -10;
    app_->scene()->addChild(dialog->createLayer().get());
    ASSERT_NE(dialog->touchLayer, nullptr);
    EXPECT_EQ(dialog->touchLayer->getContentSize(), dialog->layer->getContentSize());

    // The point lies inside the 50 by 50 button whether that is centred on (125, 125) or starts
    // there, so it suits both types.
    app_->tap({130, 130});
    EXPECT_EQ(log.back(), "onOk");
    // This tap and the next miss the button; the shield takes them, and neither the board nor onOk
    // notices.
    app_->tap({500, 900});
    app_->tap({5, 5});
    EXPECT_EQ(boardTouches, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "onOk"), 1);

    // Without the raise the shield takes the button's touches too.
    auto unraised = LayoutLayer::create<RecordingLayer>(dialogLayout(-1, buttonType), &log);
    app_->scene()->addChild(unraised->createLayer().get());
    // useShield is off for this dialog, so nothing raised its button. At -12 its shield also comes
    // ahead of the first dialog's button at -11, which is why the count of onOk stays at 1.
    unraised->registTouch(-12);
    app_->tap({130, 130});
    EXPECT_EQ(std::count(log.begin(), log.end(), "onOk"), 1);
  }
}

TEST_F(LayoutLayerTest, ShieldWithTouchBeganLetsTheHoleThrough) {
    addBoard(-8);
    auto overlay = LayoutLayer::create<HoleLayer>(dialogLayout(), &log);
    // Outlets can be looked up only after this call, and the hole has to be known before the
    // shield gets its first touch.
    overlay->createLayer();
    overlay->hole = overlay->outletNode("cg_hole");
    app_->scene()->addChild(overlay->layer);
    overlay->registTouch(-9999);

    // The hole is 40 by 40 at (300, 300), so this touch passes through to the board; the one at x
    // = 10 misses it and is held back.
    app_->tap({310, 310});
    EXPECT_EQ(boardTouches, 1);
    app_->tap({10, 310});
    EXPECT_EQ(boardTouches, 1);
}

// The parent stands at (100, 200) with scale 2, so the 30 by 10 node covers x from 100 to 160 and
// y from 200 to 220. Edges belong to it: (160, 220) is inside, x = 161 or y = 221 is not.
TEST_F(LayoutLayerTest, TouchInNodeUsesTheNodesOwnSpace) {
    auto layer = LayoutLayer::create<RecordingLayer>(dialogLayout(), &log);
    engine::RefPtr<engine::Node> parent = engine::Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    engine::RefPtr<engine::Node> node = engine::Node::create();
    node->setContentSize({30, 10});
    parent->addChild(node.get());
    const struct {
        float x, y;
        bool inside;
    } cases[] = {{100, 200, true}, {160, 220, true}, {130, 210, true}, {161, 210, false}, {130, 221, false}, {99, 205, false}};
    for (const auto& c : cases) EXPECT_EQ(layer->isTouchingInNode(node.get(), c.x, c.y), c.inside) << c.x << "," << c.y;
    // The check also reports to the console under its own name.
    EXPECT_TRUE(consoleHas("isTouchingInNode"));
}

}  // namespace
