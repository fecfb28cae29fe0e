/*
 * Gives each test its own folder and collects console lines in console_ until TearDown puts the
 * former sink back; derived fixtures choose the folder's name through the constructor.
 */
#pragma once
// A fresh folder for save files, with the bytes of what lands there and the
// console lines said meanwhile.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/Console.h"
#include "testkit/TempFolder.h"

class SaveFolderTest : public ::testing::Test {
protected:
    explicit SaveFolderTest(const char* name) : folder_(name) {}
    void SetUp() override {
        // The sink captures this, so it must be replaced again before the fixture is destroyed.
        oldSink_ = GF_setConsoleSink([this](std::string_view line) { console_.emplace_back(line); });
    }
    void TearDown() override { GF_setConsoleSink(oldSink_); }

    std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
    static void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // A file that cannot be opened reads as an empty string, so tests must check existence
    // separately.
    static std::string contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool consoleMentions(const std::string& text) const {
        for (const auto& line : console_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TempFolder folder_;
    std::vector<std::string> console_;

private:
    ConsoleSink oldSink_;
};
