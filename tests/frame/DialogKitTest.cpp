/*
 * Drives a small set of screens and dialogs by real taps and checks which ones stand after each.
 * They all load the same layout, whose two buttons reach the virtual handlers onOk and onNo; a
 * handler opens the next layer, removes its own or clears mainLayer. ScreenProbe then reads the
 * state back by class name. Objects live through their layers, so several tests watch when an
 * object ends. Owner tokens and label texts are tested separately at the end.
 */
#include "LayoutFixture.h"
#include "engine/bitmap_label.h"
#include "engine/label.h"
#include "frame/Common.h"
#include "frame/Constants.h"
#include "frame/LayoutLayer.h"
#include "frame/OwnerLife.h"
#include "frame/ScreenProbe.h"
#include "frame/UI.h"
#include "texts/Localizable.h"

// Screens and dialogs of a small game: a home screen opens a pop-up or goes
// away to a second screen; the pop-up opens a confirmation over itself.

class KitScreen : public LayoutLayer {
public:
    explicit KitScreen(std::string path) : LayoutLayer(std::move(path)) {}
    // The table is built on the first call and shared by all the derived screens. That works
    // because it binds tapOk and tapNo, which pass on to the virtual handlers, so a subclass only
    // overrides onOk or onNo.
    const LayoutBindingTable& bindings() const override {
        static const auto table =
            LayoutBindings<KitScreen>().on("onOk", &KitScreen::tapOk).on("onNo", &KitScreen::tapNo);
        return table;
    }
    void tapOk() { onOk(); }
    void tapNo() { onNo(); }

protected:
    virtual void onOk() {}
    virtual void onNo() {}

    // Loads the new object from the opener's own layout path. Once added, the layer is held by its
    // parent and in turn holds its object, so the caller may drop the returned pointer.
    template <class T>
    std::shared_ptr<T> open(engine::Node* parent, int z = 0) {
        auto next = LayoutLayer::create<T>(layoutName);
        parent->addChild(next->createLayer().get(), z);
        return next;
    }
};

class KitAway : public KitScreen {
public:
    using KitScreen::KitScreen;

protected:
    void onOk() override;
};

class KitConfirm : public KitScreen {
public:
    using KitScreen::KitScreen;

protected:
    // The shield takes touches at its own priority, so the outlets whose names start with "tBtn_"
    // must be raised ahead of it or the dialog could not be closed by a tap.
    void initUI() override {
        registTouch(Constants::QuitConfirmTouch.shield);
        raiseOutletsNamed("tBtn_", Constants::QuitConfirmTouch.buttons);
    }
    void onOk() override { removeOwnLayer(); }
    void onNo() override { removeOwnLayer(); }
};

class KitPopup : public KitScreen {
public:
    using KitScreen::KitScreen;
    // Lets a test read, after the tap, that the handler ran on past the removal of its layer.
    int closes = 0;

protected:
    void initUI() override {
        registTouch(Constants::DialogTouch.shield);
        raiseOutletsNamed("tBtn_", Constants::DialogTouch.buttons);
    }
    void onOk() override {
        removeOwnLayer();
        ++closes;  // still alive after its own layer went
    }
    // The confirmation becomes a sibling of the pop-up at z 2, not its child. It is drawn above
    // the pop-up, which was opened at 0, and leaves it standing when it goes.
    void onNo() override { open<KitConfirm>(layer->getParent(), 2); }
};

class KitHome : public KitScreen {
public:
    using KitScreen::KitScreen;

protected:
    // The pop-up hangs below this screen's layer, so the screen stays listed while the dialog is
    // open and both go together.
    void onOk() override { open<KitPopup>(layer); }
    void onNo() override {
        mainLayer->removeAllChildren(true);  // this screen too: it lives on until the tap is handled
        // open reads layoutName from this object after its layer has left the scene, which relies
        // on the object outliving the removal.
        open<KitAway>(mainLayer);
    }
};

// Defined down here because open<KitHome> needs the complete KitHome, which itself opens KitAway.
void KitAway::onOk() {
    mainLayer->removeAllChildren(true);
    open<KitHome>(mainLayer);
}

namespace {

// Puts a layer of its own in the place of the global mainLayer for the length of a test.
class DialogKitTest : public LayoutTest {
protected:
    void SetUp() override {
        // Must come first: it creates the app whose scene receives root_, and the folder that
        // layoutFile writes to.
        LayoutTest::SetUp();
        root_ = engine::Layer::create();
        app_->scene()->addChild(root_.get());
        previousMain_ = mainLayer;
        mainLayer = root_.get();
        // Stacked dialogs share this layout, so their buttons lie exactly over each other, and
        // only the touch priorities decide which of them gets a tap.
        path_ = layoutFile("kit", R"({"controller": "Kit", "autoPlay": -1, "sequences": [],
          "root": {"type": "Layer", "children": [
            {"type": "TestButton", "position": [100, 100], "size": [60, 60], "outlet": "tBtn_ok@ControlButton",
             "callback": {"name": "onOk", "event": "touchUpInside"}},
            {"type": "TestButton", "position": [400, 100], "size": [60, 60], "outlet": "tBtn_no@ControlButton",
             "callback": {"name": "onNo", "event": "touchUpInside"}}]}})");
    }
    void TearDown() override {
        // The global is put back before root_ is released, so that it does not point to a layer
        // that is gone.
        mainLayer = previousMain_;
        root_.reset();
        LayoutTest::TearDown();
    }

    // Taps a button of the top dialog, or of the top screen when no dialog is open.
    void tap(std::string_view button) {
        std::shared_ptr<LayoutLayer> target = ScreenProbe::topDialogLayer();
        if (!target) target = LayoutLayer::ownerOf(mainLayer->getChildren().back().get());
        // A fatal assertion leaves only this helper, not the test that called it; the steps after
        // it still run.
        ASSERT_TRUE(target);
        auto point = ScreenProbe::outletCentre(*target, button);
        ASSERT_TRUE(point) << button;
        target.reset();  // only the scene holds the screens while the tap runs
        app_->tap(*point);
    }

    engine::RefPtr<engine::Layer> root_;
    engine::Layer* previousMain_ = nullptr;
    std::string path_;
};

// Walks the whole round: the pop-up opens, either button of the confirmation leads back to it, and
// it closes. Then the home screen gives way to KitAway and returns as a new object, and the last
// step shows that its buttons work too.
TEST_F(DialogKitTest, NavigationReadsAsScreenTapScreenAfter) {
    auto home = LayoutLayer::create<KitHome>(path_);
    mainLayer->addChild(home->createLayer().get());
    ASSERT_EQ(ScreenProbe::screens(), std::vector<std::string>{"KitHome"});
    EXPECT_EQ(ScreenProbe::topDialog(), "");
    home.reset();  // the layer holds it from here on

    const struct {
        const char* tap;
        std::vector<std::string> screens;
        const char* dialog;
    } steps[] = {
        {"tBtn_ok", {"KitHome"}, "KitPopup"},
        {"tBtn_no", {"KitHome"}, "KitConfirm"},
        {"tBtn_ok", {"KitHome"}, "KitPopup"},
        {"tBtn_no", {"KitHome"}, "KitConfirm"},
        {"tBtn_no", {"KitHome"}, "KitPopup"},
        {"tBtn_ok", {"KitHome"}, ""},
        {"tBtn_no", {"KitAway"}, ""},
        {"tBtn_ok", {"KitHome"}, ""},
        {"tBtn_ok", {"KitHome"}, "KitPopup"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + ": " + steps[i].tap);
        tap(steps[i].tap);
        // Runs a frame so that objects removed during the tap can be released before the probe
        // looks.
        app_->step();
        EXPECT_EQ(ScreenProbe::screens(), steps[i].screens);
        EXPECT_EQ(ScreenProbe::topDialog(), steps[i].dialog);
    }
}

TEST_F(DialogKitTest, ADialogRemovingItsOwnLayerOutlivesTheHandlerOnly) {
    std::weak_ptr<KitPopup> watch;
    {
        // The inner scope drops the only strong pointer held by the test, leaving the object to
        // its layer.
        auto popup = LayoutLayer::create<KitPopup>(path_);
        watch = popup;
        mainLayer->addChild(popup->createLayer().get());
    }
    watch.lock()->tapOk();  // as its button does: the object survives its own removal
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->closes, 1);
    // The layer leaves its parent at once, but the object lasts until the next step. A handler can
    // therefore still use its members after removeOwnLayer().
    EXPECT_EQ(mainLayer->getChildrenCount(), 0u);
    app_->step();
    EXPECT_TRUE(watch.expired());

    // Held elsewhere: removing twice, or a layer never made or never added, changes nothing.
    auto held = LayoutLayer::create<KitPopup>(path_);
    held->removeOwnLayer();
    held->createLayer();
    held->removeOwnLayer();
    mainLayer->addChild(held->layer);
    held->removeOwnLayer();
    held->removeOwnLayer();
    app_->step();
    // While someone else holds the object, its layer stays valid too, merely without a parent.
    EXPECT_NE(held->layer, nullptr);
    EXPECT_EQ(held->layer->getParent(), nullptr);
}

// A layer below a screen counts as a dialog even at z -1, where it is drawn before the screen
// itself. With both visible the pop-up at z 0 is on top; once hidden it drops out and the
// confirmation takes over, leaving two layers.
TEST_F(DialogKitTest, TheTopDialogFollowsTheDrawingOrder) {
    auto screen = LayoutLayer::create<KitHome>(path_);
    mainLayer->addChild(screen->createLayer().get());
    auto later = LayoutLayer::create<KitPopup>(path_);
    auto under = LayoutLayer::create<KitConfirm>(path_);
    screen->layer->addChild(later->createLayer().get(), 0);
    screen->layer->addChild(under->createLayer().get(), -1);  // drawn before its parent
    EXPECT_EQ(ScreenProbe::topDialog(), "KitPopup");
    later->layer->setVisible(false);
    EXPECT_EQ(ScreenProbe::topDialog(), "KitConfirm");
    EXPECT_EQ(ScreenProbe::layoutLayers().size(), 2u) << "a hidden layer and all under it are skipped";
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"KitHome"}) << "only what stands on mainLayer";
    EXPECT_EQ(ScreenProbe::outletCentre(*screen, "tBtn_missing"), std::nullopt);
}

TEST(OwnerLifeTest, TokensEndWithTheOwnerOrItsRenewal) {
    auto owner = std::make_unique<OwnerLife>();
    const OwnerLife::Token first = owner->token();
    EXPECT_TRUE(first.alive());
    EXPECT_FALSE(OwnerLife::Token().alive()) << "a token from no owner is never alive";

    // Copied before the renewal, so that both later events, the renewal and the end of the
    // original, can be seen to leave the copy's token alive.
    OwnerLife copy = *owner;
    const OwnerLife::Token ofCopy = copy.token();
    owner->renew();
    EXPECT_TRUE(first.expired()) << "renew ends what was handed out";
    EXPECT_TRUE(ofCopy.alive()) << "a copy has a life of its own";
    const OwnerLife::Token second = owner->token();
    EXPECT_TRUE(second.alive());
    owner.reset();
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(ofCopy.alive());
}

// Both kinds of label take and return the text. A plain node or a null pointer is accepted as
// well: setting does nothing visible and reading gives an empty string.
TEST_F(LayoutTest, LabelTextsAreSetReadAndTranslated) {
    ASSERT_TRUE(Localizable::select(0));
    engine::RefPtr<engine::Node> label = engine::Label::create("old");
    engine::RefPtr<engine::Node> bitmap = engine::BitmapLabel::create("1", "fnt_missing");
    engine::RefPtr<engine::Node> plain = engine::Node::create();
    const struct {
        engine::Node* node;
        const char* expected;
    } cases[] = {{label.get(), "12"}, {bitmap.get(), "12"}, {plain.get(), ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        UI::setLabelText(c.node, "12");
        EXPECT_EQ(UI::labelText(c.node), c.expected) << (c.node ? c.node->getTypeName() : "null");
    }
    // Sets the text through a key, so the label shows the table's entry; a key without an entry is
    // shown as it is.
    UI::setLabelKey(label.get(), "LabelOk");
    EXPECT_EQ(UI::labelText(label.get()), "Ok");
    EXPECT_EQ(UI::localizedText("NoSuchKeyAnywhere"), "NoSuchKeyAnywhere");
}

}  // namespace
