#pragma once
// The calls the board makes into the turn flow (the flow implements it).

#include <string>

class BoardFlowPort {
public:
    virtual ~BoardFlowPort() = default;
    // The animation-end hub: every move action of a piece ends here.
    virtual void callbackFunction(int index, const std::string& kind) = 0;
    // The match check after a swap (true: the first check of the move).
    virtual void DropCallbackFunction(bool isFirst) = 0;
    // A swap with the bomb: blast around `cell`.
    virtual void boom9Round(int cell) = 0;
    // Redraws the count badge of the piece in `cell` for `count`.
    virtual void addAnimation(int cell, int count) = 0;
    // The board layer left the scene (any notification other than entering).
    virtual void onPreExit() = 0;
};
