/*
 * Loads small JSON layouts through loadLayout and checks what the owner is left with: bound
 * outlets, wired callbacks, console lines and registry entries. Each test writes its layout with
 * layoutFile and reads it through load, and several then press a button or advance the app's clock
 * to see which Owner recorded a call. The controller registry and the console-line switch are
 * shared state that outlasts a single load, so the order of loads and switches inside a test
 * matters.
 */
#include "LayoutFixture.h"

namespace {

// Every handler appends the owner's name and its own, as in "B:onTap", so a test with two owners
// can tell which of them was reached.
class Owner : public LayoutOwner {
public:
    explicit Owner(std::string name = "owner") : name(std::move(name)) {}

    const LayoutBindingTable& bindings() const override {
        // Built on the first call and then shared by every Owner, which works because it is given
        // pointers to members and not the address of one object. The outlet name need not match
        // the field: "a@b" fills cg_thing.
        static const auto table = LayoutBindings<Owner>()
                                      .outlet("ly_panel", &Owner::ly_panel)
                                      .outlet("btn_close", &Owner::btn_close)
                                      .outlet("a@b", &Owner::cg_thing)
                                      .on("onClose", &Owner::onClose)
                                      .on("onTap", &Owner::onTap)
                                      .on("onKey", &Owner::onKey);
        return table;
    }
    // Takes the sender and the event while onTap and onKey take nothing; the table accepts both
    // shapes.
    void onClose(engine::Node* sender, int event) {
        calls.push_back(name + ":onClose");
        lastSender = sender;
        lastEvent = event;
    }
    void onTap() { calls.push_back(name + ":onTap"); }
    void onKey() { calls.push_back(name + ":onKey"); }

    std::string name;
    engine::RefPtr<engine::Layer> ly_panel;
    engine::RefPtr<TestButton> btn_close;
    engine::RefPtr<engine::Node> cg_thing;
    std::vector<std::string> calls;
    // A plain pointer that keeps nothing alive; the tests compare it while the loaded tree still
    // exists.
    engine::Node* lastSender = nullptr;
    int lastEvent = 0;
};

// The reader lives only for this call, so whatever the returned tree needs later must not depend
// on it. An exception from loadLayout passes straight to the caller.
engine::RefPtr<engine::Node> load(const std::string& path, LayoutOwner* owner) {
    engine::LayoutReader reader;
    return loadLayout(path, &reader, owner);
}

TEST_F(LayoutTest, OutletsSplitAtTheLastAtSignAndCallbacksReachTheOwner) {
    // The text after the last at sign is split off and the rest is the outlet's name, so
    // "a@b@Node" binds as "a@b". "plain" has no at sign and is used whole.
    std::string path = layoutFile("outlets", R"({
      "root": {"type": "Layer", "children": [
        {"type": "Layer", "outlet": "ly_panel@Layer"},
        {"type": "Node", "outlet": "a@b@Node"},
        {"type": "Node", "outlet": "plain"},
        {"type": "TestButton", "outlet": "btn_close@ControlButton",
         "callback": {"name": "onClose", "event": "touchUpInside"}},
        {"type": "TestButton", "outlet": "btn_other@ControlButton",
         "callback": {"name": "onMissing", "event": "touchUpInside"}}
      ]}})");
    Owner owner;
    engine::RefPtr<engine::Node> root = load(path, &owner);
    ASSERT_TRUE(root);
    const auto& kids = root->getChildren();
    // Stops the test here if a child is missing, since the checks below index the list up to 3.
    ASSERT_EQ(kids.size(), 5u);

    EXPECT_EQ(owner.ly_panel.get(), kids[0].get());
    EXPECT_EQ(owner.cg_thing.get(), kids[1].get());
    // The same node is found through the field and by name. "plain" has no field in the table, so
    // only the lookup by name can show that it was kept.
    EXPECT_EQ(owner.outletNode("a@b"), kids[1].get());
    EXPECT_EQ(owner.outletNode("plain"), kids[2].get());
    EXPECT_EQ(owner.btn_close.get(), kids[3].get());
    EXPECT_TRUE(consoleHas("a@b@Node")) << "each outlet is printed";

    owner.btn_close->sendActionsForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"owner:onClose"});
    EXPECT_EQ(owner.lastSender, kids[3].get());
    EXPECT_EQ(owner.lastEvent, engine::ControlEvent::TOUCH_UP_INSIDE);

    // A callback name the owner lacks does not fail the load: the button is still bound as an
    // outlet, has no handler, and the name is printed.
    auto* other = owner.outlet<TestButton>("btn_other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getHandlerCount(), 0u);
    EXPECT_TRUE(consoleHas("onMissing"));
}

TEST_F(LayoutTest, SilencedLayoutLinesStillBindAndTheDefaultPrintsThem) {
    std::string path = layoutFile("quiet", R"({
      "sequences": [{"name": "go", "duration": 0.1, "callbacks": [{"time": 0, "name": "2:notThere"}]}],
      "root": {"type": "Layer", "children": [
        {"type": "Layer", "outlet": "ly_panel@Layer"},
        {"type": "TestButton", "callback": {"name": "onMissing", "event": "touchUpInside"}}]}})");
    setLayoutConsoleLines(false);
    Owner quiet;
    engine::RefPtr<engine::Node> root = load(path, &quiet);
    // Switched back on before the first ASSERT, because a failed ASSERT leaves the test at once
    // and would keep the lines silenced for the tests that follow.
    setLayoutConsoleLines(true);
    ASSERT_TRUE(root);
    EXPECT_EQ(quiet.ly_panel.get(), root->getChildren()[0].get());
    EXPECT_FALSE(consoleHas("layout"));

    Owner loud;
    // The returned tree is dropped at once; only the lines printed during the load are of
    // interest.
    load(path, &loud);
    EXPECT_TRUE(consoleHas("ly_panel@Layer"));
    EXPECT_TRUE(consoleHas("onMissing"));
    EXPECT_TRUE(consoleHas("2:notThere"));
}

TEST_F(LayoutTest, NodesThatDoNotFitTheOwnerAreAssetErrors) {
    // In order: a Node for a field that holds a Layer, a Node for one that holds a TestButton, a
    // touch callback on a node that is no button, and the first mismatch again through the
    // document target. The class written after the at sign does not help, as the node's real type
    // decides.
    const char* layouts[] = {
        R"({"root": {"type": "Node", "outlet": "ly_panel@Layer"}})",
        R"({"root": {"type": "Layer", "children": [{"type": "Node", "outlet": "btn_close@ControlButton"}]}})",
        R"({"root": {"type": "Node", "callback": {"name": "onClose", "event": "touchUpInside"}}})",
        R"({"controller": "Doc", "root": {"type": "Node", "outlet": {"name": "ly_panel@Layer", "target": "document"}}})",
    };
    int i = 0;
    for (const char* json : layouts) {
        // A new Owner and a new file name, bad0 to bad3, keep one layout's outcome from touching
        // the next.
        Owner owner;
        EXPECT_THROW(load(layoutFile("bad" + std::to_string(i++), json), &owner), LayoutBindError) << json;
    }
    EXPECT_THROW(load((dir_ / "absent").string(), nullptr), engine::LayoutError);
}

TEST_F(LayoutTest, NoReaderGivesNothingAndNoOwnerBindsNothing) {
    std::string path = layoutFile("plain", R"({"controller": "Solo",
      "root": {"type": "TestButton", "callback": {"name": "onClose", "event": "touchUpInside"}}})");
    Owner owner;
    // Without a reader the result is an empty pointer and not an exception, although the path and
    // the owner are both good.
    EXPECT_FALSE(loadLayout(path, nullptr, &owner));

    // Filled first so that the load without owner has an entry to overwrite. Afterwards has() is
    // still true while find() gives null: the name stays and its owner is gone.
    layoutControllers().set("Solo", &owner);
    engine::RefPtr<engine::Node> root = load(path, nullptr);
    ASSERT_TRUE(root);
    EXPECT_EQ(static_cast<TestButton*>(root.get())->getHandlerCount(), 0u);
    EXPECT_TRUE(layoutControllers().has("Solo"));
    EXPECT_EQ(layoutControllers().find("Solo"), nullptr) << "a load without owner empties the entry";
}

TEST_F(LayoutTest, NestedDocumentsRegisterTheirControllersAndTheLastManagerStays) {
    // The inner file has to be written first, because its path is pasted into the outer layout's
    // text.
    std::string inner = layoutFile("inner", R"({"controller": "Inner",
      "sequences": [{"name": "spin", "duration": 1}],
      "root": {"type": "Node", "outlet": {"name": "cg_inner", "target": "document"}}})");
    std::string outer = layoutFile("outer", R"({"controller": "Outer",
      "sequences": [{"name": "chuxian", "duration": 1}],
      "root": {"type": "Layer", "children": [{"type": "Layout", "file": ")" + inner + R"("}]}})");
    Owner owner;
    engine::RefPtr<engine::Node> root = load(outer, &owner);
    ASSERT_TRUE(owner.mAnimationManager);
    // Both documents have sequences, but the owner has one mAnimationManager field, and the outer
    // document's manager is the one left in it.
    EXPECT_EQ(owner.mAnimationManager->getDocumentControllerName(), "Outer");
    EXPECT_NE(owner.mAnimationManager->findSequence("chuxian"), nullptr);
    // The nested document has no owner of its own; it registers the one passed to the outer load.
    // Its root stands as the outer root's first child, which is the node "cg_inner" names.
    EXPECT_EQ(layoutControllers().find("Inner"), &owner);
    EXPECT_EQ(layoutControllers().find("Outer"), &owner);
    EXPECT_EQ(owner.outletNode("cg_inner"), root->getChildren()[0].get());
}

TEST_F(LayoutTest, ControllerCallbacksGoToTheLatestOwnerAndOwnerKeyframesStayWithTheirOwner) {
    // A keyframe name is a type number, a colon and a method name. The two keys lie at 0 and 0.05
    // seconds, so advancing by 0.2 passes both and the sequence's end at 0.1.
    std::string path = layoutFile("shared", R"({"controller": "Shared",
      "sequences": [{"name": "go", "duration": 0.1,
                     "callbacks": [{"time": 0, "name": "1:onKey"}, {"time": 0.05, "name": "2:onKey"}]}],
      "root": {"type": "Layer", "children": [
        {"type": "TestButton", "outlet": "btn_tap",
         "callback": {"name": "onTap", "event": "touchUpInside", "target": "document"}}]}})");
    Owner a("A");
    // Held by pointer so that B can be destroyed in the middle of the test while A and both trees
    // live on.
    auto b = std::make_unique<Owner>("B");
    engine::RefPtr<engine::Node> rootA = load(path, &a);
    // Both loads register under "Shared", so this second one replaces A with B. Swapping the two
    // lines would turn the expectations below around.
    engine::RefPtr<engine::Node> rootB = load(path, b.get());
    app_->scene()->addChild(rootA.get());
    app_->scene()->addChild(rootB.get());

    // This is A's own button, loaded while A was the registered owner. That B records the tap
    // shows that the target is looked up when the button is pressed, not fixed at load.
    a.outlet<TestButton>("btn_tap")->sendActionsForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_TRUE(a.calls.empty());
    EXPECT_EQ(b->calls, std::vector<std::string>{"B:onTap"});

    b->calls.clear();
    a.mAnimationManager->runAnimationsForSequenceNamed("go");
    app_->advance(0.2f);
    EXPECT_EQ(b->calls, std::vector<std::string>{"B:onKey"}) << "type 1 follows the registry";
    EXPECT_EQ(a.calls, std::vector<std::string>{"A:onKey"}) << "type 2 keeps its own owner";

    // The registry holds owners weakly: a gone owner gets nothing, and nothing crashes.
    b.reset();
    EXPECT_EQ(layoutControllers().find("Shared"), nullptr);
    // With B gone the same press and the same sequence leave one call: the type 2 key still
    // reaches A, while the tap and the type 1 key reach nobody.
    a.calls.clear();
    a.outlet<TestButton>("btn_tap")->sendActionsForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE);
    a.mAnimationManager->runAnimationsForSequenceNamed("go");
    app_->advance(0.2f);
    EXPECT_EQ(a.calls, std::vector<std::string>{"A:onKey"});
}

TEST_F(LayoutTest, KeyframeCallbacksWithoutTargetGetNocallFunction) {
    std::string path = layoutFile("nocall", R"({
      "sequences": [{"name": "go", "duration": 0.1, "callbacks": [
        {"time": 0, "name": "2:notThere"}, {"time": 0, "name": "1:alsoNotThere"}, {"time": 0, "name": "3:onKey"}]}],
      "root": {"type": "Layer"}})");
    Owner owner;
    engine::RefPtr<engine::Node> root = load(path, &owner);
    EXPECT_TRUE(consoleHas("2:notThere"));
    EXPECT_TRUE(consoleHas("1:alsoNotThere"));
    app_->scene()->addChild(root.get());
    // Emptied after the load, so the message looked for below can only come from running the
    // sequence. onKey does exist on the owner, yet "3:onKey" does not call it.
    console_.clear();
    owner.mAnimationManager->runAnimationsForSequenceNamed("go");
    app_->advance(0.2f);
    EXPECT_TRUE(consoleHas("no call-back implemented"));
    EXPECT_TRUE(owner.calls.empty()) << "type 3 binds nothing";
}

}  // namespace
