#pragma once
// The tutorial registry: which tutorials are finished (saved as
// "TeachData"), the pending one's overlay, and the tutorial flag the stage
// statistics report. One for the whole run.

#include <map>
#include <memory>
#include <optional>
#include <utility>

class TeachBase;

class TeachDataPlayer {
public:
    static TeachDataPlayer& instance();
    // Forgets everything held (tests; a new save folder).
    static void resetInstance();

    // Reads "TeachData" (at start-up).
    void init();
    // The stage's pending tutorial (made at the first ask), or null. An
    // overlay held for another stage is dropped first.
    TeachBase* getNewPlayerByStageId(int stageId);
    // The overlay held for the stage, for the play screen to show.
    std::shared_ptr<TeachBase> heldOverlay(int stageId) const;
    // True while a tutorial stage is under way (despite the name).
    bool IsTeachModelFinish() const { return isTeachModel; }
    void TeachModelComplete() { isTeachModel = false; }
    // Records `curId` as finished and drops its overlay.
    void endCurStage();
    // A new play screen starts: it gets an overlay of its own, never one an
    // earlier screen of the same stage still holds.
    void playScreenStarts();
    // A play screen is gone: the unfinished overlay it was given goes too.
    void stageLeft(const TeachBase* overlay);
    void addCurTeachStep();
    void playKong();
    bool isMove() const;
    std::optional<std::pair<int, int>> getSDIndex() const;

    bool isFinished(int stageId) const { return teachData.count(stageId) != 0; }
    const std::map<int, int>& finished() const { return teachData; }

private:
    void saveChange();

    std::map<int, int> teachData;
    bool changeFlag = false;
    bool isTeachModel = false;
    int curId = 0;
    std::shared_ptr<TeachBase> teachObj;
};
