#pragma once
// The piece record. A stage makes 64 of them once; a swap or a shuffle moves
// them between cells, the refill re-initialises them in place.

#include <memory>
#include <vector>

#include "board/GoodsSprite.h"
#include "engine/geometry.h"
#include "frame/Constants.h"

class FlowRandom;

// Move statuses.
inline constexpr int WAIT_STATUS = 0;
inline constexpr int CLEAR_STATUS = 1;
inline constexpr int FREEZE_STATUS = 2;
inline constexpr int UNABLE_MOVE_STATUS = 3;
inline constexpr int WAIT_MERGER = 4;

// Self-animation statuses of flowers and pails.
inline constexpr int BUD_STATUS = 7011;
inline constexpr int SEMI_BUD_STATUS = 7012;
inline constexpr int BLOOM_STATUS = 7013;
inline constexpr int EMPTY_STATUS = 7100;
inline constexpr int MIDDLEWATER_STATUS = 7101;
inline constexpr int HIGHWATER_STATUS = 7102;
inline constexpr int DEFAULT_FRUIT_ANIM_STATUS = 1234;

struct GoodsAnimStatus {
    int pre_status = 0;
    int curr_status = 0;
};

struct MovePathPoint {
    double x = 0, y = 0;
    bool isInflection = false;
};

// The copy classes that play a kind's timelines (the presentation makes them).
enum class FruitCopyKind { FriuteApple, FriuteOrange, FriuteGrape, FriuteStrawberry, FriuteLemon, FriuteBlueberry, IceBang };

class CustomGoodsSprite {
public:
    int cg_value = 0;
    int cg_prevalue = 0;
    int cg_move_status = WAIT_STATUS;
    GoodsAnimStatus cg_anim_status;
    int cg_count = 1;
    engine::Point cg_position;
    std::vector<MovePathPoint> cg_movePath;
    int pre_landtype = -1;
    // Shared with the deep copies the dead-board check and the shuffle make.
    // None for a missing cell's piece.
    std::shared_ptr<GoodsSprite> cg_Sprite;

    // A value of 0 draws a kind 1..6 from `random` (required then).
    void initData(int value, double x, double y, int status, int landtype, FlowRandom* random = nullptr);

    void setValue(int v);
    int getValue() const { return cg_value; }
    void setOnlyValue(int v);
    int getPreValue() const { return cg_prevalue; }
    void setFruitUI(int v);
    void setColorfulValue(int v);
    void setCustomGoodsVisible(bool visible);
    engine::Point getPosition() const { return cg_position; }
    void setGoodsCount(int n) { cg_count = n; }
    int getGoodsCount() const { return cg_count; }
    void addMovePath(const MovePathPoint& point) { cg_movePath.push_back(point); }
    void addMovePath(engine::Point p) { cg_movePath.push_back({p.x, p.y, false}); }
    const std::vector<MovePathPoint>& getMovePath() const { return cg_movePath; }
    void cleanMovePath();
    void setGoodsMoveStatus(int s);
    int getGoodsMoveStatus() const { return cg_move_status; }
    void setGoodsAnimStatus(int s);
    int getGoodsAnimStatus() const { return cg_anim_status.curr_status; }
    int getGoodsAnimPreStatus() const { return cg_anim_status.pre_status; }
    void setPreCustomForLand(int g) { pre_landtype = g; }
    int getPreCustomForLand() const { return pre_landtype; }

    // Which copy plays the timelines of `value` (a dirty kind gives its clean kind).
    static FruitCopyKind getFiutByValue(int value);
};

// Code helpers shared by the board and the flow.
inline bool isFruitCode(int code) { return code >= 1 && code <= 12; }
inline bool isCleanFruitCode(int code) { return code >= 1 && code <= 6; }
inline bool isDirtyFruitCode(int code) { return code >= 7 && code <= 12; }
// Kind 1..6 of a fruit code (code mod 6, 0 read as 6).
inline int fruitKind(int code) { int k = code % 6; return k == 0 ? 6 : k; }
inline bool isChickenLineCode(int code) { return code >= Constants::chickenEgg && code <= Constants::chicken; }
inline bool isDinosaurLineCode(int code) { return code >= Constants::dinosaurGrassEgg && code <= Constants::dinosaur; }
inline bool isEggLineCode(int code) { return isChickenLineCode(code) || isDinosaurLineCode(code); }
