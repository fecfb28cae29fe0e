#pragma once
// File access with asset search paths. Relative names are looked up in the
// search paths in order (by default the generated assets, then the source
// assets); absolute paths are used as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Restores the default search paths.
    void resetSearchPaths();
    // Changes with every change of the search paths, so what was found on
    // them can be kept until then.
    std::uint64_t searchPathsVersion() const { return searchPathsVersion_; }

    // Full path of the first match, or "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& filename) const;

    // Writes through a temporary file and a rename, so a failed write never
    // leaves half a file. `path` is used as given. False on failure.
    static bool writeDataToFile(const std::string& path, const void* data, std::size_t size);
    static bool writeStringToFile(const std::string& path, const std::string& text) {
        return writeDataToFile(path, text.data(), text.size());
    }

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::uint64_t searchPathsVersion_ = 0;
};

}  // namespace engine
