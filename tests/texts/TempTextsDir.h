#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "testkit/TempFolder.h"

// A private folder of hand-made table files, removed at the end of the test.
class TempTextsDir {
public:
    const std::filesystem::path& path() const { return folder_.path(); }

    std::filesystem::path write(std::string_view table, std::string_view content) const
    {
        const auto file = path() / (std::string(table) + ".json");
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    TempFolder folder_{"texts"};
};
