// The save folder of a headless tool's run: a fresh temporary one that goes
// when the run ends, or the --dir the user named, made when it is missing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "testkit/TempFolder.h"

namespace harness {

class SaveFolder {
public:
    SaveFolder() = default;
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    ~SaveFolder() { leftAtExit().clear(); }

    // Sets the folder up; false (and a line naming `tool`) when it cannot be
    // used. `dir` empty: a fresh temporary folder. The path ends in '/'.
    bool prepare(const char* tool, const std::string& dir) {
        namespace fs = std::filesystem;
        if (dir.empty()) {
            try {
                temporary_.emplace(tool);
            } catch (const std::system_error& e) {
                std::fprintf(stderr, "%s: cannot make a temporary directory: %s\n", tool, e.code().message().c_str());
                return false;
            }
            path_ = temporary_->path().string();
            // A window whose X server goes away ends the run through exit(),
            // past main's destructors; the folder goes then all the same.
            leftAtExit() = temporary_->path();
            static const bool registered = std::atexit([] {
                std::error_code ignored;
                if (!leftAtExit().empty()) std::filesystem::remove_all(leftAtExit(), ignored);
            }) == 0;
            (void)registered;
        } else {
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) {
                if (fs::exists(dir, ec)) {
                    std::fprintf(stderr, "%s: --dir %s is not a folder\n", tool, dir.c_str());
                    return false;
                }
                if (!fs::create_directories(dir, ec)) {
                    std::fprintf(stderr, "%s: cannot make --dir %s: %s\n", tool, dir.c_str(), ec.message().c_str());
                    return false;
                }
                std::printf("%s: made the save folder %s\n", tool, dir.c_str());
            }
            path_ = dir;
        }
        if (path_.back() != '/') path_ += '/';
        return true;
    }

    const std::string& path() const { return path_; }

private:
    static std::filesystem::path& leftAtExit() {
        static std::filesystem::path path;
        return path;
    }

    std::optional<TempFolder> temporary_;
    std::string path_;
};

}  // namespace harness
