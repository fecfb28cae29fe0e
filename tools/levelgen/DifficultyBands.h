#pragma once
// The difficulty the stages are designed to: bands of the win rate that the
// level bot's policies (tools/levelbot, no props, no boosters) should measure
// per stage. A player with props and boosters wins more often than these.
//
// The curve: the first fifteen stages are won almost always; then a slow
// decline with a saw-tooth, each boss stage (the finale of its block of
// fourteen) and the block's marked hard stage notably harder than their
// neighbours, the two stages after a boss a breather; no stage out of reach.
// The stages that introduce a mechanic are easy, so that a plain greedy
// player wins them.

#include <algorithm>
#include <array>

namespace DifficultyBands {

inline constexpr int kFirstBoss = 10, kBlock = 14;
// The stages with a tutorial (a mechanic or a prop introduced).
inline constexpr std::array<int, 14> kTutorialStages = {1, 2, 3, 4, 5, 6, 12, 27, 32, 58, 71, 74, 138, 158};

inline bool isBoss(int id) { return id >= kFirstBoss && (id - kFirstBoss) % kBlock == 0; }
// Position in the block: 0 the boss, 1 and 2 the breather after it.
inline int blockPosition(int id) { return id < kFirstBoss ? id + 4 : (id - kFirstBoss) % kBlock; }
// One marked hard stage in each block after the first, halfway to the boss;
// in the hundredth stage's block that is the hundredth itself.
inline bool isHard(int id) { return id == 100 || (id > 20 && id != 101 && blockPosition(id) == 7); }
inline bool isTutorial(int id) { return std::find(kTutorialStages.begin(), kTutorialStages.end(), id) != kTutorialStages.end(); }

struct Band {
    double low = 0, high = 1;
    bool holds(double rate) const { return rate >= low - 1e-9 && rate <= high + 1e-9; }
};

// The strong policy's win rate.
inline Band strong(int id) {
    if (id <= 15) return {0.95, 1.0};
    if (isTutorial(id)) return {0.85, 1.0};
    const double t = (id - 16) / 144.0;  // 0 at stage 16, 1 at stage 160
    if (isBoss(id) || isHard(id)) return {0.15, 0.75 - 0.2 * t};
    const int pos = blockPosition(id);
    if (pos == 1 || pos == 2) return {0.75 - 0.2 * t, 1.0};
    return {0.55 - 0.25 * t, 1.0 - 0.1 * t};
}

// The random policy's win rate: after stage 20 no stage falls to random swaps.
inline Band random(int id) { return id > 20 ? Band{0, 0.8} : Band{0, 1}; }

// The greedy policy's win rate: every tutorial stage is won by it.
inline Band greedy(int id) { return isTutorial(id) ? Band{0.9, 1} : Band{0, 1}; }

}  // namespace DifficultyBands
