/*
 * Resolves asset names against an ordered list of directories and reads or writes whole files.
 * Reads and existence checks share fullPathForFilename, so they agree on which file a name means,
 * while writes bypass the search paths. Each change of the list raises a version counter that
 * tells callers when a path they kept may be stale.
 */
#include "engine/file_utils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils utils;
    return utils;
}

FileUtils::FileUtils() { resetSearchPaths(); }

void FileUtils::resetSearchPaths() {
    searchPaths_ = {MEADRUN_GENERATED_ASSETS, MEADRUN_SOURCE_ASSETS};
    ++searchPathsVersion_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    ++searchPathsVersion_;
}

void FileUtils::addSearchPath(std::string path, bool front) {
    // A path at the front shadows same-named files further on; one at the back only serves names
    // the others lack.
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    } else {
        searchPaths_.push_back(std::move(path));
    }
    ++searchPathsVersion_;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    std::error_code ec;
    fs::path name(filename);
    // With the error_code overload a failed lookup counts as no match instead of throwing.
    // Directories do not match either.
    if (name.is_absolute()) return fs::is_regular_file(name, ec) ? filename : "";
    for (const auto& dir : searchPaths_) {
        fs::path candidate = fs::path(dir) / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // An empty file gives an engaged optional with no bytes, which callers can tell from nullopt.
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    auto data = getDataFromFile(filename);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool FileUtils::writeDataToFile(const std::string& path, const void* data, std::size_t size) {
    // The temporary sits beside the target, so the rename stays within one directory.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Flushing brings a full disk to light here, while the old file is still untouched.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
