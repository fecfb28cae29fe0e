/*
 * Joins the given name onto the artifact folder, creating that folder first so callers can write
 * straight away.
 */
#include "support/TestArtifacts.h"

#include <cstdlib>
#include <filesystem>

std::string testArtifactPath(const std::string& name) {
    const char* dir = std::getenv("MEADRUN_TEST_ARTIFACTS");
    const std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(base);
    return (base / name).string();
}
