#pragma once
// The board's presentation as the play screen uses it until the board
// presentation's own animation layer is wired in: engine sprites that mirror
// the board's piece records every frame, the pieces' move actions, the
// flights of collected pieces to the goal icons or the boar, and short
// stand-ins for the effects, each ending on the board's timer group.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BoardViewPort.h"
#include "board/GoodsSprite.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "flow/FlowViewPort.h"
#include "stage/StagePresentation.h"

class FruitChessBox;
class ChessBoxStagePort;

class StageBoardView : public StagePresentation, public FlowViewPort, public BoardViewPort {
public:
    StageBoardView();
    ~StageBoardView() override;

    // The animation layer (flights and effects), in board coordinates.
    engine::Node* createLayer() override;
    // The board's own layer: cell tiles and the piece sprites.
    engine::Node* boardLayer() override { return board_.get(); }
    void initData(const std::vector<StageTargetPos>& positions, const std::string& gameMode) override;
    void setCallBackListener(FruitChessBox* board, BoardFlow*) override { box_ = board; }
    void setStageProperty(ChessBoxStagePort* stage) override { stage_ = stage; }
    // Goal positions into the animation layer's space.
    void setTargetItemPos() override;
    void setChessAnimModeStatus(const std::string&) override {}
    void stopAllTimers() override {}
    FlowViewPort& flowView() override { return *this; }
    BoardViewPort& boardView() override { return *this; }
    // Mirrors the piece records now (also runs every frame).
    void syncSprites();
    const std::vector<StageTargetPos>& targetItemPos() const { return positions_; }

    // ---- BoardViewPort ----
    void runGoodsMoveAction(int tag, const GoodsMoveAction& action, std::function<void()> onEnd) override;
    void SetFruitFocusTipsAnim(double x, double y, const std::string& timeline) override;
    void RemoveFruitFocusTipsAnim() override;
    void FruitAnimationForSelf(int cell, int code, double x, double y, const std::string& timeline,
                               const landerChange& change, bool isLastDrop, std::function<void()> onEnd) override;
    void GoodsSpriteTipsAnim(int cell, int code, double x, double y, const std::string& name, int tag) override;
    void CleanPreTipsFruit(const std::vector<PreTipsEntry>& entries) override;
    void AddPigAnimInChess(double x, double y) override;
    void PigHitedStun() override {}
    void PigFleeAnimInChess() override;
    void refreshChessAnim(double x, double y) override;
    void AddIceLander(int cell, double x, double y, bool update) override;
    void AddPailSp(int, int, int, double, double) override {}

    // ---- FlowViewPort ----
    void playTimeLine(const EffectTimeLine& timeLine, std::function<void()> onEnd) override;
    void drawCountBadge(int, int) override {}
    void playDirtyLook(int cell, int cleanCode, double x, double y, std::function<void()> onEnd) override;
    void SetEliminateWay(int) override {}
    void clearTabFruitList() override { gains_.clear(); }
    void AddGainFruitSp(int code, double x, double y, int count, bool sound) override;
    void AddEggAnimal(int code, double x, double y) override;
    void GainFruitAnimation(std::function<void()> onDone) override;
    void updateIceLander(int cell, bool broken) override;
    void AddFlowerSp(int, int, int, double, double) override {}
    void IceLanderAnimation() override {}
    void FlowerAnimation() override {}
    void PailAnimation() override {}
    void subBossBloodAnim() override;
    void SetFontEffect(const std::string& name, double x, double y) override;
    void NineBoom(int cell, double x, double y) override;
    void HeroFly(double sx, double sy, int cell, double heading, std::function<void()> onArrive) override;
    void HeroModeBoom(int cell, std::function<void()> onDone) override;
    std::function<engine::Rect()> addBubble(int, bool) override {
        return [] { return engine::Rect(); };
    }
    void burstBubble(int, const std::string&) override {}
    void addMole(int id, int cell, double x, double y, int pieceCode, std::function<void()> onEatEnd,
                 std::function<void()> onRunEnd) override;
    void hitMole(int, const std::string&, std::function<void()> onStunEnd) override;
    double windowWidth() override { return 640; }

    // The damage of the turn so far (boss stages).
    int turnDamage() const { return damage_; }

private:
    struct Gain {
        int code = 0;
        engine::Point from;
        int count = 1;
    };
    void later(double seconds, std::function<void()> fn);
    void puff(const std::string& frame, engine::Point at, float scale, float seconds);
    const StageTargetPos* targetFor(int code) const;
    void arrive(int type, int count);
    void layTiles();

    engine::RefPtr<engine::Node> anim_;
    engine::RefPtr<engine::Node> board_;
    engine::RefPtr<engine::Sprite> focus_;
    engine::RefPtr<engine::Sprite> thief_;
    std::map<const GoodsSprite*, engine::RefPtr<engine::Sprite>> sprites_;
    std::set<const GoodsSprite*> moving_;
    std::map<int, engine::RefPtr<engine::Sprite>> ice_;
    std::vector<StageTargetPos> positions_;
    std::vector<Gain> gains_;
    std::string gameMode_;
    FruitChessBox* box_ = nullptr;
    ChessBoxStagePort* stage_ = nullptr;
    bool tilesLaid_ = false;
    int damage_ = 0;
};
