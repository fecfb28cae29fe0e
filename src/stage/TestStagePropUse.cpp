// Prop use: the confirmation, the target and its re-aiming, and each prop's
// effect handed to the board's own removal, refill and turn flow.

#include <algorithm>
#include <utility>

#include "data/ShareKitManger.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TestStage.h"

namespace {
constexpr int kConfirmTag = 9123;

// Whether the armed prop's confirmation stands on the bottom bar.
bool confirmationStands(const engine::Node* bottomBar) { return bottomBar && bottomBar->getChildByTag(kConfirmTag); }

// Codes 1 to 6 are the plain pieces and 7 to 12 their dirty forms, each 6 above its plain one.
bool isPiece(int v) { return v >= 1 && v <= 12; }

// The focus animation of an aimed prop; "" for the props without a target.
std::string focusTimelineFor(int prop) {
    switch (prop) {
        case Constants::PropsNameEradicate: return std::string(Constants::EradicateFocusTipsType);
        case Constants::PropsNameClearRow: return std::string(Constants::CartFocusTipsType);
        case Constants::PropsNameClearMagic: return std::string(Constants::MagicWandFocusTipsType);
        default: return "";
    }
}

// A live plain or dirty piece without ice: what the cart and the wand take.
bool takesPiece(const ChessCell& cell) {
    return !cell.isMissing() && !cell.isIced() && cell.item.cg_move_status != CLEAR_STATUS && isPiece(cell.item.cg_value);
}

// Drops the selection frame a normal focus put on the piece of `cell`.
void dropSelectionFrame(CellArray& cells, int cell) {
    // The -1 that stands for no focus ends here, so callers need not test for it.
    if (!CellArray::isCell(cell)) return;
    auto& piece = cells[cell].item;
    piece.setValue(piece.cg_value);
}

void analytics(std::string_view event) { ShareKitManger::getInstance().AnalysisUMData(event); }

// The egg node that shows a shovel-advanced egg-line piece, by its new value.
std::string eggTimelineFor(int value) {
    switch (value) {
        case Constants::chickenBrokenEgg: return "catepillar_1_1";
        case Constants::chicken: return "catepillar_1_2";
        case Constants::dinosaurEgg: return "catepillar_2_3";
        case Constants::dinosaurBrokenEgg: return "catepillar_2_1";
        case Constants::dinosaur: return "catepillar_2_2";
        default: return "";
    }
}
}  // namespace

std::optional<TestStage::PropTarget> TestStage::RandomStagePropsIndexXY() {
    std::vector<int> qualifying;
    for (int i = 1; i <= 64; ++i) {
        const auto& cell = fruitChessBox->cb_cgArray[i];
        if (!cell.isMissing() && !cell.isIced() && isPiece(cell.item.cg_value) && cell.item.cg_move_status != CLEAR_STATUS)
            qualifying.push_back(i);
    }
    // Drawn from the qualifying cells directly, so the draw always ends.
    if (qualifying.empty()) return std::nullopt;
    // Both bounds of the draw count, hence size - 1. The test for an empty list has to come first,
    // or the upper bound would be -1.
    const int index = qualifying[static_cast<std::size_t>(random.uniform(0, static_cast<int>(qualifying.size()) - 1))];
    return PropTarget{fruitChessBox->getXYWithIndex(index), index};
}

// Follows the board's focus. While a prop is armed and its dialog is not yet up, the cell is also
// remembered as the aim that ConfirmMessageLayer takes over. Once the dialog stands, only
// CurrentFocusIndex moves, and that is the cell the confirm methods read.
void TestStage::updateCurrFocusIndex(int index) {
    if (usePropType && !confirmationStands(ly_backgroundbottom.get()) && CellArray::isCell(index)) {
        // The dialog will not see the cell of a normal focus any more: its frame goes now.
        if (CurrentFocusIndex != index) dropSelectionFrame(fruitChessBox->cb_cgArray, CurrentFocusIndex);
        aimBeforeConfirmation_ = index;
    }
    CurrentFocusIndex = index;
}

// Opens the dialog for the armed prop once the bar has left. It does nothing when no prop is armed
// or a dialog already stands, so a repeated call cannot stack two.
void TestStage::ConfirmMessageLayer() {
    if (!usePropType || !ly_backgroundbottom || confirmationStands(ly_backgroundbottom.get())) return;
    const int prop = *usePropType;
    auto dialog = LayoutLayer::create<FarmGameMessageLayer>();
    // The delegates hold the stage weakly: the dialog does not keep the screen alive, and an
    // answer that comes after the screen is gone does nothing. The cast needs the stage to be
    // owned by a shared_ptr.
    std::weak_ptr<TestStage> self = std::static_pointer_cast<TestStage>(shared_from_this());
    FarmGameMessageLayer::Record record;
    record.listener = self;
    record.params = {tcount, tleavetime};
    record.confirmDelegate = [self, prop](const PropParams& params) {
        if (auto s = self.lock()) s->applyProp(prop, params);
    };
    record.refuseDelegate = [self] {
        if (auto s = self.lock()) s->refuseProperty();
    };
    dialog->initData(std::move(record));
    auto dialogLayer = dialog->createLayer();

    const std::string focus = focusTimelineFor(prop);
    if (!focus.empty()) {
        dropSelectionFrame(fruitChessBox->cb_cgArray, CurrentFocusIndex);
        // If neither a tap nor the draw gives a cell, the focus stays at -1, and propTargetValid
        // then refuses the prop on OK without spending it.
        CurrentFocusIndex = -1;
        // A tap that aimed the prop before this dialog opened counts, as the
        // tutorial's tap step does: no draw moves it elsewhere.
        const int aimed = std::exchange(aimBeforeConfirmation_, -1);
        std::optional<PropTarget> target;
        // A tapped cell is taken as it is, even one the random draw would pass over; whether the
        // prop can act on it is decided in propTargetValid when the player confirms.
        if (CellArray::isCell(aimed)) target = PropTarget{fruitChessBox->getXYWithIndex(aimed), aimed};
        else target = RandomStagePropsIndexXY();
        if (target) {
            chessBoxAnimObj->boardView().SetFruitFocusTipsAnim(target->xy.x, target->xy.y, focus);
            CurrentFocusIndex = target->index;
        }
    }
    ly_backgroundbottom->addChild(dialogLayer.get(), 0, kConfirmTag);
}

void TestStage::applyProp(int prop, const PropParams& params) {
    switch (prop) {
        case Constants::PropsNameEradicate: confirmEradicateOneFruit(params); break;
        case Constants::PropsNameClearRow: confirmClearUpRowProperty(params); break;
        case Constants::PropsNameFruitAddition: confirmTargetFruitAddition(params); break;
        case Constants::PropsNameClearMagic: confirmMagicGainFruit(params); break;
        case Constants::PropsNameCleanFruit: confirmCleanAllFruit(params); break;
        case Constants::PropsNameEvoluation: confirmEvolutionAllEgg(params); break;
        default: refuseProperty(); break;
    }
}

// Takes back the arming of a prop: the bar returns, the board is in normal mode and the focus
// animation goes. Nothing is spent. The confirm methods also end here when their target no longer
// qualifies.
void TestStage::refuseProperty() {
    SetPropsController(true);
    fruitChessBox->setChessModeStatus(std::string(Constants::ChessNormalMode));
    chessBoxAnimObj->boardView().RemoveFruitFocusTipsAnim();
    usePropType.reset();
}

// A tutorial step exists for this stage. While it does, the confirm methods do not charge the
// player for a prop.
bool TestStage::tutorialRuns() { return TeachDataPlayer::instance().getNewPlayerByStageId(stageId) != nullptr; }

// Checked at OK rather than when the aim is set, since the focus can move while the dialog stands.
// Ice does not stop the shovel or the cart here; the wand goes through takesPiece and so refuses
// an iced cell.
bool TestStage::propTargetValid(int prop) const {
    if (!CellArray::isCell(CurrentFocusIndex)) return false;
    const auto& cell = fruitChessBox->cb_cgArray[CurrentFocusIndex];
    const auto& piece = cell.item;
    if (cell.isMissing() || piece.cg_move_status == CLEAR_STATUS) return false;
    switch (prop) {
        case Constants::PropsNameEradicate:
            // A hatched animal has no further step; the bomb is no target.
            return isPiece(piece.cg_value) || piece.cg_value == Constants::GOODSTYPE_FLOWERS ||
                   piece.cg_value == Constants::GOODSTYPE_PAIL || piece.cg_value == Constants::chickenEgg ||
                   piece.cg_value == Constants::chickenBrokenEgg || piece.cg_value == Constants::dinosaurGrassEgg ||
                   piece.cg_value == Constants::dinosaurEgg || piece.cg_value == Constants::dinosaurBrokenEgg;
        // The cell only chooses the row. confirmClearUpRowProperty tests every cell of that row by
        // itself.
        case Constants::PropsNameClearRow: return true;
        case Constants::PropsNameClearMagic: return takesPiece(cell);
        default: return true;
    }
}

// Locks input and marks the round as unfinished. Each path that calls this must later reach
// endPropTurn or pass the turn to the board flow, or the board stays locked.
void TestStage::lockAndOpenPass() {
    fruitChessBox->lockScreen(true);
    fruitChessBox->SetEveryRoundFinish(false);
}

void TestStage::endPropTurn() {
    if (fruitChessBox->getLockScreen()) fruitChessBox->lockScreen(false);
    fruitChessBox->SetEveryRoundFinish(true);
    SetPropsController(true);
}

void TestStage::spendUnlessTutorial(int prop, const PropParams& params) {
    if (!tutorialRuns()) spendProp(prop, params.count);
}

void TestStage::confirmEradicateOneFruit(const PropParams& params) {
    // The target is tested before anything changes, so a refusal costs no prop and leaves the
    // board unlocked.
    if (!propTargetValid(Constants::PropsNameEradicate)) return refuseProperty();
    usePropType.reset();
    lockAndOpenPass();
    fruitChessBox->setChessModeStatus(std::string(Constants::ChessNormalMode));
    chessBoxAnimObj->boardView().RemoveFruitFocusTipsAnim();
    spendUnlessTutorial(Constants::PropsNameEradicate, params);
    // Must be set before the animation starts, because shovelAnimCallback reads it. It is a copy
    // since CurrentFocusIndex may change while the shovel is moving.
    strikeIndex_ = CurrentFocusIndex;
    const auto at = fruitChessBox->getXYWithIndex(CurrentFocusIndex);
    chessBoxAnimObj->SetEradicateAnimInChess(at.x, at.y);
    analytics(Constants::USE_ERADICATE);
}

// Strikes the cell fixed at confirmation and branches on what it holds: a piece, a flower or pail,
// or an egg. Paths where nothing more will happen call endPropTurn themselves; the others leave
// the turn to the flow or to the egg animation.
void TestStage::shovelAnimCallback() {
    const int index = strikeIndex_;
    strikeIndex_ = -1;
    auto& board = *fruitChessBox;
    auto& flow = *boardFlow;
    // Without a struck cell the turn is simply closed. Once the screen has been left, not even
    // that is done.
    if (!CellArray::isCell(index) || left_) {
        if (!left_) endPropTurn();
        return;
    }
    chessBoxAnimObj->flowView().clearTabFruitList();
    std::vector<int> removal = board.cb_remainPreRemoveListIndex;
    removal.push_back(index);
    // Highest cell first, each once: 12 and 40 pending with 40 struck gives {40, 12}. Sorting
    // comes before unique, which only drops equal neighbours.
    std::sort(removal.begin(), removal.end(), std::greater<int>());
    removal.erase(std::unique(removal.begin(), removal.end()), removal.end());
    board.cb_removelistIndex = removal;

    auto& cell = board.cb_cgArray[index];
    auto& piece = cell.item;
    // Kept before UpdateEggsStatus runs, as piece is a reference and may hold a new value
    // afterwards. The egg animation below needs both: this old value and the timeline of the new
    // one.
    const int value = piece.cg_value;
    if (cell.isMissing() || piece.cg_move_status == CLEAR_STATUS) {
        endPropTurn();
        return;
    }
    if (isPiece(value)) {
        flow.GroupDropSource();
        flow.dealDropDataUpdates();
        flow.FlowerOrPailAnimation();
        flow.GainFruitAnimation();
        return;
    }
    if (value == Constants::GOODSTYPE_FLOWERS || value == Constants::GOODSTYPE_PAIL) {
        // The shovel counts as one hit on this single cell, in the same form the flow takes for
        // flowers and pails.
        const std::map<int, FlowerHit> hit{{index, FlowerHit{index, 1}}};
        const bool done = value == Constants::GOODSTYPE_FLOWERS ? flow.UpdateFlower(hit) : flow.UpdatePailStatus(hit);
        flow.GroupDropSource();
        flow.dealDropDataUpdates();
        flow.FlowerOrPailAnimation();
        // The update's result decides how the turn goes on: false closes it at once, true lets the
        // flow continue after a pause, 0.1 seconds for a flower and 1 second for a pail.
        if (!done) {
            endPropTurn();
        } else if (value == Constants::GOODSTYPE_FLOWERS) {
            // The lambda keeps a reference to the flow while the timer belongs to the board, so
            // the flow has to exist for as long as this timer can fire.
            board.timers.performWithDelay(0.1, [&flow] { flow.playAllDropAnim(); });
        } else {
            board.timers.performWithDelay(1.0, [&flow] { flow.DropCallbackFunction(false); });
        }
        return;
    }
    const std::vector<int> eggs{index};
    // What propTargetValid admits besides pieces, flowers and pails is the egg line. An iced egg
    // goes through the flow's usual steps; one without ice plays its own breaking animation
    // further down.
    if (cell.isIced()) {
        flow.UpdateEggsStatus(eggs);
        flow.GroupDropSource();
        flow.dealDropDataUpdates();
        flow.FlowerOrPailAnimation();
        flow.GainFruitAnimation();
        return;
    }
    flow.UpdateEggsStatus(eggs);
    // Read after the update: a piece that is now chickenBrokenEgg gives catepillar_1_1.
    const std::string timeline = eggTimelineFor(piece.cg_value);
    if (timeline.empty()) {  // nothing advanced: the turn ends as it stands
        piece.setCustomGoodsVisible(true);
        endPropTurn();
        return;
    }
    const auto at = board.getXYWithIndex(index);
    chessBoxAnimObj->EggBrokenAnimForSelf(index, value, at.x, at.y, timeline, true, true, {});
}

void TestStage::confirmClearUpRowProperty(const PropParams& params) {
    if (!propTargetValid(Constants::PropsNameClearRow)) return refuseProperty();
    usePropType.reset();
    lockAndOpenPass();
    if (ly_property) ly_property->setVisible(true);
    fruitChessBox->setChessModeStatus(std::string(Constants::ChessNormalMode));
    chessBoxAnimObj->setChessAnimModeStatus(std::string(Constants::ChessStagePropertyMode));
    chessBoxAnimObj->boardView().RemoveFruitFocusTipsAnim();
    spendUnlessTutorial(Constants::PropsNameClearRow, params);
    analytics(Constants::USE_CART);
    const auto at = fruitChessBox->getXYWithIndex(CurrentFocusIndex);
    // The cart is centred across the board, with 320 as the middle when there is no base layer;
    // only the height comes from the aimed cell.
    chessBoxAnimObj->SetCartsAnimInChess(baseLayer ? baseLayer->getContentSize().width / 2 : 320, at.y);
    const int row = CommonUtils::getRowWithIndex(CurrentFocusIndex);
    EliminationResult record;
    // Rows hold eight cells counted from 1, so row 3 covers 17 to 24. Ice, gaps, eggs and flowers
    // in the row are left out by takesPiece.
    for (int i = 8 * row - 7; i <= 8 * row; ++i)
        if (takesPiece(fruitChessBox->cb_cgArray[i])) record.removeListIndex.push_back(i);
    handOver(record);
}

void TestStage::confirmMagicGainFruit(const PropParams& params) {
    if (!propTargetValid(Constants::PropsNameClearMagic)) return refuseProperty();
    usePropType.reset();
    lockAndOpenPass();
    if (ly_property) ly_property->setVisible(true);
    fruitChessBox->setChessModeStatus(std::string(Constants::ChessNormalMode));
    chessBoxAnimObj->boardView().RemoveFruitFocusTipsAnim();
    spendUnlessTutorial(Constants::PropsNameClearMagic, params);
    // The kind is fixed now because the removal happens later, in MagicFruitCallback, which looks
    // for this value and not for the cell.
    magicFruitValue = fruitChessBox->cb_cgArray[CurrentFocusIndex].item.cg_value;
    const engine::Size size = baseLayer ? baseLayer->getContentSize() : engine::Size{640, 640};
    chessBoxAnimObj->SetMagicAnimInChess(size.width / 2, size.height / 2);
    analytics(Constants::USE_MAGIC);
}

void TestStage::MagicFruitCallback() {
    if (left_) return;
    EliminationResult record;
    for (int i = 64; i >= 1; --i) {
        const auto& cell = fruitChessBox->cb_cgArray[i];
        // The match is exact, so a wand used on a dirty 8 takes every free 8 but leaves the plain
        // 2 alone.
        if (takesPiece(cell) && cell.item.cg_value == magicFruitValue) record.removeListIndex.push_back(i);
    }
    // The scan runs downwards, so the front is the highest cell: matches at 5, 30 and 61 give the
    // list {61, 30, 5} and the sound list {61}. front() needs the test for an empty list.
    if (!record.removeListIndex.empty()) record.soundListIndex = std::vector<int>{record.removeListIndex.front()};
    handOver(record);
}

// Shared end of the cart and the wand: the flow takes over with the cells to remove, and neither
// caller ends the turn itself. The record may be empty.
void TestStage::handOver(const EliminationResult& record) {
    fruitChessBox->flagFirstClear = false;
    boardFlow->DropCallbackFunctionByEliminate(true, record);
}

// Needs no target and opens no pass: the counts are raised at once, within this call, so the bar
// comes back straight away.
void TestStage::confirmTargetFruitAddition(const PropParams& params) {
    usePropType.reset();
    if (ly_property) ly_property->setVisible(true);
    SetPropsController(true);
    fruitChessBox->setChessModeStatus(std::string(Constants::ChessNormalMode));
    if (tutorialRuns())
        TeachDataPlayer::instance().addCurTeachStep();
    else
        spendProp(Constants::PropsNameFruitAddition, params.count);
    std::vector<int> goals;
    for (const auto& t : stageInfoData.level.itemTargets)
        if (t.amount != 0) goals.push_back(t.type);
    for (int i = 1; i <= 64; ++i) {
        auto& piece = fruitChessBox->cb_cgArray[i].item;
        const int v = piece.cg_value;
        // Only pieces of a type the level asks for are raised. Flowers are left out even when they
        // are a goal.
        if (v == Constants::GOODSTYPE_FLOWERS || std::find(goals.begin(), goals.end(), v) == goals.end()) continue;
        // A count stops at 10: a 9 still becomes 10, a 10 is passed over.
        if (piece.cg_move_status == CLEAR_STATUS || piece.getGoodsCount() >= 10) continue;
        // Called before the piece is changed, so both lines work from the old count: a 2 is
        // animated to 3 and then set to 3. In the other order the animation would get 4.
        G_friuteEliminate->addAnimation(i, piece.getGoodsCount() + 1);
        piece.setGoodsCount(piece.getGoodsCount() + 1);
    }
    analytics(Constants::USE_FRUITADDITION);
}

// Stops at the first cell the prop could act on; a prop other than these two gives false. For
// cleaning, dirty fruit on TERRAIN_DIRT does not count, which matches the cells
// confirmCleanAllFruit skips.
bool TestStage::CheckIsEnableOther(int prop) const {
    for (int i = 1; i <= 64; ++i) {
        const auto& cell = fruitChessBox->cb_cgArray[i];
        if (cell.isMissing() || cell.isIced() || cell.item.cg_move_status == CLEAR_STATUS) continue;
        const int v = cell.item.cg_value;
        if (prop == Constants::PropsNameEvoluation && (v == Constants::chickenEgg || v == Constants::dinosaurGrassEgg))
            return true;
        if (prop == Constants::PropsNameCleanFruit && cell.ground() != Constants::TERRAIN_DIRT && isDirtyFruitCode(v))
            return true;
    }
    return false;
}

void TestStage::confirmCleanAllFruit(const PropParams& params) {
    usePropType.reset();
    if (ly_property) ly_property->setVisible(true);
    fruitChessBox->setChessModeStatus(std::string(Constants::ChessNormalMode));
    if (tutorialRuns())
        TeachDataPlayer::instance().addCurTeachStep();
    else if (CheckIsEnableOther(Constants::PropsNameCleanFruit))
        spendProp(Constants::PropsNameCleanFruit, params.count);
    analytics(Constants::USE_CLEANFRUIT);
    // Input and the props wait for the last copy, so no swap meets a half-cleaned board.
    lockAndOpenPass();
    // On the heap because the callbacks run after this method has returned; all of them share the
    // one count.
    auto pending = std::make_shared<int>(0);
    auto life = lifeToken();
    auto done = [this, pending, life] {
        // The order matters: the life token is tested before left_, a member, is read. With three
        // copies the count goes 2, 1, 0, and only the last one ends the turn.
        if (life.expired() || --*pending > 0 || left_) return;
        endPropTurn();
    };
    for (int i = 1; i <= 64; ++i) {
        auto& cell = fruitChessBox->cb_cgArray[i];
        auto& piece = cell.item;
        if (cell.isMissing() || cell.ground() == Constants::TERRAIN_DIRT || cell.isIced()) continue;
        if (piece.cg_move_status == CLEAR_STATUS || piece.cg_value < 7 || piece.cg_value > 12) continue;
        // The piece is hidden while its animated copy plays and shown again, already clean, in the
        // callback.
        piece.setCustomGoodsVisible(false);
        landerChange change;
        change.islandchange = false;
        change.changeMode = 0;
        change.isRerfreshChess = false;
        CustomGoodsSprite* p = &piece;
        // Raised before the animation starts, so that its callback finds itself counted.
        ++*pending;
        chessBoxAnimObj->boardView().FruitAnimationForSelf(i, piece.cg_value, piece.cg_position.x, piece.cg_position.y,
                                                           "clear", change, false, [p, done] {
                                                               // From dirty to plain: 9 becomes 3. The filter above
                                                               // lets only 7 to 12 through, so the result is within
                                                               // 1 to 6.
                                                               p->setValue(p->cg_value - 6);
                                                               p->setCustomGoodsVisible(true);
                                                               done();
                                                           });
    }
    // With nothing to clean no callback will come, so the lock taken above has to be released
    // here.
    if (*pending == 0) endPropTurn();
}

void TestStage::confirmEvolutionAllEgg(const PropParams& params) {
    usePropType.reset();
    lockAndOpenPass();
    if (ly_property) ly_property->setVisible(true);
    fruitChessBox->setChessModeStatus(std::string(Constants::ChessNormalMode));
    if (tutorialRuns())
        TeachDataPlayer::instance().addCurTeachStep();
    else if (CheckIsEnableOther(Constants::PropsNameEvoluation))
        spendProp(Constants::PropsNameEvoluation, params.count);
    analytics(Constants::USE_EVOLUTION);
    // The check waits for the last egg node, however long its layout runs.
    auto pending = std::make_shared<int>(0);
    auto life = lifeToken();
    // The turn is not closed with endPropTurn here; the flow looks at the board after the eggs
    // have changed and carries on from there.
    auto check = [this, life] {
        if (life.expired() || left_) return;
        boardFlow->DropCallbackFunction(false);
    };
    auto done = [pending, check] {
        if (--*pending == 0) check();
    };
    // The eggs are gathered first so that the count is complete before any animation starts. A
    // callback that came early could otherwise bring it to 0 while other eggs were still to play.
    std::vector<std::pair<int, int>> eggs;
    for (int i = 1; i <= 64; ++i) {
        const auto& cell = fruitChessBox->cb_cgArray[i];
        if (cell.isMissing() || cell.isIced() || cell.item.cg_move_status == CLEAR_STATUS) continue;
        const int v = cell.item.cg_value;
        if (v == Constants::chickenEgg || v == Constants::dinosaurGrassEgg) eggs.push_back({i, v});
    }
    *pending = static_cast<int>(eggs.size());
    for (const auto& [i, v] : eggs) {
        auto& piece = fruitChessBox->cb_cgArray[i].item;
        piece.setCustomGoodsVisible(false);
        const auto at = fruitChessBox->getXYWithIndex(i);
        // The timelines are those eggTimelineFor gives for the next form: chickenBrokenEgg for a
        // chickenEgg, dinosaurEgg for a dinosaurGrassEgg.
        chessBoxAnimObj->EggBrokenAnimForSelf(i, v, at.x, at.y, v == Constants::chickenEgg ? "catepillar_1_1" : "catepillar_2_3",
                                              true, false, done);
    }
    // Without eggs done never runs, so the check is started through the board's timer; otherwise
    // the board would stay locked.
    if (eggs.empty()) fruitChessBox->timers.performWithDelay(0, check);
}
