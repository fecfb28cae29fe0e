#pragma once
// What the turn flow asks of the board's presentation beyond the board's own
// BoardViewPort (landing copies, move actions, pails and ice overlays): the
// effect time line, badges, flights, flower overlays, effect nodes. The
// presentation implements it; tests record the calls.

#include <functional>
#include <string>

#include "board/BoardViewPort.h"
#include "engine/geometry.h"
#include "flow/EffectTimeLine.h"

class FlowViewPort {
public:
    virtual ~FlowViewPort() = default;

    // Effect time line of a pass: plays its steps, then calls onEnd once.
    // An empty time line calls onEnd at once. The line is the view's to keep:
    // its entries' calls move into the effects instead of being copied.
    virtual void playTimeLine(EffectTimeLine timeLine, std::function<void()> onEnd) = 0;

    // Count badge of the piece in `cell`: "+" and count - 1, none at 1.
    virtual void drawCountBadge(int cell, int count) = 0;
    // A dirty-look copy of a piece the pass turned dirty; onEnd when it ends.
    virtual void playDirtyLook(int cell, int cleanCode, double x, double y, std::function<void()> onEnd) = 0;

    // Animation layer.
    virtual void SetEliminateWay(int way) = 0;
    virtual void clearTabFruitList() = 0;
    virtual void AddGainFruitSp(int code, double x, double y, int count, bool sound) = 0;
    virtual void AddEggAnimal(int code, double x, double y) = 0;
    // Flies the queued pieces, then calls onDone (the board's playAllDropAnim)
    // after the flight wait.
    virtual void GainFruitAnimation(std::function<void()> onDone) = 0;
    virtual void updateIceLander(int cell, bool broken) = 0;
    virtual void AddFlowerSp(int cell, int prevStatus, int currStatus, double x, double y) = 0;
    virtual void IceLanderAnimation() = 0;
    virtual void FlowerAnimation() = 0;
    virtual void PailAnimation() = 0;
    virtual void subBossBloodAnim() = 0;
    virtual void PigFleeAnimInChess() = 0;
    virtual void SetFontEffect(const std::string& name, double x, double y) = 0;

    // The bomb's bursts and sound.
    virtual void NineBoom(int cell, double x, double y) = 0;
    // Hero boost: one flyer from (sx, sy) to the target cell; onArrive when it lands.
    virtual void HeroFly(double sx, double sy, int cell, double heading, std::function<void()> onArrive) = 0;
    // "+1" burst on a boosted cell; onDone after its squash.
    virtual void HeroModeBoom(int cell, std::function<void()> onDone) = 0;
    // Bonus game. A bubble rises, bobs and leaves on its own; `box` reports
    // where it can be tapped (screen coordinates).
    virtual std::function<engine::Rect()> addBubble(int id, bool gem) = 0;
    // The bubble bursts: tapped (the tip shows `won`, e.g. "+3") or at the
    // game's end (`won` empty, no reward).
    virtual void burstBubble(int id, const std::string& won) = 0;
    // A mole on `cell` plays "pigeat"; onEatEnd at its end, then "pigrun"
    // and onRunEnd at that end.
    virtual void addMole(int id, int cell, double x, double y, int pieceCode, std::function<void()> onEatEnd,
                         std::function<void()> onRunEnd) = 0;
    // The hammer hits the mole, its tip shows `won`; onStunEnd when "pigyun" ends.
    virtual void hitMole(int id, const std::string& won, std::function<void()> onStunEnd) = 0;

    // Width of the window, in board-layer units.
    virtual double windowWidth() = 0;

    // Water jets of full pails still in the air; a match check waits for them.
    virtual int jetsInFlight() { return 0; }
};
