/*
 * Gives the data tests a controlled world: the clock, date and console hooks are lambdas over this
 * fixture's own fields, so a test moves time by assigning `now` and reads output from `console`.
 * SetUp builds the game world before it installs the hooks, and a derived fixture calls it before
 * touching a store. The save helpers work on the files directly, past the stores, so a test can
 * plant a file or see what really reached the disk.
 */
#pragma once
// A fresh save directory, a settable wall clock and date, scripted random
// picks, recorded bridge calls and captured console lines for each test.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/DataClock.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "frame/Console.h"
#include "frame/SaveStore.h"
#include "testkit/GameWorld.h"

// The calendar day of day `yday` of `year`, weekday included.
inline CalendarDay dayOf(int year, int yday) {
    return DataClock::dayFromAbsolute(DataClock::absoluteDay(year, yday));
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.emplace("data");
        // Installing the hook also makes the clock forget the latest time it has read, so a time
        // reached in an earlier test does not hold this one forward.
        DataClock::setNow([this] { return now; });
        DataClock::setToday([this] { return today; });
        DataClock::setPickIndex(scriptedPicks(picks));
        ShareKitManger::getInstance().setRecording(true);
        oldSink_ = GF_setConsoleSink([this](std::string_view line) { console.emplace_back(line); });
    }

    void TearDown() override {
        // The world goes while the console is still captured. The old sink must be back before the
        // fixture dies, because the installed one appends to a member of it.
        world_.reset();
        GF_setConsoleSink(oldSink_);
    }

    std::string savePath(std::string_view base) const { return SaveSlot::pathFor(base); }
    bool saved(std::string_view base) const { return std::filesystem::exists(savePath(base)); }
    void removeSave(std::string_view base) const { std::filesystem::remove(savePath(base)); }
    // Marks the file as written long ago; writtenSinceMark() tells whether a store wrote it since.
    void markSave(std::string_view base) const {
        std::filesystem::last_write_time(savePath(base), std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    }
    bool writtenSinceMark(std::string_view base) const {
        using namespace std::chrono;
        // A marked file is 24 hours old and the limit is one hour, so coarse file times cannot
        // blur the answer. A missing file throws instead of giving false.
        return std::filesystem::last_write_time(savePath(base)) > std::filesystem::file_time_type::clock::now() - hours(1);
    }
    void writeRaw(std::string_view base, const std::string& bytes) const {
        std::ofstream(savePath(base), std::ios::binary) << bytes;
    }
    std::string readRaw(const std::string& path) const {
        // A path that cannot be opened gives an empty string, just as an empty file does.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Value readSave(std::string_view base, std::string_view table) const {
        return GF_getTableFromFile(savePath(base), table);
    }
    int analytics(std::string_view name) const {
        int n = 0;
        for (const BridgeCall& c : ShareKitManger::getInstance().recordedCalls("AnalysisUMData"))
            n += c.args.at(0) == name ? 1 : 0;
        return n;
    }
    bool consoleMentions(std::string_view text) const {
        // Searches every line since the console was last cleared, so clear it first when the text
        // could come from an earlier step.
        for (const std::string& line : console)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    static CalendarDay date(int year, int yday) { return dayOf(year, yday); }

    long long now = 1'800'000'000;
    CalendarDay today = date(2026, 100);
    std::deque<int> picks;
    std::vector<std::string> console;

private:
    // Held as an optional so that the world is built in SetUp and torn down in TearDown, not with
    // the fixture object.
    std::optional<GameWorld> world_;
    ConsoleSink oldSink_;
};
