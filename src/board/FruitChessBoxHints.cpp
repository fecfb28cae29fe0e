// Idle hints and the thief.
#include <algorithm>

#include "board/CellIndex.h"
#include "board/FruitChessBox.h"

// Codes 1 to 6 are the clean kinds and 7 to 12 the same kinds dirty, so 8 gives "orange" plus
// "zang". UpdateRandomPreTipsFruit skips a piece whose name is empty.
std::string FruitChessBox::hintTimelineName(int code) {
    static const char* const clean[] = {"apple", "orange", "grape", "strawberry", "lemon", "blueberry"};
    if (isCleanFruitCode(code)) return clean[code - 1];
    if (isDirtyFruitCode(code)) return std::string(clean[code - 7]) + "zang";
    switch (code) {
        case Constants::chickenEgg: return "chong";
        case Constants::chickenBrokenEgg: return "jian";
        case Constants::dinosaurGrassEgg: return "chongg";
        case Constants::dinosaurEgg: return "jianshui";
        case Constants::dinosaurBrokenEgg: return "jiang";
        default: return {};
    }
}

void FruitChessBox::SetEveryRoundFinish(bool value) {
    // While this is false both ticks below do nothing and hints already queued are dropped when
    // their delay ends.
    cb_turnOnceRound = value;
    if (value) {
        cb_turnOnceGainCount = 0;
        runPendingDeadCheckSoon();
    }
}

void FruitChessBox::onHintTick() {
    if (isNormalMode() && cb_turnOnceRound) UpdateRandomPreTipsFruit();
}

void FruitChessBox::UpdateRandomPreTipsFruit() {
    const int n = static_cast<int>(cb_PreTipsList.size());
    if (n == 0) return;
    cb_PreTipsTag.clear();
    // The chosen group is kept from tick to tick, so the same hint repeats until PreTipsRandom is
    // reset or lies past the end of the list.
    if (PreTipsRandom == -1 || PreTipsRandom > n) PreTipsRandom = static_cast<int>(hintDraws.nextInt(1, n));
    const MoveGroup& group = cb_PreTipsList[static_cast<std::size_t>(PreTipsRandom - 1)];
    int tag = kHintBaseTag;
    for (int index : group) {
        if (!CellArray::isCell(index) || cb_cgArray[index].isMissing()) continue;
        const CustomGoodsSprite& piece = cb_cgArray[index].item;
        const int code = piece.cg_value;
        if (hintTimelineName(code).empty()) continue;
        // Tags add up along the group: cells 3, 4 and 5 get 5203, 5207 and 5212. Indexes are at
        // least 1, so no two pieces of one hint share a tag.
        tag += index;
        cb_PreTipsTag.push_back({index, code, tag});
        DelayPreTipsArgs args;
        args.type = isCleanFruitCode(code) ? 0 : isDirtyFruitCode(code) ? 1 : code < Constants::dinosaurGrassEgg ? 2 : 3;
        args.index = index;
        args.value = code;
        args.posx = piece.cg_position.x;
        args.posy = piece.cg_position.y;
        args.baseTag = tag;
        // The start is staggered by cell, from 0 s for cell 1 to 0.63 s for cell 64. args is
        // captured by value, as the loop's own copy is gone by then.
        timers.performWithDelay(0.01 * (index - 1), [this, args] { delayPreTips(args); });
    }
}

void FruitChessBox::delayPreTips(const DelayPreTipsArgs& args) {
    // A move may have begun during the delay.
    if (!cb_turnOnceRound) return;
    CustomGoodsSprite& piece = cb_cgArray[args.index].item;
    // The piece may have changed since the tick (a steal): no hint for it.
    if (piece.cg_value != args.value || piece.cg_move_status == CLEAR_STATUS) return;
    // The animation stands in for the piece; CleanPreTipsFruit shows the piece again.
    piece.setCustomGoodsVisible(false);
    if (chessBoxAnimObj)
        chessBoxAnimObj->GoodsSpriteTipsAnim(args.index, args.value, args.posx, args.posy,
                                             hintTimelineName(args.value), args.baseTag);
}

void FruitChessBox::CleanPreTipsFruit() {
    if (chessBoxAnimObj) chessBoxAnimObj->CleanPreTipsFruit(cb_PreTipsTag);
    for (const PreTipsEntry& entry : cb_PreTipsTag) cb_cgArray[entry.index].item.setCustomGoodsVisible(true);
    cb_PreTipsTag.clear();
}

void FruitChessBox::onStealTick() {
    // rabbitIsFlee is false while a thief sits on the board, so the timer brings in one at a time.
    if (rabbitIsFlee && cb_turnOnceRound && isNormalMode()) rabbitStealStart();
}

// A given cell is only checked for being on the board, and its piece is taken whatever it is.
// Without one, a clean radish is drawn at random; if none qualifies, no draw is made and nothing
// changes.
void FruitChessBox::rabbitStealStart(std::optional<int> cell) {
    int target = 0;
    if (cell) {
        target = *cell;
        if (!CellArray::isCell(target)) return;
    } else {
        std::vector<int> candidates;
        for (int index : cb_orangeIndexList) {
            if (index == cb_currentSelectitemIndex || !CellArray::isCell(index)) continue;
            const ChessCell& c = cb_cgArray[index];
            // The list is only rebuilt at a move's end: take a cell only if
            // it still holds a clean radish that can be taken.
            if (c.isMissing() || c.isIced() || c.item.cg_value != Constants::radish ||
                c.item.cg_move_status != WAIT_STATUS)
                continue;
            candidates.push_back(index);
        }
        if (candidates.empty()) return;
        target = candidates[static_cast<std::size_t>(randomInt(1, static_cast<int>(candidates.size())) - 1)];
    }
    cb_pigIndex = target;
    rabbitIsFlee = false;
    CustomGoodsSprite& piece = cb_cgArray[target].item;
    piece.setCustomGoodsVisible(false);
    // The match finder reads this code as empty, so no line can run through the thief's cell.
    piece.setValue(Constants::colorfulFruit);
    piece.setGoodsMoveStatus(UNABLE_MOVE_STATUS);
    if (chessBoxAnimObj) chessBoxAnimObj->AddPigAnimInChess(piece.cg_position.x, piece.cg_position.y);
    if (PreTipsRandom != -1 && PreTipsRandom <= static_cast<int>(cb_PreTipsList.size())) {
        const MoveGroup& group = cb_PreTipsList[static_cast<std::size_t>(PreTipsRandom - 1)];
        // The hinted move needs the stolen piece, so the next tick must pick another group.
        if (std::find(group.begin(), group.end(), target) != group.end()) PreTipsRandom = -1;
    }
    // The stolen cell may have been the last move.
    const auto groupsBefore = cb_PreTipsList;
    CheckChessStatus();
    // PreTipsRandom is a position, so in a changed list the same number could point at a different
    // group.
    if (cb_PreTipsList != groupsBefore) PreTipsRandom = -1;
}

void FruitChessBox::hitStunPig() {
    const int c = cb_pigIndex;
    // Must run while cb_removelistIndex still holds the cells being cleared; a single one next to
    // the thief is enough to stun it.
    if (!CellArray::isCell(c) || rabbitIsFlee) return;
    bool hit = false;
    CellIndex::forEachNeighbour4(c, [&](int n) {
        hit = hit || std::find(cb_removelistIndex.begin(), cb_removelistIndex.end(), n) != cb_removelistIndex.end();
    });
    if (!hit) return;
    cb_isCanFleeStunPig = false;
    if (chessBoxAnimObj) chessBoxAnimObj->PigHitedStun();
}

void FruitChessBox::endPigStun() {
    // The presentation is told only when a thief is present and stunned, but the flag is reset in
    // either case.
    if (!rabbitIsFlee && !cb_isCanFleeStunPig && chessBoxAnimObj) chessBoxAnimObj->PigStunEnds();
    cb_isCanFleeStunPig = true;
}
