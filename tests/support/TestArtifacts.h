#pragma once
// Where a test keeps the pictures it draws for people to look at: the
// suite's artifact folder (MEADRUN_TEST_ARTIFACTS), else the system's
// temporary folder.

#include <string>

std::string testArtifactPath(const std::string& name);
