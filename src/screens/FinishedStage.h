#pragma once
// The finished stage under a result screen or an offer, reached weakly: the
// screen may outlive it (the gem shop keeps an offer alive).

#include <memory>

class TestStage;
class BoardFlow;

class FinishedStage {
public:
    FinishedStage() = default;
    explicit FinishedStage(std::weak_ptr<TestStage> stage) : stage_(std::move(stage)) {}

    BoardFlow* flow() const;
    int stageId() const;
    // Continues bought on this stage so far.
    int getRevivalCount() const;
    // The paid continue: five more moves, input open again.
    void revivalGameStage();
    // Stops the board's hint and thief timers before the screen is left.
    void ExitChessBoxUnRegister();

private:
    std::weak_ptr<TestStage> stage_;
};
