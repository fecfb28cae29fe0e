#pragma once
// The rule engine of a clearing pass: turns match groups into the clearing
// record, keeps piece counts and their bonuses, tallies cleared kinds for the
// tasks, explodes the bomb, builds the pass's effect time line and plays the
// hero-mode boost.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "board/EliminationResult.h"
#include "board/FriuteEliminate.h"
#include "flow/EffectTimeLine.h"
#include "frame/OwnerLife.h"

class BoardFlow;
class FruitChessBox;

// A match group as the logic keeps it: the finder's record plus its origin cell.
struct LogicGroup : MatchGroup {
    int moveTag = 0;
};

// What the snapshot keeps of one cell at the record build.
struct SnapshotCell {
    int ground = 0;
    bool iced = false;
    int value = 0;
    int moveStatus = 0;
    int count = 1;
};

class EliminateLogic {
public:
    explicit EliminateLogic(BoardFlow* flow = nullptr) : flow_(flow) {}

    // Binds the flow (and its board) unless one is bound; takes the snapshot.
    void init(BoardFlow& flow);
    bool isBound() const { return flow_ != nullptr; }

    void doEliminate(bool first);
    void boom9Round(int cell);
    std::vector<int> getOneFrituAround(int cell);
    void addCountToCgArray(int cell, int n);
    bool getMissionFriutByIndex(int cell) const;
    bool isClearFriut(int cell) const;
    std::map<int, std::vector<int>> processFlowerAround() const;
    // The count reset of a swap's first matching check (resetChessBoxGoods).
    void resetChessBoxGoods(const std::set<int>& cleared);

    void createAnimation();
    void animationPlay();
    // Redraws the badge of the piece in `cell`; no count: its own.
    void addAnimation(int cell, std::optional<int> count = std::nullopt);
    void createHeroModeaniAndPlayer(std::function<void()> continuation);
    void addChildToParent(int cell, EffectEntry entry, int z);

    // Forgets the groups of the last check (every turn end does).
    void clearGroups() { eliminateFriute.clear(); }

    std::vector<SnapshotCell> cb_cgArray;  // snapshot, 1-based (index 0 unused)
    std::unique_ptr<FriuteEliminate> friuteEliminate;
    std::vector<LogicGroup> eliminateFriute;
    std::set<int> first_moveTag;
    int bonusCount = 0;
    std::map<int, int> TaskFruitList;
    std::set<int> allEliminateFriute;
    EliminationResult tmpEliminateFriuteArray;
    EffectTimeLine aManager;

private:
    FruitChessBox& board() const;
    void takeSnapshot();
    std::vector<int> groupCells(const LogicGroup& g) const;  // walk order
    std::vector<int> goalNeighbours(int cell) const;
    // The goal neighbours of all `cells`, each once, ascending.
    std::set<int> goalNeighboursOnce(const std::vector<int>& cells) const;
    int chooseMoved(const std::vector<int>& cells, const std::set<int>& moved) const;
    void eliminateFriuteIndexArray(bool first);
    // createAnimation's steps, one builder per group type.
    void turnDirty(const std::vector<int>& cells);
    void buildFiveSteps(const LogicGroup& g);
    void buildCrossSteps(const LogicGroup& g, const std::vector<int>& cells);
    void buildFourSteps(const LogicGroup& g, const std::vector<int>& cells);
    void appendNeighbourGains(const std::vector<int>& cells);
    void appendLeaves(int origin, const std::vector<int>& targets);
    void appendCountLabel(const LogicGroup& g);
    void appendEggSteps(const LogicGroup& g);
    void badgeEntry(EffectStep& step, int cell, int count);

    BoardFlow* flow_;
    std::set<int> moved_;
    struct DirtyTurned {
        int cell;
        int cleanCode;
        bool wasIced;
    };
    std::vector<DirtyTurned> dirtyTurned_;
    // Ends with the object: the time line and dirty-look call-backs check it.
    OwnerLife life_;
};
