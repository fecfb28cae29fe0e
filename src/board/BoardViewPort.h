#pragma once
// The calls the board makes into its presentation (animation layer, piece
// copies, hint and thief nodes, the sprites' move actions). The presentation
// implements it; tests record the calls and end the animations by hand.

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"

// Handed with a landing, a swap or a shuffle to the piece copy that plays
// the ground's effect.
struct landerChange {
    bool islandchange = false;
    int changeMode = 0;  // NonLandChange 0, NormalToDirt 1, DirtToLawn 2, NormalToLawn 3
    bool isNeedAddTwo = false;
    bool isRerfreshChess = false;
    int tag = -1;        // node tag for the copy; -1 none
};

struct PreTipsEntry {
    int index = 0;
    int value = 0;
    int BaseTag = 0;
    bool operator==(const PreTipsEntry&) const = default;
};

// One move of a sprite's timed action.
struct GoodsMoveSegment {
    enum class Ease { None, InOut, Out };
    engine::Point to;
    double duration = 0;
    Ease ease = Ease::None;
    double rate = 1;
};

// A scale pulse played beside the moves: to `peak` in `upTime`, back to 1 in `downTime`.
struct GoodsScalePulse {
    double peak = 1;
    double upTime = 0;
    double downTime = 0;
};

// The whole timed action of one piece sprite: the moves in order (beside a
// pulse, when there is one), then the end call-back the board gives.
struct GoodsMoveAction {
    std::string flag;   // "normaltype", "renormaltype", "droptype", "refresh"
    int status = 0;     // FocusTypeSelect 1, FocusTypeDest 0, FocusTypeDrop -1
    std::vector<GoodsMoveSegment> moves;
    bool hasPulse = false;
    GoodsScalePulse pulse;
    double totalTime() const {
        double t = 0;
        for (const auto& m : moves) t += m.duration;
        return t;
    }
};

class BoardViewPort {
public:
    virtual ~BoardViewPort() = default;

    // Runs `action` on the board-layer sprite tagged `tag`; onEnd when done.
    virtual void runGoodsMoveAction(int tag, const GoodsMoveAction& action, std::function<void()> onEnd) = 0;

    virtual void SetFruitFocusTipsAnim(double x, double y, const std::string& timeline) = 0;
    virtual void RemoveFruitFocusTipsAnim() = 0;
    // A copy of the piece in `cell` showing `code` plays `timeline`; onEnd
    // (given by the board, applies the ground's change) when it ends.
    virtual void FruitAnimationForSelf(int cell, int code, double x, double y, const std::string& timeline,
                                       const landerChange& change, bool isLastDrop,
                                       std::function<void()> onEnd) = 0;
    // A shaking hint copy over `cell`; at its end the board piece shows again.
    virtual void GoodsSpriteTipsAnim(int cell, int code, double x, double y, const std::string& name, int tag) = 0;
    virtual void CleanPreTipsFruit(const std::vector<PreTipsEntry>& entries) = 0;
    virtual void AddPigAnimInChess(double x, double y) = 0;
    virtual void PigHitedStun() = 0;
    // The stunned thief comes to: the next move has begun to clear.
    virtual void PigStunEnds() = 0;
    virtual void PigFleeAnimInChess() = 0;
    virtual void refreshChessAnim(double x, double y) = 0;
    virtual void AddIceLander(int cell, double x, double y, bool update) = 0;
    virtual void AddPailSp(int cell, int prevStatus, int currStatus, double x, double y) = 0;
};
