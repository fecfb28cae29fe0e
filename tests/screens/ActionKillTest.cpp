// A player action killed at any instant, with the save writer thread on as
// the game runs it, leaves the saves whole: the next start-up reads all of
// the action or none of it.

#include <gtest/gtest.h>

#include <iostream>

#include "testkit/ActionKills.h"

namespace {

constexpr int kKillsPerAction = 24;

class ActionKill : public ::testing::TestWithParam<std::string> {};

TEST_P(ActionKill, IsSavedWholeOrNotAtAll) {
    const ActionKills::Tally t = ActionKills::run(GetParam(), kKillsPerAction, 22);
    EXPECT_EQ(t.kills, kKillsPerAction);
    EXPECT_EQ(t.half, 0);
    for (const std::string& half : t.halfSaves) ADD_FAILURE() << "half saved:" << half;
    EXPECT_EQ(t.none + t.all, t.kills);
    // Once the writer said they were on disk, they are there.
    const auto& late = t.phases[static_cast<int>(ActionKills::Phase::AfterWritten)];
    EXPECT_EQ(late.all, late.kills);
    const auto& window = t.phases[static_cast<int>(ActionKills::Phase::WriterWindow)];
    std::cout << GetParam() << ": " << t.none << " none, " << t.all << " all; " << window.kills
              << " in the writer window, " << t.journalsFinished << " finished from the journal; uncut: queued at "
              << t.queuedMs << " ms, on disk at " << t.writtenMs << " ms\n";
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionKill, ::testing::ValuesIn(ActionKills::actionNames()), caseName);

}  // namespace
