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
    FlowViewPort& flowView() override { return anim; }
    BoardViewPort& boardView() override { return anim; }

    ChessBoxAnimLayer anim;

private:
    engine::Node* layer_ = nullptr;
};
