// Touch input, the swap, the swap back and the ground effects of a swap.
#include <algorithm>
#include <cmath>

#include "board/CellIndex.h"
#include "board/FruitChessBox.h"
#include "board/SwapRules.h"
#include "frame/ATC.h"

namespace {

bool inStep(const std::optional<std::pair<int, int>>& cells, int index) {
    return cells && (cells->first == index || cells->second == index);
}

}  // namespace

// Ties an end callback to the piece now in the cell. Its sprite serves as identity: if another
// piece has taken the cell by then, or this one is being cleared, fn is not run and the newcomer
// stays untouched.
std::function<void()> FruitChessBox::guardPiece(int index, std::function<void(CustomGoodsSprite&)> fn) {
    return guard([this, index, sprite = cb_cgArray[index].item.cg_Sprite, fn = std::move(fn)] {
        CustomGoodsSprite& p = cb_cgArray[index].item;
        if (p.cg_Sprite == sprite && p.cg_move_status != CLEAR_STATUS) fn(p);
    });
}

// Takes back the 2 that lawn gave, but not below 1: a count of 3 becomes 1, and so does a count of
// 2. The ground record is then reset, so a second call takes nothing more and a later return to
// lawn can earn the bonus again.
void FruitChessBox::leaveLawn(int index) {
    CustomGoodsSprite& piece = cb_cgArray[index].item;
    if (piece.pre_landtype == Constants::TERRAIN_LAWN) {
        piece.setGoodsCount(std::max(1, piece.getGoodsCount() - 2));
        redrawCountBadge(index, piece.getGoodsCount());
    }
    piece.setPreCustomForLand(Constants::TERRAIN_NORMAL);
}

void FruitChessBox::redrawCountBadge(int index, int count) {
    CustomGoodsSprite& piece = cb_cgArray[index].item;
    if (piece.cg_Sprite) {
        // The badge is drawn from a count of 2 upward; the flow port hears of lower counts as
        // well.
        if (count > 1) piece.cg_Sprite->addChild(kCountBadgeTag);
        else piece.cg_Sprite->removeChildByTag(kCountBadgeTag);
    }
    if (flowPort) flowPort->addAnimation(index, count);
}

// One finger steers the board. While its id is stored, touches with another id are refused here
// and ignored by touchMoved and touchEnded. A touch that was not claimed is not stored, so its
// moves start no swap.
bool FruitChessBox::touchBegan(int touchId, double x, double y, std::optional<engine::Point> screen) {
    if (trackedTouch_ && *trackedTouch_ != touchId) return false;
    const bool claimed = onTouchBegan(x, y, screen);
    if (claimed) trackedTouch_ = touchId;
    return claimed;
}

void FruitChessBox::touchMoved(int touchId, double x, double y) {
    if (isTrackedTouch(touchId)) onTouchMoved(x, y);
}

void FruitChessBox::touchEnded(int touchId) {
    if (isTrackedTouch(touchId)) trackedTouch_.reset();
}

// Returns true when a drag from this cell may follow. Taps that just select, use a prop mode's
// focus or advance the tutorial can still have effects although the result is false.
bool FruitChessBox::onTouchBegan(double x, double y, std::optional<engine::Point> screen) {
    // Rounded up in the same way as the points in onTouchMoved, so that the difference of the two
    // gives the drag.
    touchBegin_ = engine::Point(static_cast<float>(std::ceil(x)), static_cast<float>(std::ceil(y)));
    const double bx = touchBegin_.x, by = touchBegin_.y;

    // A locked board accepts no selection. Taps can still reach the pig while touchPigAct is set,
    // and the touch is not claimed either way.
    if (cb_lock) {
        if (touchPigAct) {
            if (paopaoAry) {
                const engine::Point at = screen.value_or(engine::Point(static_cast<float>(x), static_cast<float>(y)));
                // Goes from the last bubble to the first and stops at the first hit, so where
                // bubbles overlap one tap counts for one of them, the latest in the list.
                for (auto it = paopaoAry->rbegin(); it != paopaoAry->rend(); ++it) {
                    BoardBubble& bubble = **it;
                    if (bubble.state() && bubble.type() == 2 &&
                        bubble.box().containsPoint(at)) {
                        bubble.clickPig();
                        break;
                    }
                }
            } else if (isPointOnBoard(bx, by)) {
                ChessCell& cell = cb_cgArray[getIndexWithXY(bx, by)];
                // Only a mole that stands on the tapped cell is called.
                if (cell.cg_pig && cell.item.pre_landtype == Constants::TERRAIN_NORMAL &&
                    isFruitCode(cell.item.cg_prevalue))
                    cell.cg_pig->clickPig();
            }
        }
        return false;
    }
    if (!isPointOnBoard(bx, by)) return false;
    const int index = getIndexWithXY(bx, by);
    // Stored before the checks below, so a refused tap on the board also changes the selection.
    cb_currentSelectitemIndex = index;

    BoardTeachStep* teach = callbackListener ? callbackListener->getNewPlayerByStageId(stageId) : nullptr;
    if (teach && !inStep(teach->getSDIndex(), index)) return false;

    ChessCell& cell = cb_cgArray[index];
    if (cell.isMissing()) return false;
    CustomGoodsSprite& piece = cell.item;
    const std::string& mode = cb_chessboxStatus;
    if (mode == Constants::ChessStageMagicPropertyMode && (cell.isIced() || !isFruitCode(piece.cg_value))) return false;
    if (mode == Constants::ChessStageEradicatePropertyMode &&
        (piece.cg_value == Constants::colorfulFruit || piece.cg_move_status == CLEAR_STATUS))
        return false;

    const engine::Point at = piece.getPosition();
    std::string focus;
    if (mode == Constants::ChessStageEradicatePropertyMode) {
        focus = Constants::EradicateFocusTipsType;
    } else if (mode == Constants::ChessStageCartPropertyMode) {
        focus = Constants::CartFocusTipsType;
    } else if (mode == Constants::ChessStageMagicPropertyMode) {
        focus = Constants::MagicWandFocusTipsType;
    } else {
        if (CellArray::isCell(cb_preCurrentSelectitemIndex)) {
            // Gives the piece selected before its normal picture back. At the start the index is
            // -1 and there is nothing to restore.
            CustomGoodsSprite& previous = cb_cgArray[cb_preCurrentSelectitemIndex].item;
            previous.setValue(previous.getValue());
        }
        if (isCleanFruitCode(piece.cg_value)) {
            cb_preCurrentSelectitemIndex = index;
            // The offset goes to the picture alone: a piece with code 2 is shown with 26, while
            // cg_value stays 2 for every line test.
            piece.setFruitUI(piece.cg_value + 24);
        }
        focus = Constants::NormalFocusTipsType;
    }
    if (chessBoxAnimObj) chessBoxAnimObj->SetFruitFocusTipsAnim(at.x, at.y, focus);
    if (callbackListener) callbackListener->updateCurrFocusIndex(index);

    // Placed after the focus effect: a piece that cannot be swapped still shows that it was
    // tapped, but starts no drag.
    if (!canSwap(cell)) return false;
    if (teach && !teach->isMove()) {
        teach->addCurTeachStep();
        return false;
    }
    return true;
}

// Turns the drag of the tracked finger into one swap with a direct neighbour. Nothing happens
// while the finger stays in the selected cell; the first move that passes all checks locks the
// screen, and the lock turns away the moves that follow.
void FruitChessBox::onTouchMoved(double x, double y) {
    if (!isNormalMode()) return;
    const double px = std::ceil(x), py = std::ceil(y);
    if (!isPointOnBoard(px, py)) return;
    const int finger = getIndexWithXY(px, py);
    BoardTeachStep* teach = callbackListener ? callbackListener->getNewPlayerByStageId(stageId) : nullptr;
    const bool moveStep = teach && teach->isMove();
    if (moveStep && !inStep(teach->getSDIndex(), finger)) return;
    const int s = cb_currentSelectitemIndex;
    if (!CellArray::isCell(s) || finger == s) return;
    if (chessBoxAnimObj) chessBoxAnimObj->RemoveFruitFocusTipsAnim();
    const double dx = px - touchBegin_.x, dy = py - touchBegin_.y;
    if (cb_lock) return;

    int target = 0;
    // The longer axis decides and a tie counts as vertical: 40 across and 40 up swaps upward.
    // Upward drags have a positive dy and lead to the lower cell number, so cell 20 goes to 12.
    // However far the finger has moved, the target lies one cell away.
    if (std::fabs(dy) >= std::fabs(dx)) {
        if (dy > 0) { if (s <= 8) return; target = s - 8; }
        else if (dy < 0) { if (s >= 57) return; target = s + 8; }
        else return;  // no drag at all
    } else if (dx > 0) {
        if (CellIndex::onRightEdge(s)) return;
        target = s + 1;
    } else {
        if (CellIndex::onLeftEdge(s)) return;
        target = s - 1;
    }
    destItemIndex = target;
    // The finger may be over a cell of the tutorial step while the direction leads to another one,
    // so the target is tested as well.
    if (moveStep && !inStep(teach->getSDIndex(), target)) return;
    if (!canSwap(cb_cgArray[target]) || !canSwap(cb_cgArray[s])) return;

    CleanPreTipsFruit();
    lockScreen(true);
    cb_turnOnceRound = false;
    if (callbackListener) callbackListener->SetPropsController(false);
    swapPieces(s, target);
    // The ground rule reads the piece that now stands in the cell, so it has to follow the swap.
    // The dragged piece is in target by now, which is why target gets the select status in the
    // move below.
    swapGroundRule(s);
    swapGroundRule(target);
    startSwapMoves("normaltype", s, Constants::FocusTypeDest, target, Constants::FocusTypeSelect);
}

// Afterwards each piece holds the position of its new cell, with that position as the end of its
// path. The references name cells, so after the last swap pa refers to the piece that came from b.
void FruitChessBox::swapPieces(int a, int b) {
    CustomGoodsSprite& pa = cb_cgArray[a].item;
    CustomGoodsSprite& pb = cb_cgArray[b].item;
    std::swap(pa.cg_position, pb.cg_position);
    pa.addMovePath(pa.cg_position);
    pb.addMovePath(pb.cg_position);
    std::swap(cb_cgArray[a].item, cb_cgArray[b].item);
}

// Expects the pieces to be swapped already. The tags follow first, because the calls below look up
// a sprite by the number of its new cell. The counters are set for two moves before either can
// finish.
void FruitChessBox::startSwapMoves(const std::string& kind, int first, int firstStatus, int second, int secondStatus) {
    exchangeSpriteTags(first, second);
    step = 1;
    animAccount = 2;
    const int dragged = firstStatus == Constants::FocusTypeSelect ? first : second;
    if (GoodsSprite* sprite = cb_layer.getChildByTag(dragged)) sprite->setLocalZOrder(100);
    if (callbackListener) callbackListener->playEffect("ef_scroll", ATC::EXCHANGE_VOLUME);
    startGoodsMoveAction(first, kind, firstStatus);
    startGoodsMoveAction(second, kind, secondStatus);
}

// Keeps the code from before the landing. exchangeFruitFinishAnim compares it with the ground to
// choose the effect, and exchangeFruitMove needs it to undo the change; the picture is not touched
// yet.
void FruitChessBox::swapGroundRule(int index) {
    ChessCell& cell = cb_cgArray[index];
    CustomGoodsSprite& piece = cell.item;
    piece.cg_prevalue = piece.cg_value;
    piece.cg_value = codeAfterSwapOnto(cell, piece.cg_value);
}

void FruitChessBox::exchangeSpriteTags(int a, int b) {
    GoodsSprite* spriteA = cb_layer.getChildByTag(a);
    GoodsSprite* spriteB = cb_layer.getChildByTag(b);
    // The temporary tag keeps the two sprites from sharing a number, which would make a lookup by
    // tag ambiguous. If one sprite is missing, the other still gets its new tag.
    if (spriteB) spriteB->setTag(kSwapTemporaryTag);
    if (spriteA) spriteA->setTag(b);
    if (spriteB) spriteB->setTag(a);
}

GoodsMoveAction FruitChessBox::runGoodsMoveAction(int index, const std::string& flag, int status) {
    CustomGoodsSprite& piece = cb_cgArray[index].item;
    GoodsMoveAction action;
    action.flag = flag;
    action.status = status;
    const GoodsSprite* sprite = cb_layer.getChildByTag(index);
    engine::Point start = sprite ? sprite->getPosition() : piece.cg_position;
    const auto& path = piece.getMovePath();
    const double h = cb_GridSize.height > 0 ? cb_GridSize.height : 1;
    auto point = [](const MovePathPoint& p) { return engine::Point(static_cast<float>(p.x), static_cast<float>(p.y)); };

    // A fall joins straight stretches into one move. From points A, B and C with a bend marked at
    // B come three moves: to A, to B and to C. Three points without a bend, each one cell further,
    // give a single move that lasts three times DROP_ANI_TIME.
    if (flag == "droptype") {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const engine::Point pi = point(path[i]);
            if (path[i].isInflection) {
                if (i > 0) {
                    const engine::Point before = point(path[i - 1]);
                    action.moves.push_back({before, start.distance(before) / h * ATC::DROP_ANI_TIME,
                                            GoodsMoveSegment::Ease::Out, ATC::EASE_RATE});
                    start = before;
                }
                action.moves.push_back({pi, start.distance(pi) / h * ATC::DROP_ANI_TIME, GoodsMoveSegment::Ease::None, 1});
                start = pi;
            } else if (i + 1 == path.size()) {
                action.moves.push_back({pi, start.distance(pi) / h * ATC::DROP_ANI_TIME, GoodsMoveSegment::Ease::Out,
                                        ATC::EASE_RATE});
                start = pi;
            }
        }
    } else {
        // Every leg of a swap takes the same time, whatever its length, so both pieces arrive
        // together.
        for (const auto& p : path)
            action.moves.push_back({point(p), ATC::EXCHANGE_ANI_TIME, GoodsMoveSegment::Ease::InOut, ATC::EASE_RATE});
    }
    // The pulse sets the two pieces apart: the dragged one swells to 1.2 and its partner shrinks
    // to 0.6 while they pass each other.
    if (status == Constants::FocusTypeSelect) {
        action.hasPulse = true;
        action.pulse = {1.2, ATC::EXCHANGE_SCALE_BIG_ANI_TIME, ATC::EXCHANGE_SCALE_NORMAL_ANI_TIME};
    } else if (status == Constants::FocusTypeDest) {
        action.hasPulse = true;
        action.pulse = {0.6, ATC::EXCHANGE_SCALE_SMALL_ANI_TIME, ATC::EXCHANGE_SCALE_NORMAL_ANI_TIME};
    }
    piece.cleanMovePath();
    return action;
}

// The end point is copied before the action is handed over, so the callback can set the sprite
// exactly there. The flow port is told last, when position and drawing order are settled. Without
// a view port all this happens before the method returns.
void FruitChessBox::startGoodsMoveAction(int index, const std::string& flag, int status) {
    GoodsMoveAction action = runGoodsMoveAction(index, flag, status);
    std::optional<engine::Point> end;
    if (!action.moves.empty()) end = action.moves.back().to;
    auto onEnd = guard([this, index, flag, status, end] {
        if (GoodsSprite* sprite = cb_layer.getChildByTag(index)) {
            if (end) sprite->setPosition(*end);
            if (status == Constants::FocusTypeSelect) sprite->setLocalZOrder(0);
        }
        if (flowPort) flowPort->callbackFunction(index, flag);
    });
    if (chessBoxAnimObj) chessBoxAnimObj->runGoodsMoveAction(index, action, std::move(onEnd));
    else onEnd();
}

void FruitChessBox::exchangeFruitFinish() {
    const int s = cb_currentSelectitemIndex, d = destItemIndex;
    if (!CellArray::isCell(s) || !CellArray::isCell(d)) return;
    CustomGoodsSprite& a = cb_cgArray[s].item;
    CustomGoodsSprite& b = cb_cgArray[d].item;
    if (a.cg_value == Constants::colorfulFruit || b.cg_value == Constants::colorfulFruit) {
        if (isCleanFruitCode(b.cg_value)) b.setValue(b.cg_value);
        if (callbackListener) callbackListener->addCurTeachStep();
        // If both pieces are bombs, the one in the selected cell goes off. Other swaps go to the
        // drop callback.
        const int bomb = a.cg_value == Constants::colorfulFruit ? s : d;
        if (flowPort) flowPort->boom9Round(bomb);
        return;
    }
    if (flowPort) flowPort->DropCallbackFunction(true);
}

// Swaps back the two cells of the last swap, whose numbers are still stored. The second exchange
// returns the dragged piece to s, so here s has the select status, the reverse of the first swap.
void FruitChessBox::exchangeFruitMove(const std::string& kind) {
    const int s = cb_currentSelectitemIndex, d = destItemIndex;
    if (!CellArray::isCell(s) || !CellArray::isCell(d)) return;
    swapPieces(s, d);
    for (int index : {s, d}) {
        ChessCell& cell = cb_cgArray[index];
        CustomGoodsSprite& piece = cell.item;
        if (!isFruitCode(piece.cg_value)) continue;
        // This number hides the parameter of the same name inside the loop; the call after the
        // loop still passes the name of the move.
        const int kind = fruitKind(piece.cg_value);
        // Dirt and lawn fix the look by themselves. On other ground the code from before the swap
        // decides: a clean 2 that became 8 on dirt returns to 2, while a fruit that was dirty
        // already stays dirty.
        if (cell.ground() == Constants::TERRAIN_DIRT) piece.setOnlyValue(kind + 6);
        else if (cell.ground() == Constants::TERRAIN_LAWN) piece.setOnlyValue(kind);
        else if (isCleanFruitCode(piece.cg_prevalue)) piece.setOnlyValue(kind);
        else if (isDirtyFruitCode(piece.cg_prevalue)) piece.setOnlyValue(kind + 6);
        piece.setFruitUI(piece.cg_value);  // a refused swap keeps no selected look
    }
    startSwapMoves(kind, s, Constants::FocusTypeSelect, d, Constants::FocusTypeDest);
}

// Shows what the new ground does to a swapped piece and returns how long that takes, 0 if no
// animation runs. The code was already changed by swapGroundRule, so the old one in cg_prevalue
// shows whether there is anything to play.
double FruitChessBox::exchangeFruitFinishAnim(int index, bool islastchange) {
    ChessCell& cell = cb_cgArray[index];
    if (cell.isMissing()) return 0;
    CustomGoodsSprite& piece = cell.item;
    const int prev = piece.cg_prevalue;
    const int ground = cell.ground();
    const engine::Point at = piece.getPosition();
    auto isGoal = [&](int code) { return std::find(tmpTargetList.begin(), tmpTargetList.end(), code) != tmpTargetList.end(); };

    if (ground == Constants::TERRAIN_DIRT) {
        const bool wasClean = isCleanFruitCode(prev);
        piece.setPreCustomForLand(Constants::TERRAIN_DIRT);
        if (!wasClean) return 0;
        piece.setCustomGoodsVisible(false);
        landerChange change{true, Constants::NormalToDirt, false, false, -1};
        auto onEnd = guardPiece(index, [](CustomGoodsSprite& p) {
            if (isFruitCode(p.cg_value)) p.setValue(fruitKind(p.cg_value) + 6);
            // Dirt wipes out any bonus: a count of 3 drops to 1 and the badge goes with it, at the
            // moment the dirty fruit appears.
            p.setGoodsCount(1);
            if (p.cg_Sprite) p.cg_Sprite->removeChildByTag(kCountBadgeTag);
            p.setCustomGoodsVisible(true);
        });
        if (chessBoxAnimObj) chessBoxAnimObj->FruitAnimationForSelf(index, prev, at.x, at.y, "dirty", change, islastchange, onEnd);
        else onEnd();
        return Constants::dirtytime;
    }
    if (ground == Constants::TERRAIN_LAWN) {
        // Has to be read before the next line overwrites the ground record. A goal piece that
        // moves from lawn to lawn gets no second bonus; one that arrives from other ground gets 2.
        const bool addTwo = piece.pre_landtype != Constants::TERRAIN_LAWN && isGoal(piece.cg_value);
        piece.setPreCustomForLand(Constants::TERRAIN_LAWN);
        if (isCleanFruitCode(prev)) {
            if (addTwo) {
                piece.setGoodsCount(piece.getGoodsCount() + 2);
                redrawCountBadge(index, piece.getGoodsCount());
            }
            return 0;
        }
        if (!isDirtyFruitCode(prev)) return 0;
        piece.setCustomGoodsVisible(false);
        landerChange change{true, Constants::DirtToLawn, addTwo, false, -1};
        auto onEnd = guardPiece(index, [this, index, addTwo](CustomGoodsSprite& p) {
            if (isFruitCode(p.cg_value)) p.setValue(fruitKind(p.cg_value));
            if (addTwo) {
                // For a cleaned piece the bonus waits for the end of the animation, so the badge
                // is not drawn on a hidden piece.
                p.setGoodsCount(p.getGoodsCount() + 2);
                redrawCountBadge(index, p.getGoodsCount());
            }
            p.setCustomGoodsVisible(true);
        });
        if (chessBoxAnimObj) chessBoxAnimObj->FruitAnimationForSelf(index, prev, at.x, at.y, "clear", change, islastchange, onEnd);
        else onEnd();
        return Constants::cleantime;
    }
    // Normal ground.
    if (isCleanFruitCode(prev)) {
        leaveLawn(index);
    }
    return 0;
}
