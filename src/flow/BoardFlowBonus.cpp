// The end-of-stage bonus game (bubbles or moles) and the board's exit step.

#include <algorithm>
#include <string>

#include "data/SaveSlot.h"
#include "flow/BoardFlow.h"
#include "flow/BonusNode.h"
#include "flow/FlowRules.h"
#include "frame/Constants.h"

namespace {

constexpr double kBonusTick = 0.38;
constexpr double kBubbleGameLength = 6;
constexpr double kMoleGameLength = 8;
// Longer than the bubble game, so bubbles from its first round are still live when bonusEndStep
// bursts them.
constexpr double kBubbleLife = 6.5;
constexpr double kBurstTime = 0.7;

}  // namespace

// The state is cleared before the credit, so a second tap on the same node wins nothing.
void BonusNode::clickPig() {
    if (!state_) return;
    state_ = false;
    flow_.creditTap(gem_, *this);
}

void BoardFlow::creditTap(bool gem, BonusNode& node) {
    stageAudio("paopaopo.mp3", 1);
    int won = 1;
    if (gem) {
        ++board.clickGems;
    } else {
        // The draw from 1 to 10 is mapped to the coins won. The amount is kept in `won` because
        // the tip shows it too.
        won = flow_rules::coinsForDraw(board.random->uniform(1, 10));
        board.clickMoney += won;
    }
    const std::string tip = "+" + std::to_string(won);
    // The callbacks below take copies of the id and cell, since the node may be gone when they
    // run.
    const int id = node.id();
    if (node.type() == static_cast<int>(BonusNode::Kind::Bubble)) {
        view.burstBubble(id, tip);
        startDelayed(kBurstTime, [this, id] { forgetBonusNode(id); });
    } else {
        const int cell = node.cell();
        // The cell lets go of the mole at once; bonusNodes still owns it until forgetBonusNode.
        // The fruit hidden under it reappears when the hit animation ends.
        if (CellArray::isCell(cell)) board.cb_cgArray[cell].cg_pig.reset();
        view.hitMole(id, tip, [this, id, cell] {
            if (CellArray::isCell(cell)) {
                board.cb_cgArray[cell].cg_pig.reset();
                board.cb_cgArray[cell].item.setCustomGoodsVisible(true);
            }
            forgetBonusNode(id);
        });
    }
}

void BoardFlow::stageAudio(const std::string& name, double volume) {
    if (board.callbackListener) board.callbackListener->playEffect(name, volume);
}

// A bubble is owned by both lists, so it must leave both before it is freed and the weak pointers
// to it expire.
void BoardFlow::forgetBonusNode(int id) {
    std::erase_if(bonusNodes, [id](const auto& n) { return n->id() == id; });
    if (board.paopaoAry)
        std::erase_if(*board.paopaoAry, [id](const auto& n) {
            auto* node = dynamic_cast<BonusNode*>(n.get());
            return node && node->id() == id;
        });
}

void BoardFlow::startBonusGame(bool bubbles) {
    // The bonus game needs the stage goals met; otherwise the settlement follows directly.
    if (!checkFinishMission()) {
        loadSettlementGotLayer();
        return;
    }
    bonusRunning_ = true;
    bonusCredited_ = false;
    // Must be set before the first outPaopao or randomEatAnimal below, which stop the game when
    // they find it false.
    board.touchPigAct = true;
    board.clickMoney = 0;
    board.clickGems = 0;
    if (bubbles)
        board.paopaoAry.emplace();
    else
        board.paopaoAry.reset();
    // The first round comes at once and the timer brings the later ones. The bubble game's 6
    // seconds leave room for 15 ticks of 0.38.
    if (bubbles)
        outPaopao();
    else
        randomEatAnimal();
    // A nonzero id means a tick is already running; a second one would double the pace, and its id
    // would be lost to stopBonusTick.
    if (!board._JiesuanSchedule)
        board._JiesuanSchedule = board.timers.schedule(kBonusTick, [this, bubbles] {
            if (bubbles)
                outPaopao();
            else
                randomEatAnimal();
        });
    startDelayed(bubbles ? kBubbleGameLength : kMoleGameLength, [this] { bonusEndStep(); });
    startDelayed(bubbles ? 2 : 3, [this] { stage.requestPushApplication(stage.getCurentStageId(), 4); });
}

void BoardFlow::startPaopaoClick() { startBonusGame(true); }
void BoardFlow::startDadishu() { startBonusGame(false); }

void BoardFlow::stopBonusTick() {
    if (board._JiesuanSchedule) board.timers.unschedule(board._JiesuanSchedule);
    board._JiesuanSchedule = 0;
}

// Both bonusEndStep and onPreExit call this. The first call pays and the flags turn a later one
// into nothing, so leaving after the game does not pay twice.
void BoardFlow::creditWinnings() {
    if (!bonusRunning_ || bonusCredited_) return;
    bonusCredited_ = true;
    bonusRunning_ = false;
    stage.addBeans(board.clickMoney);
    stage.addGolds(board.clickGems);
}

void BoardFlow::burstLiveBubbles() {
    // Empty in the mole game and once the bubbles have been burst, which makes a repeated call
    // harmless.
    if (!board.paopaoAry) return;
    for (auto& n : *board.paopaoAry) {
        auto* node = dynamic_cast<BonusNode*>(n.get());
        // Bubbles already tapped or timed out are skipped; a tapped one has its own burst running.
        if (!node || !node->state()) continue;
        node->setState(false);
        stageAudio("paopaopo.mp3", 1);
        view.burstBubble(node->id(), "");
        const int id = node->id();
        startDelayed(kBurstTime, [this, id] { forgetBonusNode(id); });
    }
    // bonusNodes keeps the bursting bubbles alive until their delayed forgetBonusNode calls.
    board.paopaoAry.reset();
}

// The tick stops first so that no new node appears. The winnings are credited before the
// settlement, and the live bubbles burst last, without winning anything.
void BoardFlow::bonusEndStep() {
    board.touchPigAct = false;
    stopBonusTick();
    holdUntilTheWinScreen();  // the winnings are part of the win
    creditWinnings();
    loadSettlementGotLayer();
    burstLiveBubbles();
}

void BoardFlow::outPaopao() {
    if (!board.touchPigAct) {
        stopBonusTick();
        burstLiveBubbles();
        return;
    }
    const int count = flow_rules::isTripleBubbleDraw(board.random->uniform(1, 100)) ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        const bool gem = flow_rules::isGemDraw(board.random->uniform(1, 100));
        const int id = ++bonusIds_;
        auto node = std::make_shared<BonusNode>(*this, BonusNode::Kind::Bubble, id, gem);
        stageAudio("showpaopaoms.mp3", 0.6);
        node->setBox(view.addBubble(id, gem));
        bonusNodes.push_back(node);
        if (!board.paopaoAry) board.paopaoAry.emplace();
        board.paopaoAry->push_back(node);
        // A weak pointer, so that the timer does not keep a tapped bubble alive. If the bubble has
        // been tapped or burst by then, its state is false and nothing happens.
        std::weak_ptr<BonusNode> weak = node;
        startDelayed(kBubbleLife, [this, weak, id] {
            if (auto n = weak.lock(); n && n->state()) {
                n->setState(false);
                forgetBonusNode(id);
            }
        });
    }
}

void BoardFlow::randomEatAnimal() {
    if (!board.touchPigAct) {
        stopBonusTick();
        return;
    }
    // Up to ten random cells are tried; if none fits, this tick brings no mole. That bounds the
    // search on a board with few plain fruits left.
    for (int draw = 0; draw < 10; ++draw) {
        const int cell = board.random->uniform(1, 64);
        auto& c = board.cb_cgArray[cell];
        const auto& piece = c.item;
        if (c.isMissing() || piece.pre_landtype != Constants::TERRAIN_NORMAL) continue;
        // A hidden piece is refused, which keeps a second mole off a cell whose fruit is already
        // covered.
        if (!piece.cg_Sprite || !piece.cg_Sprite->isVisible() || !isFruitCode(piece.cg_prevalue)) continue;
        c.item.setCustomGoodsVisible(false);
        pigAction(piece.cg_position.x, piece.cg_position.y, cell);
        return;
    }
}

void BoardFlow::pigAction(double x, double y, int cell) {
    const bool gem = flow_rules::isGemDraw(board.random->uniform(1, 100));
    const int id = ++bonusIds_;
    auto node = std::make_shared<BonusNode>(*this, BonusNode::Kind::Mole, id, gem, cell);
    bonusNodes.push_back(node);
    board.cb_cgArray[cell].cg_pig = node;
    // The view holds its callbacks for the length of the animation; once onPreExit has dropped the
    // node they find nothing to lock and return.
    std::weak_ptr<BonusNode> weak = node;
    view.addMole(
        id, cell, x, y, board.cb_cgArray[cell].item.cg_prevalue,
        [this, weak, cell] {
            auto n = weak.lock();
            if (!n) return;
            n->setState(false);
            // The cell may hold a newer mole by now, so it is cleared just when it still points at
            // this one.
            if (board.cb_cgArray[cell].cg_pig == n) board.cb_cgArray[cell].cg_pig.reset();
        },
        [this, weak, cell, id] {
            auto n = weak.lock();
            if (!n) return;
            if (board.cb_cgArray[cell].cg_pig == n) board.cb_cgArray[cell].cg_pig.reset();
            forgetBonusNode(id);
        });
}

void BoardFlow::onPreExit() {
    board.touchPigAct = false;
    stopBonusTick();
    // Opened before the winnings are credited and held to the end of this method, so it spans both
    // writes.
    SaveSlot::ActionUnit leaving;  // the winnings and the settlement together
    creditWinnings();
    if (!settled) {
        // The settlement reads this flag to settle data without its screen, so it is set for this
        // one call.
        leaving_ = true;
        loadSettlementGotLayer();
        leaving_ = false;
    }
    winAwaitingItsScreen_.reset();  // no win screen comes now
    // Marks the bubbles as done before releasing them, so a tap or timer still holding one has no
    // effect.
    if (board.paopaoAry)
        for (auto& n : *board.paopaoAry)
            if (auto* node = dynamic_cast<BonusNode*>(n.get())) node->setState(false);
    board.paopaoAry.reset();
    for (int i = 1; i <= 64; ++i) board.cb_cgArray[i].cg_pig.reset();
    bonusNodes.clear();
}
