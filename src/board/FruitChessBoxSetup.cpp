// Set-up of a board from a level record and the initial fill.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "board/CellIndex.h"
#include "board/FruitChessBox.h"
#include "board/SpawnDraw.h"

namespace {

// Zero matches nothing, so a cell without a piece does not extend a line. The dirty code of a
// fruit lies 6 above its clean code, so the remainder by 6 joins the two looks: if both are fruit
// codes, 2 and 8 leave 2 and count as one kind. Other codes match when they are equal.
bool sameKind(int a, int b) {
    if (a == b) return a != 0;
    return isFruitCode(a) && isFruitCode(b) && a % 6 == b % 6;
}

bool isPieceCodeForCount(int code) { return isFruitCode(code) || isEggLineCode(code); }

bool isFixedEggCode(int code) {
    return code == Constants::chickenEgg || code == Constants::chickenBrokenEgg || code == Constants::dinosaurGrassEgg ||
           code == Constants::dinosaurEgg || code == Constants::dinosaurBrokenEgg;
}

// Keeps the order of insertion and drops repeats. A cell whose list names lawn twice would
// otherwise be handled twice after the fill and get the +2 twice.
void addOnce(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// Opening effect for dirty fruit that stands on lawn without ice. The piece is hidden while the
// animation shows the cleaning; its code and count change in the end callback, so until then the
// board still holds the dirty code. Without a view port nothing changes.
void FruitChessBox::InitCleanDirtyFruit() {
    if (!chessBoxAnimObj) return;
    for (int i = 1; i <= 64; ++i) {
        auto& cell = cb_cgArray[i];
        auto& piece = cell.item;
        if (cell.ground() != Constants::TERRAIN_LAWN || cell.landtype[2] == Constants::TERRAIN_ICE) continue;
        if (!isDirtyFruitCode(piece.cg_value)) continue;
        piece.setCustomGoodsVisible(false);
        landerChange change;
        change.isNeedAddTwo = true;
        change.islandchange = true;
        change.changeMode = 0;
        change.isRerfreshChess = false;
        // The look ends after the opening: find the piece by its sprite, and
        // draw the +2 on it as every other count change does.
        auto onEnd = guard([this, sprite = piece.cg_Sprite] {
            // A result of 0 means that the sprite is no longer on the board. The dirty test is
            // repeated because the code may have changed meanwhile: 8 becomes 2 here, and a second
            // subtraction would leave a negative code.
            const int at = cb_cgArray.cellWithSprite(sprite);
            if (!at || !isDirtyFruitCode(cb_cgArray[at].item.cg_value)) return;
            CustomGoodsSprite& p = cb_cgArray[at].item;
            p.setValue(p.cg_value - 6);
            p.setCustomGoodsVisible(true);
            p.setGoodsCount(p.cg_count + 2);
            redrawCountBadge(at, p.getGoodsCount());
        });
        chessBoxAnimObj->FruitAnimationForSelf(i, piece.cg_value, piece.cg_position.x, piece.cg_position.y, "clear",
                                               change, false, std::move(onEnd));
    }
}

// Callers count on both bounds being possible results: the shuffle draws up to cell 64, and the
// bomb pick subtracts 1 from a draw that starts at 1.
int FruitChessBox::randomInt(int lo, int hi) {
    if (!random) throw std::logic_error("board without a random source");
    return random->uniform(lo, hi);
}

// Must run before initUI, which reads the level, the listener and the clock stored here. The
// weight check stands first, so an exception from it leaves the previous board state untouched.
void FruitChessBox::initData(const BoardInitArgs& args) {
    requireSpawnableWeights(args.stageInfo.level.spawnableItems);
    stopAllTimers();
    stageInfoData = args.stageInfo;
    stageId = args.stageId;
    callbackListener = args.callbackListener;
    stealType = args.stealType.value_or("");
    timers.setClock(args.clock);
    random = args.random;
    // Hints have their own seed and draw object, so showing one does not use up draws of the
    // source that drives the fill and the shuffle.
    hintDraws.setSeed(args.hintSeed, kHintStream);
    flowPort = args.flow;

    cb_cgArray = CellArray{};
    cb_avaiableRmList.clear();
    cb_orangeIndexList.clear();
    cb_lock = false;
    cb_chessboxStatus = std::string(Constants::ChessNormalMode);
    cb_turnOnceRound = true;
    cb_currentSelectitemIndex = -1;
    destItemIndex = -1;
    cb_preCurrentSelectitemIndex = -1;
    step = 1;
    animAccount = 0;
    flagFirstClear = false;
    tmpArray = {};
    // True means that a move exists, as CheckIsDied stores its search result here. A new board
    // counts as playable until the first check.
    cb_isChessboxDied = true;
    cb_PreTipsList.clear();
    PreTipsRandom = -1;
    cb_PreTipsTag.clear();
    cb_pigIndex = 0;
    rabbitIsFlee = true;
    cb_isCanFleeStunPig = true;
    cb_remainNumberOfTurns = args.NumberOfTurns;
    cb_revivalCount = 0;
    cb_turnOnceGainCount = 0;
    cb_IsUsedBomb = args.IsUsedBomb;
    cb_isCleanFruitProps = false;
    cb_isEnterHeroMode = false;
    cb_isFlagTipsEnterHero = false;
    for (auto* list : {&cb_removelistIndex, &cb_remainPreRemoveListIndex, &cb_soundIndexList,
                       &cb_dropDirectBorrowlistIndex, &cb_dropSideByBorrowListIndex, &cb_dropexitlistIndex,
                       &cb_dropdescendtogether, &cb_moveSortTag, &cb_cornerEggList})
        list->clear();
    cb_currSourceDropIndex = -1;
    cb_moveTag.clear();
    cb_cb_moveTag.clear();
    cb_destinationWater.clear();
    HorizontalLinkCount = VerticalLinkCount = LHorizontalLinkCount = RHorizontalLinkCount = TVerticalLinkCount =
        BVerticalLinkCount = 0;
    touchPigAct = false;
    paopaoAry.reset();
    refreshMaxTime = 0;
    cb_deadCheckPending = false;
    trackedTouch_.reset();

    const StageLevel& level = stageInfoData.level;
    tmpTargetList.clear();
    cb_HadGetItemTargets.clear();
    // A target with amount 0 stays out of the goal list, and so earns no lawn bonus, but still
    // gets a counter that starts at 0.
    for (const auto& target : level.itemTargets) {
        if (target.amount != 0) tmpTargetList.push_back(target.type);
        cb_HadGetItemTargets[target.type] = {0, target.type};
    }

    maxWeight = 0;
    cb_areaLevel.clear();
    cb_HadSpawnableItem.clear();
    // Builds running totals for the weighted draw: weights 3, 5 and 2 give 3, 8 and 10, with
    // maxWeight 10. cb_HadSpawnableItem gets its entries in the same order, and initRandomFruit
    // relies on that when it reads both lists with one index.
    for (const auto& item : level.spawnableItems) {
        maxWeight += item.weight;
        cb_areaLevel.push_back(maxWeight);
        cb_HadSpawnableItem.push_back({item.type, 0});
    }

    // Pieces placed by the level count as already spawned. One piece per cell is counted, the
    // first that fits, and of several entries with the same type the first takes the count.
    for (const CellCodes& codes : level.boardState) {
        auto piece = std::find_if(codes.begin(), codes.end(), isPieceCodeForCount);
        if (piece == codes.end()) continue;
        for (auto& spawned : cb_HadSpawnableItem) {
            if (spawned.type == *piece) {
                ++spawned.amount;
                break;
            }
        }
    }
}

void FruitChessBox::initUI(engine::Size /*screenSize*/, BoardViewPort* animObj, engine::Size cellSize) {
    chessBoxAnimObj = animObj;
    cb_layer.clear();
    cb_maxwidnum = Constants::MAXWIDNUM;
    cb_maxheinum = Constants::MAXHEINUM;
    // The lock covers the fill and the start of the timers and is lifted as the last step. The
    // view port and the empty layer must be in place before the fill, which adds ice, pails and
    // sprites to them.
    cb_lock = true;
    cb_GridSize = cellSize;
    cb_layer.contentSize = {cellSize.width * 8, cellSize.height * 8};

    addNewCustomGoods(stageInfoData.level.boardState);

    if (callbackListener) callbackListener->requestStatistics(1, stageId, 0);

    schedulerHandlePreTips = timers.schedule(kHintPeriod, [this] { onHintTick(); });
    if (stealType == Constants::RabbitStealMode)
        schedulerHandleRabbitSteal = timers.schedule(kStealPeriod, [this] { onStealTick(); });
    lockScreen(false);
}

// Works in stages. The loop over the cells sets ground and pieces and puts a provisional draw
// where the level leaves the choice open; initRandomFruit then redraws those cells so that they
// form no lines where it can; the lawn, dirt, tutorial and bomb changes come last because they
// depend on the final pieces.
void FruitChessBox::addNewCustomGoods(const std::array<CellCodes, 64>& boardState) {
    std::vector<int> randomList, lawnList, dirtList;
    auto provisional = [&](CustomGoodsSprite& piece, int& status, double x, double y) {
        const int value = FruitProbabilityValueForPatch().first;
        if (isEggLineCode(value) && status != FREEZE_STATUS) status = WAIT_MERGER;
        piece.initData(value, x, y, status, -1, random);
    };

    for (int i = 1; i <= 64; ++i) {
        // Board cells count from 1 and the record from 0, so cell 1 reads element 0 and cell 64
        // element 63.
        const CellCodes& codes = boardState[static_cast<std::size_t>(i - 1)];
        ChessCell& cell = cb_cgArray[i];
        cell = ChessCell{};
        CustomGoodsSprite& piece = cell.item;
        const engine::Point at = getXYWithIndex(i);
        const double x = at.x, y = at.y;
        // A missing cell never gets a piece, whatever else its list names.
        const bool missing = std::find(codes.begin(), codes.end(), Constants::TERRAIN_BLOCK) != codes.end();
        constexpr int kMissingMark = -1;
        int status = missing ? kMissingMark : WAIT_STATUS;
        bool hasValue = false;

        for (int code : codes) {
            // On a missing cell nothing but the entry mark counts.
            if (missing && code != Constants::TERRAIN_EXIT && code != Constants::TERRAIN_BLOCK) continue;
            // Entry mark, ice and ground have separate slots in landtype, so ice can lie over lawn
            // or dirt without replacing it.
            switch (code) {
                case Constants::TERRAIN_EXIT: cell.landtype[1] = code; break;
                case Constants::TERRAIN_BLOCK: cell.landtype[3] = code; break;
                case Constants::TERRAIN_ICE:
                    cell.landtype[2] = code;
                    // Pails and flowers stay immovable under ice, whichever code the list names
                    // first.
                    if (status != UNABLE_MOVE_STATUS) status = FREEZE_STATUS;
                    if (chessBoxAnimObj) chessBoxAnimObj->AddIceLander(i, x, y, false);
                    break;
                case Constants::TERRAIN_LAWN: cell.landtype[3] = code; addOnce(lawnList, i); break;
                case Constants::TERRAIN_DIRT:
                    cell.landtype[3] = code;
                    cb_isCleanFruitProps = true;
                    addOnce(dirtList, i);
                    break;
                default: break;
            }
            // A cell holds one piece: the first its list names.
            const bool pieceCode = code == Constants::GOODSTYPE_PAIL || code == Constants::GOODSTYPE_FLOWERS ||
                                   isFixedEggCode(code) || code == Constants::GOODSTYPE_RADOM || isFruitCode(code);
            // The switch above has already taken the ground codes, so this skip drops surplus
            // pieces and nothing else.
            if (pieceCode && hasValue) continue;
            if (code == Constants::GOODSTYPE_PAIL) {
                status = UNABLE_MOVE_STATUS;
                piece.initData(code, x, y, status, -1, random);
                piece.setCustomGoodsVisible(false);
                if (chessBoxAnimObj)
                    chessBoxAnimObj->AddPailSp(i, piece.getGoodsAnimPreStatus(), piece.getGoodsAnimStatus(), x, y);
                hasValue = true;
            } else if (code == Constants::GOODSTYPE_FLOWERS) {
                status = UNABLE_MOVE_STATUS;
                piece.initData(code, x, y, status, -1, random);
                hasValue = true;
            } else if (isFixedEggCode(code)) {
                if (status != FREEZE_STATUS) status = WAIT_MERGER;
                piece.initData(code, x, y, status, -1, random);
                hasValue = true;
            } else if (code == Constants::GOODSTYPE_RADOM) {
                addOnce(randomList, i);
                provisional(piece, status, x, y);
                hasValue = true;
            } else if (isFruitCode(code)) {
                if (isDirtyFruitCode(code)) cb_isCleanFruitProps = true;
                piece.initData(code, x, y, status, -1, random);
                hasValue = true;
            }
        }
        if (status == WAIT_STATUS) cb_avaiableRmList.push_back(i);
        if (!missing && !hasValue) {
            addOnce(randomList, i);
            provisional(piece, status, x, y);
        }
        // Codes may come in either order. With a fruit before ice, initData received WAIT_STATUS
        // and the ice changed the status afterwards, so the final status has to be written again
        // here.
        if (!missing) piece.setGoodsMoveStatus(status);
        // Remembers the starting ground. A piece that begins on lawn gets its bonus below, and
        // this record keeps a later swap from lawn to lawn from paying it again.
        piece.setPreCustomForLand(cell.landtype[3]);
        if (piece.cg_Sprite) cb_layer.addChild(piece.cg_Sprite, 0, i);
    }

    std::sort(randomList.begin(), randomList.end());
    initRandomFruit(randomList);

    // After the fill.
    for (int i : lawnList) {
        CustomGoodsSprite& piece = cb_cgArray[i].item;
        if (cb_cgArray[i].isMissing() || isFixedEggCode(piece.cg_value)) continue;
        if (std::find(tmpTargetList.begin(), tmpTargetList.end(), piece.cg_value) == tmpTargetList.end()) continue;
        // The goal test needs the final piece, hence the place after the fill. A goal piece with
        // count 1 goes to 3; fixed eggs are left out even if they are goals.
        piece.setGoodsCount(piece.getGoodsCount() + 2);
        if (piece.cg_Sprite) piece.cg_Sprite->addChild(kCountBadgeTag);
        if (flowPort) flowPort->addAnimation(i, piece.getGoodsCount());
    }
    for (int i : dirtList) {
        CustomGoodsSprite& piece = cb_cgArray[i].item;
        if (!cb_cgArray[i].isMissing() && isFruitCode(piece.cg_value)) piece.setValue(fruitKind(piece.cg_value) + 6);
    }
    auto tutorialPending = [&](int stage) {
        return stageId == stage && callbackListener && callbackListener->getNewPlayerByStageId(stage) != nullptr;
    };
    if (tutorialPending(6) && !cb_cgArray[36].isMissing()) cb_cgArray[36].item.setValue(Constants::colorfulFruit);
    if (tutorialPending(138) && !cb_cgArray[38].isMissing()) rabbitStealStart(38);
    if (cb_IsUsedBomb) {
        std::vector<int> candidates;
        for (int i : randomList) {
            const ChessCell& cell = cb_cgArray[i];
            if (cell.isIced() || cell.ground() == Constants::TERRAIN_LAWN) continue;
            if (cell.item.cg_move_status != WAIT_STATUS || cell.item.cg_value == Constants::colorfulFruit) continue;
            if (!rabbitIsFlee && i == cb_pigIndex) continue;
            candidates.push_back(i);
        }
        if (!candidates.empty()) {
            // With five candidates the draw gives 1 to 5 and the index 0 to 4. The test for an
            // empty list avoids a draw from 1 to 0.
            const int pick = candidates[static_cast<std::size_t>(randomInt(1, static_cast<int>(candidates.size())) - 1)];
            cb_cgArray[pick].item.setValue(Constants::colorfulFruit);
        }
    }
    // The fill updated the list just for the cells it drew. A full rebuild also takes in radishes
    // placed by the level and drops those replaced by a bomb.
    rebuildOrangeIndexList();
}

void FruitChessBox::rebuildOrangeIndexList() {
    cb_orangeIndexList.clear();
    for (int i = 1; i <= 64; ++i) {
        const ChessCell& cell = cb_cgArray[i];
        if (cell.isMissing() || cell.isIced()) continue;
        if (cell.item.cg_move_status == CLEAR_STATUS || cell.item.cg_move_status == UNABLE_MOVE_STATUS) continue;
        if (cell.item.cg_value == Constants::radish) cb_orangeIndexList.push_back(i);
    }
}

// Redraws the listed cells in order and refuses a draw that would complete a line of three.
// Refused types are collected per cell; once all have failed, a further line starts a complete new
// fill, after which the interrupted cell is tried again among changed neighbours.
void FruitChessBox::initRandomFruit(const std::vector<int>& list) {
    std::set<int> distinctTypes;
    // A weight of 0 gives a type no share of the draw. Were it counted, the set of failures could
    // not grow to full size and the loop might not end.
    for (std::size_t k = 0; k < cb_HadSpawnableItem.size(); ++k)
        if (stageInfoData.level.spawnableItems[k].weight > 0) distinctTypes.insert(cb_HadSpawnableItem[k].type);

    // A restart runs a complete fill and then resumes the interrupted one at
    // its entry; the stack keeps the interrupted fills and their failures.
    struct Frame {
        std::size_t pos;
        std::set<int> failed;
    };
    std::vector<Frame> stack;
    Frame current{0, {}};
    int restarts = 0;

    while (true) {
        if (current.pos >= list.size()) {
            if (stack.empty()) break;
            current = std::move(stack.back());
            stack.pop_back();
            continue;
        }
        const int v = list[current.pos];
        ChessCell& cell = cb_cgArray[v];
        const bool allFailed = current.failed.size() >= distinctTypes.size();
        auto [t, k] = FruitProbabilityValueForPatch();
        const bool line = linkTest(cb_cgArray, v, t);
        // The restart count belongs to the whole call, not to one cell, which bounds the depth of
        // the stack. The interrupted frame keeps its position and full set of failures, so on
        // return one more refused draw is enough for the next restart.
        if (line && allFailed && restarts < kFillRestartLimit) {
            ++restarts;
            stack.push_back(std::move(current));
            current = Frame{0, {}};
            continue;
        }
        if (line && !(allFailed && restarts >= kFillRestartLimit)) {
            current.failed.insert(t);
            continue;
        }
        // Placed (at the restart bound the last draw stays, line or not).
        int status = WAIT_STATUS;
        if (cell.isIced()) status = FREEZE_STATUS;
        else if (isEggLineCode(t)) status = WAIT_MERGER;
        int value = t;
        if (isFruitCode(t) && cell.ground() == Constants::TERRAIN_DIRT) value = fruitKind(t) + 6;
        // Reached for placed draws alone, so refused ones are not confirmed.
        ConfrimFruitProbability(k);
        cell.item.setValue(value);
        cell.item.setOnlyValue(value);
        cell.item.setGoodsMoveStatus(status);
        if (value == Constants::radish && !cell.isIced()) addOnce(cb_orangeIndexList, v);
        else std::erase(cb_orangeIndexList, v);
        ++current.pos;
        current.failed.clear();
    }
}

// Tests value as if it stood at index; the piece now there is not read. Two equal neighbours in a
// row complete a line of three. A single one stays in HorizontalLinkCount for the walk to the
// right.
bool FruitChessBox::isLinkFruitItemForLHorizontal(const CellArray& cells, int index, int value) {
    for (int i = index; !CellIndex::onLeftEdge(i);) {
        --i;
        if (cells[i].isMissing() || !sameKind(cells[i].item.cg_value, value)) break;
        ++LHorizontalLinkCount;
        if (++HorizontalLinkCount >= 2) return true;
    }
    return false;
}

bool FruitChessBox::isLinkFruitItemForTVertical(const CellArray& cells, int index, int value) {
    for (int i = index; i > 8;) {
        i -= 8;
        if (cells[i].isMissing() || !sameKind(cells[i].item.cg_value, value)) break;
        ++TVerticalLinkCount;
        if (++VerticalLinkCount >= 2) return true;
    }
    return false;
}

// Goes on from the count of the left walk: one match on the left and one on the right make 2, so a
// piece dropped into the middle of a line is found too.
bool FruitChessBox::isLinkFruitItemForRHorizontal(const CellArray& cells, int index, int value) {
    for (int i = index; !CellIndex::onRightEdge(i);) {
        ++i;
        if (cells[i].isMissing() || !sameKind(cells[i].item.cg_value, value)) break;
        ++RHorizontalLinkCount;
        if (++HorizontalLinkCount >= 2) return true;
    }
    return false;
}

bool FruitChessBox::isLinkFruitItemForBVertical(const CellArray& cells, int index, int value) {
    for (int i = index; i <= 56;) {
        i += 8;
        if (cells[i].isMissing() || !sameKind(cells[i].item.cg_value, value)) break;
        ++BVerticalLinkCount;
        if (++VerticalLinkCount >= 2) return true;
    }
    return false;
}

// The left walk must precede the right one and the top walk the bottom one, since each pair shares
// a counter. All counters are cleared before the return because a hit ends the chain early and
// would leave its counts to the next call.
bool FruitChessBox::linkTest(const CellArray& cells, int index, int value) {
    const bool line = isLinkFruitItemForLHorizontal(cells, index, value) ||
                      isLinkFruitItemForTVertical(cells, index, value) ||
                      isLinkFruitItemForRHorizontal(cells, index, value) ||
                      isLinkFruitItemForBVertical(cells, index, value);
    HorizontalLinkCount = VerticalLinkCount = LHorizontalLinkCount = RHorizontalLinkCount = TVerticalLinkCount =
        BVerticalLinkCount = 0;
    return line;
}
