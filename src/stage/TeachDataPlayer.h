#pragma once
// The tutorial registry as the play screen asks it. The tutorials
// themselves come later; until then no stage has one pending.

class BoardTeachStep;

class TeachDataPlayer {
public:
    static TeachDataPlayer& instance();
    // The stage's pending tutorial, or null.
    BoardTeachStep* getNewPlayerByStageId(int /*stageId*/) { return nullptr; }
    // True while a tutorial runs.
    bool IsTeachModelFinish() const { return teachMode_; }
    void playKong() {}
    void addCurTeachStep() {}

private:
    bool teachMode_ = false;
};
