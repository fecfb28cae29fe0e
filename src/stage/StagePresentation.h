#pragma once
// What the play screen needs of the board's presentation: the animation
// layer and the board's sprite layer, their set-up in the screen's order,
// and the two ports the board and the flow drive.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardViewPort.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "flow/FlowViewPort.h"

class BoardFlow;
class ChessBoxStagePort;
class FruitChessBox;

// A goal's flight target: piece type (801 the boar) and its world position.
struct StageTargetPos {
    int type = 0;
    engine::Point pos;
};

class StagePresentation {
public:
    virtual ~StagePresentation() = default;
    // The animation layer (flights and effects), in board coordinates.
    virtual engine::Node* createLayer() = 0;
    // The layer of the piece sprites; the screen puts it on its base layer.
    virtual engine::Node* boardLayer() = 0;
    virtual void initData(const std::vector<StageTargetPos>& targets, const std::string& gameMode) = 0;
    virtual void setCallBackListener(FruitChessBox* board, BoardFlow* flow) = 0;
    virtual void setStageProperty(ChessBoxStagePort* stage) = 0;
    // Needs the animation layer in the screen's tree.
    virtual void setTargetItemPos() = 0;
    virtual void setChessAnimModeStatus(const std::string& mode) = 0;
    virtual void stopAllTimers() = 0;
    // Prop effects: the shovel and the wand call the screen's strike back
    // (ChessBoxStagePort); an egg node's onEnd runs when its step is done.
    virtual void SetEradicateAnimInChess(double x, double y) = 0;
    virtual void SetCartsAnimInChess(double x, double y) = 0;
    virtual void SetMagicAnimInChess(double x, double y) = 0;
    virtual void EggBrokenAnimForSelf(int cell, int value, double x, double y, const std::string& animName, bool flag,
                                      bool isjudge, std::function<void()> onEnd) = 0;
    virtual FlowViewPort& flowView() = 0;
    virtual BoardViewPort& boardView() = 0;
};

// The presentation a new play screen uses.
std::unique_ptr<StagePresentation> createStagePresentation();
