/*
 * Adapts a single animation layer to the interface the play screen talks to. Nearly every call is
 * passed straight on, so the board state lives in that layer and not here. Only layer creation and
 * target conversion do work of their own, in the source file.
 */
#pragma once
// The board presentation's own animation layer behind the play screen's
// presentation interface.

#include "stage/StagePresentation.h"
#include "view/ChessBoxAnimLayer.h"

class ViewPresentation : public StagePresentation {
public:
    engine::Node* createLayer() override;
    engine::Node* boardLayer() override { return anim.boardSpriteLayer(); }
    void initData(const std::vector<StageTargetPos>& targets, const std::string& gameMode) override;
    void setCallBackListener(FruitChessBox* board, BoardFlow* flow) override { anim.setCallBackListener(board, flow); }
    void setStageProperty(ChessBoxStagePort* stage) override { anim.setStageProperty(stage); }
    void setTargetItemPos() override { anim.setTargetItemPos(); }
    void setChessAnimModeStatus(const std::string& mode) override { anim.setChessAnimModeStatus(mode); }
    void stopAllTimers() override { anim.stopAllTimers(); }
    void SetEradicateAnimInChess(double x, double y) override { anim.SetEradicateAnimInChess(x, y); }
    void SetCartsAnimInChess(double x, double y) override { anim.SetCartsAnimInChess(x, y); }
    void SetMagicAnimInChess(double x, double y) override { anim.SetMagicAnimInChess(x, y); }
    void EggBrokenAnimForSelf(int cell, int value, double x, double y, const std::string& animName, bool flag,
                              bool isjudge, std::function<void()> onEnd) override {
        anim.EggBrokenAnimForSelf(cell, value, x, y, animName, flag, isjudge, std::move(onEnd));
    }
    // Both view ports are the same object as the layer, so the references last only as long as
    // this presentation.
    FlowViewPort& flowView() override { return anim; }
    BoardViewPort& boardView() override { return anim; }

    ChessBoxAnimLayer anim;

private:
    // Remembers the node from the first createLayer call; null until then, and not deleted here.
    engine::Node* layer_ = nullptr;
};
