#pragma once
// The record of one clearing pass, handed from the elimination logic, the
// bomb and the props to the board's turn flow.

#include <map>
#include <optional>
#include <vector>

#include "frame/Constants.h"

struct FlowerHit {
    int index = 0;
    int count = 1;  // groups that touched it; the flower and pail steps ignore it
};

struct EliminationResult {
    // Who built the record: a match check, the bomb, or a prop (the
    // default, so that a record built elsewhere never spends a move). The
    // turn flow decides from this, not from what the last check left,
    // whether the record spends a move.
    enum class Origin { Check, Bomb, Prop };

    std::vector<int> removeListIndex;             // descending, each cell once
    std::map<int, FlowerHit> flowerListIndex;     // flower or pail cell -> hit
    std::vector<int> eggListIndex;                // kept eggs, descending
    std::optional<std::vector<int>> soundListIndex;
    std::optional<int> way;                       // flagArgs.way; absent = NormalEliminate
    Origin origin = Origin::Prop;

    int clearingWay() const { return way.value_or(Constants::NormalEliminate); }
};

// Inserts `value` into a descending list just before the first smaller
// element, or at the end; a value already present is not inserted again.
inline void sortTable(std::vector<int>& list, int value) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == value) return;
        if (*it < value) {
            list.insert(it, value);
            return;
        }
    }
    list.push_back(value);
}
