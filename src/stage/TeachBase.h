#pragma once
// The tutorial overlay: one step at a time, touches let through only inside
// the step's cut-out. The board asks it for the step's cells; the board,
// the flow, the props bar and the prop confirmation advance it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardStagePort.h"
#include "frame/LayoutLayer.h"
#include "stage/TeachInfo.h"

class TeachDataPlayer;

class TeachBase : public LayoutLayer, public BoardTeachStep {
public:
    struct Record {
        TeachDataPlayer* parObj = nullptr;
        std::string layout;
        std::vector<TeachStep> inf;
        int stageId = 0;
    };
    explicit TeachBase(Record record);
    const LayoutBindingTable& bindings() const override;

    int getCurTeachStep() const { return curStep; }
    // Next step, or past the last one the end: the stage is recorded and the
    // overlay goes. Only an overlay on screen advances.
    void addCurTeachStep() override;
    void endTeach();
    void playAniByName(const std::string& name);
    void playKong();
    bool isMove() const override;
    std::optional<std::pair<int, int>> getSDIndex() const override;
    bool onScreen() const;
    void callBack() {}

    TeachDataPlayer* parObj;
    std::vector<TeachStep> inf;
    int stageId;
    int curStep = 1;

protected:
    void initBase();
    bool onTouchBegan(float x, float y) override;

private:
    const TeachStep* step() const;
};

class TeachChanzi : public TeachBase {
public:
    using TeachBase::TeachBase;

protected:
    void initUI() override { initBase(); }
};
