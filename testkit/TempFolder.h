#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder "meadrun-LABEL-XXXXXX" under the system's temporary folder,
// removed with all it holds when this goes. The label only helps a person
// tell the folders apart; characters that are no part of a file name become '-'.
class TempFolder {
public:
    explicit TempFolder(std::string_view label);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path ending in a separator, the way the platform layer gives folders.
    std::string slashed() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};
