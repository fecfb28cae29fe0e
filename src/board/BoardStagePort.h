#pragma once
// The calls the board makes into the play screen, the tutorial, the bridge
// and audio (the play screen implements it; tests record it).

#include <optional>
#include <string>
#include <utility>

// The current step of an active tutorial.
class BoardTeachStep {
public:
    virtual ~BoardTeachStep() = default;
    // The step's two cells (they may be equal); none for a step without cells.
    virtual std::optional<std::pair<int, int>> getSDIndex() const = 0;
    virtual bool isMove() const = 0;
    virtual void addCurTeachStep() = 0;
};

class BoardStagePort {
public:
    virtual ~BoardStagePort() = default;
    virtual void updateCurrFocusIndex(int index) = 0;
    virtual void SetPropsController(bool enabled) = 0;
    // The active tutorial of the stage, or null (getNewPlayerByStageId).
    virtual BoardTeachStep* getNewPlayerByStageId(int stageId) = 0;
    // Advances the active tutorial, when there is one.
    virtual void addCurTeachStep() = 0;
    virtual void requestStatistics(int kind, int a, int b) = 0;
    virtual void playEffect(const std::string& name, double volume) = 0;
};
