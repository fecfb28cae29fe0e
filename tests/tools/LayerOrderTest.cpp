// The folders of src/ include only their own tier and those below it, and
// only the engine includes SDL. Nothing in the build stops such an include,
// so this scan does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Lower numbers sit lower; an area may include its own number and below.
const std::map<std::string, int> kTiers = {
    {"engine", 0}, {"texts", 1}, {"frame", 2}, {"data", 2}, {"board", 3},
    {"flow", 4},   {"view", 5},  {"stage", 6}, {"screens", 7},
};

// One line per include that breaks the order: "file:line: text (why)".
std::vector<std::string> layerFaults(const fs::path& src) {
    // Group 1 is the folder before the first slash. An include in angle brackets, or a quoted one
    // without a folder, does not match and so is not checked against the tiers.
    static const std::regex quoted(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
    // Accepts both include forms and any name that begins with SDL, so <SDL2/SDL.h> matches as
    // well.
    static const std::regex sdl(R"(^\s*#\s*include\s*[<"]SDL)");
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        // Taken relative to src so that the first component of the path is the area's folder.
        const fs::path rel = fs::relative(entry.path(), src);
        const std::string ext = rel.extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        // A path with a single component has no folder, hence no tier to compare with, and may
        // include anything.
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // main.cpp: the top
        const std::string area = rel.begin()->string();
        auto own = kTiers.find(area);
        // A folder missing from the table is a fault in itself, so a new folder cannot escape the
        // check. Its files are not read further, which gives one line per file.
        if (own == kTiers.end()) {
            faults.push_back(rel.string() + ": folder '" + area + "' has no tier in the table");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            // A cheap filter that spares most lines the string building and the regular
            // expressions.
            if (line.find("include") == std::string::npos) continue;
            const std::string where = rel.string() + ":" + std::to_string(n) + ": " + line;
            std::smatch m;
            // Must come before the quoted check: <SDL2/SDL.h> does not match that pattern, and the
            // continue below would skip it.
            if (area != "engine" && std::regex_search(line, sdl)) faults.push_back(where + " (SDL outside the engine)");
            if (!std::regex_search(line, m, quoted)) continue;
            auto used = kTiers.find(m[1].str());
            // Equal tiers pass, so frame and data, both 2, may include each other, while texts (1)
            // including frame (2) is a fault.
            if (used == kTiers.end())
                faults.push_back(where + " (no tier for '" + m[1].str() + "')");
            else if (used->second > own->second)
                faults.push_back(where + " (" + area + " may not include " + used->first + ")");
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(LayerOrder, NoIncludeOfSrcRunsUpATier) {
    const auto faults = layerFaults(MEADRUN_SOURCE_TREE);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// Runs the scan over a small tree with known faults, so a scan that finds nothing cannot make the
// test above pass unnoticed.
TEST(LayerOrder, TheScanFindsWhatBreaksTheOrder) {
    const TempFolder tree("tiers");
    const fs::path root = tree.path();
    const struct {
        const char* file;
        const char* text;
        bool fault;
    } files[] = {
        {"board/Up.h", "#include \"flow/BoardFlow.h\"\n", true},
        {"board/Same.cpp", "#include \"board/FruitChessBox.h\"\n#include <vector>\n", false},
        {"frame/Side.cpp", "#include \"data/Stage.h\"\n", false},
        {"data/Side.cpp", "  #  include \"frame/Constants.h\"\n", false},
        {"texts/Up.cpp", "// a comment first\n#include \"frame/UI.h\"\n", true},
        {"view/Sdl.cpp", "#include <SDL2/SDL.h>\n", true},
        {"engine/Sdl.cpp", "#include <SDL2/SDL.h>\n", false},
        {"screens/Down.cpp", "#include \"engine/node.h\"\n#include \"stage/TestStage.h\"\n", false},
        {"stage/Unknown.cpp", "#include \"widgets/Thing.h\"\n", true},
        {"extras/New.cpp", "#include \"engine/node.h\"\n", true},
        {"main.cpp", "#include \"screens/Map.h\"\n", false},
    };
    int expected = 0;
    for (const auto& f : files) {
        // An ofstream does not create folders, so the parent must exist first. For main.cpp that
        // is the root itself.
        fs::create_directories((root / f.file).parent_path());
        std::ofstream(root / f.file) << f.text;
        // Adds 1 for each file marked true, five in all. This relies on every faulty file
        // producing exactly one line.
        expected += f.fault;
    }
    const auto faults = layerFaults(root);
    EXPECT_EQ(static_cast<int>(faults.size()), expected) << joined(faults);
    // The total could be right with the wrong files named, so each file is also looked up at the
    // start of the fault lines.
    for (const auto& f : files) {
        bool named = false;
        for (const auto& line : faults) named = named || line.starts_with(f.file);
        EXPECT_EQ(named, f.fault) << f.file;
    }
}

}  // namespace
