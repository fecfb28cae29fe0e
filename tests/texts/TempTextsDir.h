#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

// A private folder of hand-made table files, removed at the end of the test.
class TempTextsDir {
public:
    TempTextsDir()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("meadrun-texts-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempTextsDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempTextsDir(const TempTextsDir&) = delete;
    TempTextsDir& operator=(const TempTextsDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(std::string_view table, std::string_view content) const
    {
        const auto file = path_ / (std::string(table) + ".json");
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path path_;
};
