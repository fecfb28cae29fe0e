#pragma once
// What each tutorial stage teaches, step by step: the cut-out a touch may
// pass through, the board cells the step allows, whether it asks for a swap
// or a tap, and the layout timeline that shows it.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TeachStep {
    std::optional<std::string> boundBox;           // outlet of the cut-out node
    std::optional<std::pair<int, int>> sdIndex;    // the only cells allowed
    std::optional<bool> isMove;                    // true: a swap, false: a tap
    std::string aniName;                           // the step's timeline
};

struct TeachEntry {
    std::string className;  // the overlay class
    std::string layout;
    std::vector<TeachStep> steps;
};

// Keyed by stage id.
const std::map<int, TeachEntry>& TeachInfo();
