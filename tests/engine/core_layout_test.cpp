// Layout files: reading trees, nested documents, lists for binding, and
// the keyframe sequence runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/control.h"
#include "engine/file_utils.h"
#include "engine/headless_app.h"
#include "engine/layout.h"
#include "engine/layout_track.h"
#include "testkit/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Base for the tests here. Members are built in declaration order, so dir can be taken from
// folder, which must stay declared above it.
struct LayoutTest : ::testing::Test {
    HeadlessApp app;
    TempFolder folder{"layout"};
    fs::path dir = folder.path();

    void SetUp() override {
        FileUtils::getInstance().addSearchPath(dir.string(), true);
    }
    // FileUtils is a singleton that outlives the fixture, so a path added by one test would still
    // be searched in the next if it were not dropped here.
    void TearDown() override {
        FileUtils::getInstance().resetSearchPaths();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read on the very next line.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

// A screen with a nested banner document.
const char* kScreen = R"({
  "controller": "ScreenCtl",
  "autoPlay": 1,
  "sequences": [
    {"id": 0, "name": "idle", "duration": 2},
    {"id": 1, "name": "chuxian", "duration": 1.0,
     "callbacks": [{"time": 0.5, "name": "1:onHalf"}, {"time": 0.25, "name": "2:onQuarter"},
                   {"time": 1.0, "name": "2:onDone"}]}
  ],
  "root": {
    "type": "Layer", "name": "root",
    "children": [
      {"name": "title", "tag": 3, "z": 2, "position": [100, 200], "anchor": [0.5, 0.5], "size": [50, 20],
       "outlet": "lb_title@a@Label",
       "keyframes": {"chuxian": {
          "opacity": [{"time": 0, "value": 0}, {"time": 1, "value": 200}],
          "position": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [100, 0], "easing": "instant"},
                       {"time": 1, "value": [200, 0]}],
          "visible": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]}}},
      {"type": "Control", "name": "close", "callback": {"name": "onClose", "event": "touchUpInside"},
       "outlet": {"name": "btn_close", "target": "document"}},
      {"type": "Control", "name": "docButton", "callback": {"name": "onDoc", "event": 1, "target": "document"}},
      {"type": "Layout", "file": "Banner", "tag": 9, "position": [5, 6], "outlet": "ly_banner@Layer"}
    ]
  }
})";

// It has no autoPlay and its sequence has no id, which gives the nested manager's -1 below. The
// star's outlet names no target, so it goes to the owner and not to this document.
const char* kBanner = R"({
  "controller": "BannerCtl",
  "sequences": [{"name": "flash", "duration": 0.5, "callbacks": [{"time": 0.5, "name": "1:onFlash"}]}],
  "root": {"type": "Layer", "name": "bannerRoot", "children": [{"name": "star", "outlet": "sp_star@Sprite"}]}
})";

// Must run before kScreen is read, since that document has nodes of type Control. The factory
// ignores the spec it is handed.
void registerControl() {
    LayoutReader::registerNodeType("Control", [](const nlohmann::json&) { return RefPtr<Node>(new Control()); });
}

// Reads kScreen with its nested Banner and checks the tree first, then the lists meant for the
// owner, then what each document's manager keeps for itself.
TEST_F(LayoutTest, ReadsTreeListsAndNestedDocuments) {
    registerControl();
    write("Screen.json", kScreen);
    write("Banner.json", kBanner);
    LayoutDocument doc = LayoutReader().readFile("Screen");

    ASSERT_TRUE(doc.root);
    EXPECT_EQ(doc.root->getName(), "root");
    Node* title = doc.root->getChildByTag(3);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getName(), "title");
    EXPECT_EQ(title->getLocalZOrder(), 2);
    EXPECT_EQ(title->getContentSize(), (Size{50, 20}));
    // Title comes first in the file, so finding it last shows that children are ordered by z and
    // not by their place in the file.
    EXPECT_EQ(doc.root->getChildren().back().get(), title);  // z 2 sorts last
    Node* banner = doc.root->getChildByTag(9);
    ASSERT_NE(banner, nullptr);
    // The Layout entry is replaced by the nested document's root. That root keeps its own name, as
    // the entry gives none, while the entry's tag 9 and position [5, 6] are put on it.
    EXPECT_EQ(banner->getName(), "bannerRoot");
    EXPECT_EQ(banner->getPosition(), (Vec2{5, 6}));

    // Owner lists gather entries of every document, in reading order.
    ASSERT_EQ(doc.ownerOutlets.size(), 3u);
    // The star comes before ly_banner because the nested document is read whole before the outlet
    // of the entry that includes it is noted. The btn_close outlet is absent: its target is
    // "document", so it is kept by the manager.
    EXPECT_EQ(doc.ownerOutlets[0].name, "lb_title@a@Label");
    EXPECT_EQ(doc.ownerOutlets[0].node.get(), title);
    EXPECT_EQ(doc.ownerOutlets[1].name, "sp_star@Sprite");
    EXPECT_EQ(doc.ownerOutlets[2].name, "ly_banner@Layer");
    EXPECT_EQ(doc.ownerOutlets[2].node.get(), banner);
    ASSERT_EQ(doc.ownerCallbacks.size(), 1u);
    EXPECT_EQ(doc.ownerCallbacks[0].name, "onClose");
    // This event was written by name, "touchUpInside". The document call-back further down writes
    // the number 1 and comes out as TOUCH_DOWN, so both forms are accepted.
    EXPECT_EQ(doc.ownerCallbacks[0].controlEvents, ControlEvent::TOUCH_UP_INSIDE);

    // One manager per document: nested first, the root document last.
    ASSERT_EQ(doc.animationManagers.size(), 2u);
    auto& nested = *doc.animationManagers[0].manager;
    auto& top = *doc.animationManagers[1].manager;
    EXPECT_EQ(doc.animationManagers[0].node.get(), banner);
    EXPECT_EQ(doc.animationManagers[1].node.get(), doc.root.get());
    EXPECT_EQ(nested.getDocumentControllerName(), "BannerCtl");
    // -1 stands for no autoPlay, since 0 is a valid sequence id: kScreen gives it to "idle".
    EXPECT_EQ(nested.getAutoPlaySequenceId(), -1);
    EXPECT_EQ(nested.getKeyframeCallbackNames(), (std::vector<std::string>{"1:onFlash"}));
    EXPECT_EQ(top.getDocumentControllerName(), "ScreenCtl");
    EXPECT_EQ(top.getAutoPlaySequenceId(), 1);
    // The names come sorted by time, 0.25, 0.5, 1.0, although the file lists the one at 0.5 first.
    EXPECT_EQ(top.getKeyframeCallbackNames(),
              (std::vector<std::string>{"2:onQuarter", "1:onHalf", "2:onDone"}));
    ASSERT_EQ(top.getDocumentCallbacks().size(), 1u);
    EXPECT_EQ(top.getDocumentCallbacks()[0].name, "onDoc");
    EXPECT_EQ(top.getDocumentCallbacks()[0].controlEvents, ControlEvent::TOUCH_DOWN);
    ASSERT_EQ(top.getDocumentOutlets().size(), 1u);
    EXPECT_EQ(top.getDocumentOutlets()[0].name, "btn_close");
}

// Files are parsed once: every read must still build a tree of its own.
TEST_F(LayoutTest, KeptDocumentsBuildFreshTrees) {
    write("Kept.json", R"({"root": {"name": "first", "children": [{"name": "leaf", "position": [1, 2]}]}})");
    LayoutDocument a = LayoutReader().readFile("Kept");
    LayoutDocument b = LayoutReader().readFile("Kept");
    ASSERT_TRUE(a.root && b.root);
    EXPECT_NE(a.root.get(), b.root.get());
    a.root->getChildByName("leaf")->setPosition(50, 60);
    EXPECT_EQ(b.root->getChildByName("leaf")->getPosition(), (Vec2{1, 2}));
    // A third read, made after the change, shows that the kept document was not altered either,
    // which comparing a with b alone would not prove.
    EXPECT_EQ(LayoutReader().readFile("Kept").root->getChildByName("leaf")->getPosition(), (Vec2{1, 2}));
}

// A file is compiled once: each read's sequences must drive that read's own
// nodes, nested documents' included.
TEST_F(LayoutTest, EachReadOfAKeptLayoutAnimatesItsOwnNodes) {
    // Neither sequence here has a duration, so each lasts until its last keyframe, 1 second. The
    // entry for Blink does give a name, so the nested root is found as "inner".
    write("Pulse.json", R"({"sequences": [{"name": "pulse"}], "root": {"children": [
        {"name": "dot", "keyframes": {"pulse": {"scale": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]}}},
        {"type": "Layout", "file": "Blink", "name": "inner"}]}})");
    write("Blink.json", R"({"sequences": [{"name": "blink"}], "root": {"keyframes": {"blink": {
        "opacity": [{"time": 0, "value": 0}, {"time": 1, "value": 200}]}}}})");
    LayoutDocument a = LayoutReader().readFile("Pulse");
    LayoutDocument b = LayoutReader().readFile("Pulse");
    // Both trees go on the scene although only b is run. Off scene nothing advances, so a's nodes
    // would stay still even if b's sequences were wrongly tied to them.
    app.scene()->addChild(a.root);
    app.scene()->addChild(b.root);
    ASSERT_EQ(b.animationManagers.size(), 2u);
    // Managers are listed nested first, so index 0 belongs to Blink and index 1 to Pulse.
    b.animationManagers[0].manager->runAnimationsForSequenceNamed("blink");
    b.animationManagers[1].manager->runAnimationsForSequenceNamed("pulse");
    app.step(0.5f);
    // Halfway through one second, scale is 1 + (3 - 1) * 0.5 = 2 and opacity is 200 * 0.5 = 100.
    // The nodes of a keep the defaults, 1 and 255.
    EXPECT_FLOAT_EQ(b.root->getChildByName("dot")->getScaleX(), 2);
    EXPECT_EQ(b.root->getChildByName("inner")->getOpacity(), 100);
    EXPECT_FLOAT_EQ(a.root->getChildByName("dot")->getScaleX(), 1);
    EXPECT_EQ(a.root->getChildByName("inner")->getOpacity(), 255);
}

// What a kept plan cannot settle ahead is settled at each read: a node type
// registered since builds the next read, and a value its type refuses is
// refused every time.
TEST_F(LayoutTest, AKeptLayoutFollowsLaterTypesAndRefusesBadValuesEachTime) {
    // Registers a factory that names its node after the argument. The string is captured by value
    // because the factory is called long after this helper has returned.
    auto registerProbe = [](std::string made) {
        LayoutReader::registerNodeType("Probe", [made](const nlohmann::json&) {
            RefPtr<Node> n = Node::create();
            n->setName(made);
            return n;
        });
    };
    write("Probe.json", R"({"root": {"children": [{"type": "Probe"}]}})");
    registerProbe("first");
    EXPECT_EQ(LayoutReader().readFile("Probe").root->getChildren().at(0)->getName(), "first");
    // Registering a type name again replaces its factory. The kept layout must look the type up at
    // each read, or this second read would still give "first".
    registerProbe("second");
    EXPECT_EQ(LayoutReader().readFile("Probe").root->getChildren().at(0)->getName(), "second");

    // A frame is given as a number here where a name is expected. The second pass meets the layout
    // after an earlier refusal, and must throw as well instead of building a node without the
    // value.
    write("BadFrame.json", R"({"root": {"type": "Sprite", "frame": 5}})");
    for (int read = 0; read < 2; ++read) EXPECT_THROW(LayoutReader().readFile("BadFrame"), LayoutError) << read;
}

// A layout and its nested file are found and parsed once: later reads go
// to neither the disk nor the parser, so a file changed or removed under
// them is not seen. New search paths are looked through afresh.
TEST_F(LayoutTest, ALayoutReadAgainStaysOffTheDisk) {
    write("Outer.json", R"({"root": {"name": "outer", "children": [{"type": "Layout", "file": "Inner"}]}})");
    write("Inner.json", R"({"root": {"name": "inner"}})");
    ASSERT_EQ(LayoutReader().readFile("Outer").root->getChildren().at(0)->getName(), "inner");

    // The outer file is now cut short and the inner one is gone. Going back to the disk for either
    // would throw, so the read below passes only if both come from memory.
    write("Outer.json", R"({"root": )");
    fs::remove(dir / "Inner.json");
    LayoutDocument again = LayoutReader().readFile("Outer");
    EXPECT_EQ(again.root->getName(), "outer");
    EXPECT_EQ(again.root->getChildren().at(0)->getName(), "inner");

    TempFolder other{"layout-other"};
    std::ofstream(other.path() / "Outer.json") << R"({"root": {"name": "elsewhere"}})";
    // The fixture's folder still holds an Outer.json, so getting "elsewhere" shows two things: a
    // path added with true is searched ahead of the earlier ones, and adding it makes the reader
    // drop where it had found the name.
    FileUtils::getInstance().addSearchPath(other.path().string(), true);
    EXPECT_EQ(LayoutReader().readFile("Outer").root->getName(), "elsewhere");
}

// Only what was found and parsed is kept: a missing or broken file is tried
// again by its next read, and read once it is mended.
TEST_F(LayoutTest, MissingAndBrokenFilesAreTriedAgain) {
    // The same name goes through three states: missing, present but cut short, and whole.
    // Remembering either failure would make the last read throw.
    EXPECT_THROW(LayoutReader().readFile("Later"), LayoutError);
    write("Later.json", R"({"root": )");
    EXPECT_THROW(LayoutReader().readFile("Later"), LayoutError);
    write("Later.json", R"({"root": {"name": "mended"}})");
    EXPECT_EQ(LayoutReader().readFile("Later").root->getName(), "mended");
}

// Preparing a folder must not throw for a broken layout, for a file that is no layout, or for a
// folder that does not exist. The error of Broken.json comes out when that file is read by name.
TEST_F(LayoutTest, APreparedFolderLeavesBrokenFilesToTheirRead) {
    fs::create_directories(dir / "prepared");
    std::ofstream(dir / "prepared" / "Good.json") << R"({"root": {"name": "good"}})";
    std::ofstream(dir / "prepared" / "Broken.json") << R"({"root": )";
    std::ofstream(dir / "prepared" / "notes.txt") << "not a layout";
    LayoutReader::prepareFolder("prepared");
    EXPECT_EQ(LayoutReader().readFile("prepared/Good").root->getName(), "good");
    EXPECT_THROW(LayoutReader().readFile("prepared/Broken"), LayoutError);
    LayoutReader::prepareFolder("no such folder");
}

TEST_F(LayoutTest, NameHelpersSplitAtTheRightPlace) {
    // The split is at the last @, so "a@b@Sprite" gives field "a@b" and type "Sprite". Without an
    // @ the whole text is the field and the type is empty.
    const std::tuple<const char*, const char*, const char*> outlets[] = {
        {"lb_count@Label", "lb_count", "Label"}, {"a@b@Sprite", "a@b", "Sprite"}, {"plain", "plain", ""}};
    for (auto [text, field, type] : outlets) {
        OutletName o = splitOutletName(text);
        EXPECT_EQ(o.field, field) << text;
        EXPECT_EQ(o.type, type) << text;
    }
    // Here the split is at the first colon, so a name may contain colons itself: "2:a:b" gives
    // type 2 and name "a:b". Without a colon the type is 0 and the whole text is the name.
    const std::tuple<const char*, int, const char*> callbacks[] = {
        {"1:onShow", 1, "onShow"}, {"2:a:b", 2, "a:b"}, {"3:x", 3, "x"}, {"nocolon", 0, "nocolon"}};
    for (auto [text, type, name] : callbacks) {
        KeyframeCallbackName k = splitKeyframeCallback(text);
        EXPECT_EQ(k.type, type) << text;
        EXPECT_EQ(k.name, name) << text;
    }
}

// A track's opacity and colour go to whole numbers as std::lround takes
// them, halves away from zero, the float just below a half down.
TEST_F(LayoutTest, TrackOpacityAndColourRoundHalvesAwayFromZero) {
    // The values just below a half catch the shortcut of adding 0.5 and cutting off: in float
    // arithmetic 0.49999997 + 0.5 already rounds to 1, which would give 1 in place of 0.
    const std::pair<float, int> cases[] = {{0.0f, 0},       {0.49999997f, 0}, {0.5f, 1},      {1.5f, 2},
                                           {2.5f, 3},       {2.4999998f, 2},  {127.5f, 128},  {127.49999f, 127},
                                           {254.50002f, 255}, {254.5f, 255},  {-0.49999997f, 0}, {255.0f, 255}};
    for (auto [value, expected] : cases) {
        auto node = Node::create();
        // A plan with a single keyframe at time 0, put straight on the node. No sequence, manager
        // or scene takes part, so only the conversion is tested.
        TrackPlan::make("opacity", {{0, nlohmann::json(value)}})->applyFirst(*node);
        EXPECT_EQ(node->getOpacity(), expected) << value;
        TrackPlan::make("color", {{0, nlohmann::json::array({value, value, value})}})->applyFirst(*node);
        EXPECT_EQ(node->getColor().g, expected) << value;
    }
}

// Adds kScreen loaded and a log of what its top manager fires. The pointers top and title do not
// own anything: they point into doc and are good only while doc, or the scene, keeps the layout
// alive.
struct RunFixture : LayoutTest {
    LayoutDocument doc;
    LayoutAnimationManager* top = nullptr;
    Node* title = nullptr;
    std::vector<std::string> fired;

    // Each test calls this itself, before anything else. It does not add the layout to the scene,
    // so that a test can also look at a run off scene.
    void load() {
        registerControl();
        write("Screen.json", kScreen);
        write("Banner.json", kBanner);
        doc = LayoutReader().readFile("Screen.json");
        // The root document's manager is the last in the list, the banner's the first.
        top = doc.animationManagers.back().manager.get();
        title = doc.root->getChildByTag(3);
        for (const auto& text : top->getKeyframeCallbackNames()) {
            // The text is captured by value, as the loop variable is gone when the call-back
            // fires. An entry holds the text and the director's frame count, such as
            // "2:onQuarter@1".
            top->setKeyframeCallback(text, [this, text] {
                fired.push_back(text + "@" + std::to_string(app.director().getFrameCount()));
            });
        }
        // End entries carry no frame number, so they compare as plain "end chuxian".
        top->setSequenceEndCallback([this](const std::string& n) { fired.push_back("end " + n); });
    }

    // What fired so far without the frames, and a clean list for the next.
    std::vector<std::string> takeFiredTexts() {
        std::vector<std::string> texts;
        // An end entry has no @, so find returns npos and substr keeps the whole text.
        // "2:onQuarter@1" becomes "2:onQuarter".
        for (const auto& f : fired) texts.push_back(f.substr(0, f.find('@')));
        fired.clear();
        return texts;
    }
};

TEST_F(RunFixture, FirstKeyframeAppliesAtOnceEvenOffScene) {
    load();
    // Set to something other than the first keyframe's 0, so that the 0 checked below can only
    // come from starting the sequence.
    title->setOpacity(255);
    top->runAnimationsForSequenceNamed("chuxian");
    EXPECT_EQ(title->getOpacity(), 0);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(title->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(top->getRunningSequenceName(), "chuxian");
    // Ten frames of 0.25 make 2.5 seconds, well beyond the sequence's 1 second, so each call-back
    // and the end would have fired if time had passed for it.
    app.stepFrames(10, 0.25f);
    EXPECT_TRUE(fired.empty());  // off scene nothing advances
}

TEST_F(RunFixture, CallbacksFireAtTheirTimesAndTheEndIsReported) {
    load();
    app.scene()->addChild(doc.root);
    // The autoPlay id is 1, which is "chuxian". The tests start it themselves, with no tween time
    // before it.
    top->runAnimationsForSequenceIdTweenDuration(top->getAutoPlaySequenceId(), 0);
    app.step(0.25f);  // frame 1: t = 0.25
    // Opacity is a quarter of the way from 0 to 200, so 50. Position is halfway through its first
    // segment, 0 to 0.5, so x is 100 * 0.5 = 50.
    EXPECT_EQ(title->getOpacity(), 50);
    EXPECT_EQ(title->getPosition(), (Vec2{50, 0}));
    app.step(0.25f);  // t = 0.5
    EXPECT_TRUE(title->isVisible());
    app.step(0.25f);  // t = 0.75: the instant segment holds
    // The easing belongs to the keyframe that opens a segment: the one at 0.5 is instant, so [100,
    // 0] stays until the keyframe at 1 is reached.
    EXPECT_EQ(title->getPosition(), (Vec2{100, 0}));
    app.step(0.25f);  // t = 1
    EXPECT_EQ(title->getOpacity(), 200);
    EXPECT_EQ(title->getPosition(), (Vec2{200, 0}));
    // The call-back at 1.0 falls on the sequence's last moment. It must still fire, and before the
    // end is reported in the same step.
    EXPECT_EQ(fired, (std::vector<std::string>{"2:onQuarter@1", "1:onHalf@2", "2:onDone@4", "end chuxian"}));
    EXPECT_EQ(top->getRunningSequenceName(), "");
}

// At a game's frame rate most steps of a runner have nothing due: a
// call-back still fires on the very frame that reaches its time (within the
// runner's slack), several due in one frame fire together in their order, and
// the end comes on the last frame.
TEST_F(RunFixture, CallbacksBetweenFramesFireOnTheFrameThatReachesThem) {
    load();
    app.scene()->addChild(doc.root);
    LayoutAnimationManager::Sequence seq;
    seq.name = "fine";
    seq.duration = 1;
    // 0.105 * 60 is 6.3, so frame 7 is the first to reach it. 0.100005 lies a hair after frame 6
    // and still fires there, thanks to the slack. Time 0 fires on frame 1, not when the sequence
    // is started. The two at 0.3 test that equal times keep their order.
    const std::pair<float, int> keys[] = {  // time, the frame of 1/60 s that reaches it
        {0.0f, 1}, {0.1f, 6}, {0.100005f, 6}, {0.105f, 7}, {0.3f, 18}, {0.3f, 18}, {0.31f, 19}, {0.95f, 57}, {1.0f, 60}};
    std::vector<std::string> expected;
    const auto start = app.director().getFrameCount();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // The index makes each text unique, so the two call-backs at 0.3 can be told apart in the
        // log.
        const std::string text = "1:k" + std::to_string(i);
        seq.callbacks.push_back({keys[i].first, text});
        expected.push_back(text + "@" + std::to_string(start + keys[i].second));
    }
    expected.push_back("end fine");
    top->addSequence(seq);
    for (const auto& key : seq.callbacks) {
        top->setKeyframeCallback(key.text, [this, text = key.text] {
            fired.push_back(text + "@" + std::to_string(app.director().getFrameCount()));
        });
    }
    top->runAnimationsForSequenceNamed("fine");
    // After 59 frames the 1 second is not yet full, so the sequence must still be running. Frame
    // 60 brings the last call-back and the end, and the four frames after it must add nothing.
    app.stepFrames(59);
    EXPECT_EQ(top->getRunningSequenceName(), "fine");
    app.stepFrames(5);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(top->getRunningSequenceName(), "");
}

TEST_F(RunFixture, RunningAnotherSequenceCancelsThePendingCallbacks) {
    load();
    app.scene()->addChild(doc.root);
    top->runAnimationsForSequenceNamed("chuxian");
    // 0.3 is past the call-back at 0.25 but short of the one at 0.5, so one has fired and two are
    // pending when "idle" takes over.
    app.step(0.3f);
    top->runAnimationsForSequenceNamed("idle");
    app.advance(2.5f, 0.25f);
    // There is no "end chuxian": a sequence that is replaced does not report an end. Only "idle",
    // which runs its full 2 seconds, does.
    EXPECT_EQ(fired, (std::vector<std::string>{"2:onQuarter@1", "end idle"}));
    top->runAnimationsForSequenceNamed("nope");  // logged, no change
    EXPECT_EQ(top->getRunningSequenceName(), "");
}

TEST_F(RunFixture, CleanupStopsSequencesAndPendingCallbacks) {
    load();
    app.scene()->addChild(doc.root);
    auto& nested = *doc.animationManagers.front().manager;
    int flashes = 0;
    nested.setKeyframeCallback("1:onFlash", [&] { ++flashes; });
    top->runAnimationsForSequenceNamed("chuxian");
    nested.runAnimationsForSequenceNamed("flash");
    // 0.1 second is before the earliest call-back of either document, so both logs must stay empty
    // unless something survives the removal.
    app.step(0.1f);
    // Passing true asks for cleanup as well as removal. It reaches the nested manager too, as the
    // count of flashes below shows.
    doc.root->removeFromParent(true);
    EXPECT_EQ(top->getRunningSequenceName(), "");
    app.scene()->addChild(doc.root);  // re-added: bindings stay, sequences do not resume
    app.advance(2, 0.25f);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(flashes, 0);
    top->runAnimationsForSequenceNamed("chuxian");  // and can run again
    app.advance(1.0f, 0.25f);
    // The end is logged through the call-back bound in load, before the removal, so this also
    // proves that bindings survive a cleanup.
    EXPECT_EQ(fired.back(), "end chuxian");
}

TEST_F(RunFixture, ACallbackMayRemoveTheLayoutThatRunsIt) {
    load();
    app.scene()->addChild(doc.root);
    // Replaces the binding made by load. Afterwards the call-back has dropped the tree and its
    // managers while one of them is still running it, so the run has to keep alive whatever it
    // still touches until it returns.
    top->setKeyframeCallback("2:onQuarter", [this] {
        doc.root->removeFromParent(true);
        doc = {};  // drop every other reference too
        top = nullptr;
    });
    // Taken before the run, since the call-back clears doc. It must not be used after the advance,
    // when the manager may be gone.
    LayoutAnimationManager* manager = doc.animationManagers.back().manager.get();
    manager->runAnimationsForSequenceNamed("chuxian");
    app.advance(1.5f, 0.25f);
    // The call-back sets top to null, so this shows that it really ran and the test did not pass
    // by doing nothing.
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(app.scene()->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, RegisteredTypesGetTheirPropertiesAndAnimatedSetters) {
    struct Tagged : Node {
        std::string frame;
        const char* getTypeName() const override { return "Tagged"; }
    };
    // A type is registered with a factory, which may read the spec itself, and a setter for its
    // properties.
    LayoutReader::registerNodeType(
        "Tagged", [](const nlohmann::json& spec) {
            RefPtr<Tagged> t(new Tagged());
            t->frame = spec.value("frame", std::string());
            return RefPtr<Node>(t);
        },
        [](Node& n, const std::string& key, const nlohmann::json& v) {
            // The setter returns false for a key it does not know and true for one it has dealt
            // with.
            if (key != "frame") return false;
            static_cast<Tagged&>(n).frame = v.get<std::string>();
            return true;
        });
    // Animated values go through a separate registration by property name, not through the setter
    // above. The cast is right here because the only node with "frame" keyframes is a Tagged.
    LayoutReader::registerAnimatedProperty("frame", [](Node& n, const nlohmann::json& v) {
        static_cast<Tagged&>(n).frame = v.get<std::string>();
    });
    LayoutDocument doc = LayoutReader().readString(R"({
      "sequences": [{"name": "blink"}],
      "root": {"type": "Tagged", "frame": "a.png",
               "keyframes": {"blink": {"frame": [{"time": 0, "value": "b.png"}, {"time": 0.5, "value": "c.png"}]}}}
    })", "inline");
    auto* t = static_cast<Tagged*>(doc.root.get());
    // Reading applies the node's own "frame". The keyframe at time 0 takes effect only when the
    // sequence is started, and then at once.
    EXPECT_EQ(t->frame, "a.png");
    app.scene()->addChild(doc.root);
    auto& m = *doc.animationManagers.back().manager;
    EXPECT_FLOAT_EQ(m.findSequence("blink")->duration, 0.5f);  // stretched to its last keyframe
    m.runAnimationsForSequenceNamed("blink");
    EXPECT_EQ(t->frame, "b.png");
    app.step(0.25f);
    EXPECT_EQ(t->frame, "b.png");  // names hold until the next keyframe
    app.step(0.25f);
    EXPECT_EQ(t->frame, "c.png");
}

// Each animated core property reaches its node with the value its keyframes
// give a quarter of the way through a one-second segment; a track whose
// keyframes mix forms holds each keyframe's own value.
TEST_F(LayoutTest, KeyframesOfEachPropertyReachTheirNode) {
    struct Case {
        const char* property;
        const char* from;
        const char* to;
        const char* easing;
        std::function<std::string(const Node&)> read;
        std::string expected;
    };
    // Numbers are compared as text, so read and expected values must be formatted by the same
    // function.
    auto pairOf = [](float a, float b) { return std::to_string(a) + "," + std::to_string(b); };
    // At a quarter of the time, "in" gives 0.25² = 0.0625, so scale is 1 + 2 * 0.0625 = 1.125;
    // "out" gives the square root, 0.5, so 45 degrees; "inout" gives 0.125, so 8 becomes 1.
    // Opacity 63.75 rounds to 64. In the colour case green comes to 40 - 60 = -20 and is clamped
    // to 0, blue to 500 and is clamped to 255. Scale from 2 to [3, 3] mixes a number with a pair,
    // so it holds 2.
    const Case cases[] = {
        {"position", "[0, 0]", "[100, 40]", "linear", [&](const Node& n) { return pairOf(n.getPosition().x, n.getPosition().y); }, pairOf(25, 10)},
        {"anchor", "[0, 0]", "[1, 0.5]", "linear", [&](const Node& n) { return pairOf(n.getAnchorPoint().x, n.getAnchorPoint().y); }, pairOf(0.25f, 0.125f)},
        {"size", "[0, 0]", "[40, 80]", "linear", [&](const Node& n) { return pairOf(n.getContentSize().width, n.getContentSize().height); }, pairOf(10, 20)},
        {"scale", "1", "3", "in", [&](const Node& n) { return pairOf(n.getScaleX(), n.getScaleY()); }, pairOf(1.125f, 1.125f)},
        {"scale", "[1, 1]", "[3, 5]", "linear", [&](const Node& n) { return pairOf(n.getScaleX(), n.getScaleY()); }, pairOf(1.5f, 2)},
        {"scale", "2", "[3, 3]", "linear", [&](const Node& n) { return pairOf(n.getScaleX(), n.getScaleY()); }, pairOf(2, 2)},
        {"scaleX", "0", "8", "linear", [&](const Node& n) { return pairOf(n.getScaleX(), n.getScaleY()); }, pairOf(2, 1)},
        {"scaleY", "0", "8", "inout", [&](const Node& n) { return pairOf(n.getScaleX(), n.getScaleY()); }, pairOf(1, 1)},
        {"rotation", "0", "90", "out", [&](const Node& n) { return std::to_string(n.getRotation()); }, std::to_string(45.0f)},
        {"opacity", "0", "255", "linear", [&](const Node& n) { return std::to_string(n.getOpacity()); }, "64"},
        {"color", "[0, 40, 0]", "[255, -200, 2000]", "linear",
         [&](const Node& n) { return std::to_string(n.getColor().r) + "," + std::to_string(n.getColor().g) + "," + std::to_string(n.getColor().b); },
         "64,0,255"},
        {"visible", "false", "true", "linear", [&](const Node& n) { return std::string(n.isVisible() ? "shown" : "hidden"); }, "hidden"},
        {"opacity", "0", "255", "instant", [&](const Node& n) { return std::to_string(n.getOpacity()); }, "0"},
    };
    for (const auto& c : cases) {
        // Builds a document with one track of two keyframes, at 0 and 1. The easing is written on
        // the first, since that one opens the segment.
        const std::string text = std::string(R"({"sequences": [{"name": "s"}], "root": {"keyframes": {"s": {")") +
                                 c.property + R"(": [{"time": 0, "value": )" + c.from + R"(, "easing": ")" + c.easing +
                                 R"("}, {"time": 1, "value": )" + c.to + "}]}}}}";
        LayoutDocument doc = LayoutReader().readString(text, c.property);
        app.scene()->addChild(doc.root);
        doc.animationManagers.back().manager->runAnimationsForSequenceNamed("s");
        app.step(0.25f);
        EXPECT_EQ(c.read(*doc.root), c.expected) << c.property << " " << c.from << " to " << c.to << " " << c.easing;
        // Takes the layout off the scene so that the next case steps only its own.
        doc.root->removeFromParent(true);
    }
}

// A track of several keyframes gives each segment's value in turn, also
// when a frame jumps over keyframes, and again from its first segment when
// its sequence runs again.
TEST_F(LayoutTest, ATrackOfManyKeyframesFollowsThemInTurnOnEachRun) {
    LayoutDocument doc = LayoutReader().readString(R"({"sequences": [{"name": "s"}], "root": {"keyframes": {"s": {
        "opacity": [{"time": 0, "value": 0}, {"time": 1, "value": 100}, {"time": 2, "value": 40},
                    {"time": 2.5, "value": 60, "easing": "instant"}, {"time": 3, "value": 250}, {"time": 4, "value": 0}]}}}})",
                                                   "segments");
    app.scene()->addChild(doc.root);
    auto& manager = *doc.animationManagers.back().manager;
    // Each pair is a step and the opacity expected after it. At 1.5 it is halfway from 100 to 40,
    // so 70. The step of 1.25 goes to 2.75 and jumps over the keyframes at 2 and 2.5, where the
    // instant segment holds 60. At 3.5 it is halfway from 250 to 0, so 125.
    const std::vector<std::pair<float, int>> run = {{0.5f, 50}, {1.0f, 70}, {1.25f, 60}, {0.75f, 125}, {0.5f, 0}};
    // The second round starts after the track has reached its last segment, so any position
    // remembered from the first run must be set back.
    for (int round = 0; round < 2; ++round) {
        manager.runAnimationsForSequenceNamed("s");
        float at = 0;
        for (auto [step, opacity] : run) {
            app.step(step);
            at += step;
            EXPECT_EQ(doc.root->getOpacity(), opacity) << "round " << round << " at " << at;
        }
    }
    manager.runAnimationsForSequenceNamed("s");
    app.step(3.5f);
    manager.runAnimationsForSequenceNamed("s");  // restarted from a late segment
    app.step(0.25f);
    // A quarter of the way from 0 to 100. A run still placed in the last segment, from 250 to 0,
    // could not give 25.
    EXPECT_EQ(doc.root->getOpacity(), 25);
}

TEST_F(LayoutTest, FaultyFilesThrowErrorsNamingTheFile) {
    write("Self.json", R"({"root": {"type": "Layout", "file": "Self"}})");
    write("Broken.json", R"({"root": )");
    write("NoRoot.json", R"({"sequences": []})");
    write("BadType.json", R"({"root": {"children": [{"type": "Wobble"}]}})");
    write("Missing.json", R"({"root": {"type": "Layout", "file": "Nowhere"}})");
    write("BadSeq.json", R"({"root": {"keyframes": {"ghost": {"opacity": [{"time": 0, "value": 1}]}}}})");
    write("BadKey.json", R"({"sequences": [{"name": "s"}], "root": {"keyframes": {"s": {"opacity": [{"value": 1}]}}}})");
    write("BadValue.json", R"({"root": {"position": "left"}})");
    // The file name to read and a part of its message. "Missing" exists but includes a file that
    // does not, so its error has to name both. "Absent" is never written, which tests a missing
    // file at the top level.
    const std::pair<const char*, const char*> cases[] = {
        {"Self", "includes itself"},     {"Broken", "not valid JSON"},
        {"NoRoot", "no root"},           {"BadType", "unknown node type Wobble"},
        {"Missing", "Nowhere not found"}, {"BadSeq", "unknown sequence ghost"},
        {"BadKey", "needs a time"},      {"BadValue", "bad value for position"},
        {"Absent", "file not found"},
    };
    for (auto [file, message] : cases) {
        try {
            LayoutReader().readFile(file);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test too.
            ADD_FAILURE() << file << " was accepted";
        } catch (const LayoutError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

}  // namespace

namespace {

TEST_F(RunFixture, EndCallbackMayStartTheNextSequence) {
    load();
    app.scene()->addChild(doc.root);
    int rounds = 0;
    // Takes the place of load's end call-back. Starting a sequence from inside it works only if
    // the finished run is cleared before the call-back is made, not after, or the new run would be
    // wiped out.
    top->setSequenceEndCallback([&](const std::string& name) {
        fired.push_back("end " + name);
        if (++rounds < 3) top->runAnimationsForSequenceNamed("chuxian");
    });
    top->runAnimationsForSequenceNamed("chuxian");
    // Three runs of 1 second fit into 4, and the rest shows that no fourth one starts.
    app.advance(4, 0.25f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "end chuxian"), 3);
    EXPECT_EQ(top->getRunningSequenceName(), "");
}

// A sequence run again, after its end or from one of its own keyframes, runs
// whole from its start: no call-back of the run it replaced, and every one
// of its own, the end included.
TEST_F(RunFixture, ASequenceRunAgainRunsWholeFromItsStart) {
    load();
    app.scene()->addChild(doc.root);
    const std::vector<std::string> oneRun = {"2:onQuarter", "1:onHalf", "2:onDone", "end chuxian"};
    // Plain repeats first: each run is left to reach its end before the next starts.
    for (int run = 0; run < 2; ++run) {
        top->runAnimationsForSequenceNamed("chuxian");
        app.advance(1.5f, 0.25f);
        EXPECT_EQ(takeFiredTexts(), oneRun) << "run " << run;
    }

    bool restarted = false;
    top->setKeyframeCallback("1:onHalf", [&] {
        fired.push_back("1:onHalf@" + std::to_string(app.director().getFrameCount()));
        // std::exchange returns the old value, false only the first time, so the sequence restarts
        // itself once and does not loop for ever.
        if (!std::exchange(restarted, true)) top->runAnimationsForSequenceNamed("chuxian");
    });
    // The two runs above have already advanced the frame count, so expected frames are counted
    // from here.
    const auto start = app.director().getFrameCount();
    auto at = [&](const char* text, int frame) { return std::string(text) + "@" + std::to_string(start + frame); };
    top->runAnimationsForSequenceNamed("chuxian");
    app.advance(2.5f, 0.25f);
    // The restart happens at frame 2, so the second run's times count from there: 0.25 at frame 3,
    // 0.5 at frame 4, 1.0 at frame 6. The first run's "2:onDone" would have come at frame 4 and
    // must not appear.
    EXPECT_EQ(fired, (std::vector<std::string>{at("2:onQuarter", 1), at("1:onHalf", 2), at("2:onQuarter", 3),
                                               at("1:onHalf", 4), at("2:onDone", 6), "end chuxian"}));
    EXPECT_EQ(top->getRunningSequenceName(), "");
    EXPECT_EQ(title->getOpacity(), 200);
}

// A sequence that gains or changes a track between runs runs as it is now:
// no action kept from the last run lands in another track's place.
TEST_F(RunFixture, ASequenceChangedBetweenRunsRunsAsItIsNow) {
    load();
    app.scene()->addChild(doc.root);
    const std::vector<std::string> oneRun = {"2:onQuarter", "1:onHalf", "2:onDone", "end chuxian"};
    top->runAnimationsForSequenceNamed("chuxian");
    app.advance(1.5f, 0.25f);
    ASSERT_EQ(takeFiredTexts(), oneRun);

    ASSERT_EQ(top->getSequences()[1].name, "chuxian");
    // A reference to the stored tracks, so the edits below change the sequence that the manager
    // runs next.
    auto& tracks = top->sequenceAt(1).tracks;
    ASSERT_EQ(tracks.size(), 3u);  // opacity, position, visible
    tracks.push_back(tracks[1]);  // a track more, in the place the call-back runner had
    tracks[0].plan = tracks[2].plan;  // the opacity track's place now shows the title
    // The first run left 200. With 255 set by hand, a leftover opacity action would show itself by
    // changing it.
    title->setOpacity(255);
    top->runAnimationsForSequenceNamed("chuxian");
    app.advance(1.5f, 0.25f);
    EXPECT_EQ(takeFiredTexts(), oneRun);
    EXPECT_EQ(title->getOpacity(), 255) << "no track drives the opacity any more";
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->getPosition(), (Vec2{200, 0}));
}

// A layer may add a timeline of its own after the file's autoPlay started
// one: the sequence running goes on whole, its call-backs and end included.
TEST_F(RunFixture, ASequenceAddedWhileOneRunsLeavesTheRunningOneWhole) {
    load();
    app.scene()->addChild(doc.root);
    top->runAnimationsForSequenceNamed("chuxian");
    // Sixteen additions give the manager's store of sequences reason to grow and move its
    // elements, so the run must not depend on where its sequence was stored when it began. Each
    // name is new, so none takes the place of "chuxian".
    for (int i = 0; i < 16; ++i) {
        LayoutAnimationManager::Sequence added;
        added.name = "added" + std::to_string(i);
        added.duration = 1;
        top->addSequence(added);
    }
    app.advance(1.5f, 0.25f);
    EXPECT_EQ(takeFiredTexts(), (std::vector<std::string>{"2:onQuarter", "1:onHalf", "2:onDone", "end chuxian"}));
}

}  // namespace
