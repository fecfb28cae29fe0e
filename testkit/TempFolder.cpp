#include "testkit/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace {

std::string fileNamePart(std::string_view label) {
    // A test name may carry '/' (parameterised cases), which would make
    // nested folders that removing the leaf leaves behind.
    std::string out;
    for (char c : label.substr(0, 80)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        out += plain ? c : '-';
    }
    return out;
}

}  // namespace

TempFolder::TempFolder(std::string_view label) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("meadrun-" + fileNamePart(label) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
