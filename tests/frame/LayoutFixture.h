/*
 * Supplies the base fixture and the button for tests that load layouts written as JSON text. SetUp
 * makes the button type known to the layout reader, and layoutFile stores the text and returns the
 * path to load. The button enters itself with the touch dispatcher when it comes on stage, so taps
 * sent through app_ reach it by priority. Console lines are gathered throughout the test and
 * searched with consoleHas.
 */
#pragma once
// Headless engine, a folder for layout files written by the test, a
// touchable test control and a console capture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/director.h"
#include "engine/headless_app.h"
#include "engine/layout.h"
#include "frame/Console.h"
#include "frame/LayoutLoader.h"
#include "testkit/TempFolder.h"

// A control that takes touches inside its content at its touch priority
// and reports touch-up-inside, like a button.
class TestButton : public engine::Control {
public:
    static engine::RefPtr<TestButton> create() { return engine::makeRef<TestButton>(); }
    const char* getTypeName() const override { return "TestButton"; }
    void onEnter() override {
        engine::Control::onEnter();
        registerTouch();
    }
    // A handler keeps the priority it was added with, so a button already registered has to
    // register again. Before that the value is only stored, and onEnter picks it up.
    void setTouchPriority(int priority) override {
        engine::Control::setTouchPriority(priority);
        if (handle_) registerTouch();
    }

private:
    // A handle of 0 means not registered. The old handler is removed first, so the button never
    // has two and one tap cannot fire twice.
    void registerTouch() {
        auto& d = engine::Director::getInstance().getTouchDispatcher();
        if (handle_) d.removeHandler(handle_);
        engine::TouchCallbacks cb;
        // Returning true claims the touch; a disabled button or a point outside leaves it to other
        // handlers.
        cb.onBegan = [this](const engine::Touch& t) { return isEnabled() && inside(t.location); };
        // A finger that slid off the button before lifting sends nothing.
        cb.onEnded = [this](const engine::Touch& t) {
            if (inside(t.location)) sendActionsForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE);
        };
        handle_ = d.addHandler(this, getTouchPriority(), true, std::move(cb));
    }
    // Converts the point to the node's own space first, so position and scale of the parents are
    // allowed for. All four edges count as inside.
    bool inside(const engine::Vec2& p) const {
        engine::Vec2 local = convertToNodeSpace(p);
        return local.x >= 0 && local.y >= 0 && local.x <= getContentSize().width && local.y <= getContentSize().height;
    }
    int handle_ = 0;
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<engine::HeadlessApp>();
        engine::LayoutReader::registerNodeType("TestButton", [](const nlohmann::json&) {
            return engine::RefPtr<engine::Node>(TestButton::create());
        });
        folder_.emplace("layout");
        dir_ = folder_->path();
        // The controller table is global; clearing it here and in TearDown keeps entries of one
        // test from reaching another.
        layoutControllers().clear();
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousSink_ = GF_setConsoleSink([this](std::string_view line) { console_.emplace_back(line); });
    }
    void TearDown() override {
        GF_setConsoleSink(previousSink_);
        layoutControllers().clear();
        app_.reset();
        folder_.reset();
    }

    // Writes a layout file and returns its full path.
    std::string layoutFile(const std::string& name, const std::string& json) {
        std::filesystem::path p = dir_ / (name + ".json");
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its path is returned. Using a name twice replaces the earlier file.
        std::ofstream(p) << json;
        return p.string();
    }
    // Looks for part of a line in everything written since SetUp; a text split over two lines is
    // not found.
    bool consoleHas(const std::string& part) const {
        for (const auto& l : console_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::HeadlessApp> app_;
    std::optional<TempFolder> folder_;
    std::filesystem::path dir_;
    ConsoleSink previousSink_;
    std::vector<std::string> console_;
};
