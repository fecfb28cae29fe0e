// Hints, focus, praise, the props' strikes, the bomb and hero mode.
#include "view/ChessBoxAnimLayer.h"

#include "board/FruitChessBox.h"
#include "engine/log.h"
#include "flow/BoardFlow.h"
#include "view/CatepillarLayer.h"
#include "view/ChessBoxAnimShared.h"
#include "view/ClearingEffects.h"
#include "view/CountBadgePool.h"

using engine::RefPtr;
using namespace chessbox_anim;

// ---------------------------------------------------------------- hints, focus, praise

void ChessBoxAnimLayer::GoodsSpriteTipsAnim(int cell, int value, double x, double y, const std::string& animName,
                                            int tag) {
    if (!layer) return;
    RefPtr<GoodsSpriteTipsNode> tip;
    // Tips are reused: hintEnded() puts finished ones in this list, and a new one is built only
    // when it is empty.
    if (!GoodsSpriteTipsObjArr.empty()) {
        tip = GoodsSpriteTipsObjArr.back();
        GoodsSpriteTipsObjArr.pop_back();
    } else {
        tip = engine::makeRef<GoodsSpriteTipsNode>();
        tip->createLayer();
    }
    // A reused tip may still carry the badge of its last hint.
    tip->layer->removeChildByTag(kCountBadgeTag);
    if (isCleanFruitCode(value) && callbackListener && CellArray::isCell(cell)) {
        // The badge takes its value and count from the piece on the board, so it needs a real cell
        // and not only the value passed in.
        const auto& piece = callbackListener->cb_cgArray[cell].item;
        CountBadgePool::instance().hang(*tip->layer, piece.cg_value, piece.cg_count, kCountBadgeTag,
                                        {cb_GridSize.width * kBadgeOffsetX, cb_GridSize.height * kBadgeOffsetY});
    }
    tip->DefaultPlay(animName + "_move_copy");
    tip->layer->setPosition(pt(x, y));
    cb_fruitObj[tag] = tip;
    addOnce(layer.get(), tip->layer.get(), 0, tag);
    // Played last, because a missing timeline ends the hint through hintEnded(), which returns
    // early for a tip that has no parent yet and would leave it on the board.
    tip->play(cell, this, animName + "_move");
}

void ChessBoxAnimLayer::hintEnded(GoodsSpriteTipsNode* tip) {
    // The map entry erased below may hold the last other reference.
    RefPtr<GoodsSpriteTipsNode> keep(tip);
    if (!tip->layer->getParent()) return;  // recycled already
    tip->layer->removeChildByTag(kCountBadgeTag);
    tip->layer->removeFromParent();
    // The tip does not know the tag it was stored under, so the map is searched for the node
    // itself.
    for (auto it = cb_fruitObj.begin(); it != cb_fruitObj.end();)
        it = it->second.get() == tip ? cb_fruitObj.erase(it) : std::next(it);
    GoodsSpriteTipsObjArr.push_back(keep);
    if (callbackListener && CellArray::isCell(tip->index)) {
        auto& piece = callbackListener->cb_cgArray[tip->index].item;
        // The board's own piece comes back into view when its copy leaves, except when it is
        // already being cleared: showing it then would bring back a piece on its way out.
        if (piece.cg_move_status != CLEAR_STATUS) piece.setCustomGoodsVisible(true);
    }
}

void ChessBoxAnimLayer::CleanPreTipsFruit(const std::vector<PreTipsEntry>& entries) {
    if (!layer) return;
    for (const auto& e : entries) {
        if (!layer->getChildByTag(e.BaseTag)) continue;
        auto it = cb_fruitObj.find(e.BaseTag);
        if (it == cb_fruitObj.end()) continue;
        // Copied out of the map, since hintEnded() erases the entry this iterator points to.
        RefPtr<GoodsSpriteTipsNode> tip = it->second;
        // The entry's cell replaces the one stored when the hint started, so hintEnded() uncovers
        // the piece at the entry's cell.
        tip->index = e.index;
        hintEnded(tip.get());
    }
    cb_fruitObj.clear();
}

void ChessBoxAnimLayer::SetFruitFocusTipsAnim(double x, double y, const std::string& animName) {
    if (!layer) return;
    if (!focusTip) {
        focusTip = engine::makeRef<FruitFocusTips>();
        focusTip->createLayer();
    } else {
        // The single focus frame is used again and again, so it leaves its old place before it is
        // added at the new one.
        RemoveFruitFocusTipsAnim();
    }
    focusTip->layer->setPosition(pt(x, y));
    addOnce(layer.get(), focusTip->layer.get(), 3, kFocusTag);
    focusTip->PlayFocusTipsAnim(animName);
}

void ChessBoxAnimLayer::RemoveFruitFocusTipsAnim() {
    if (layer && layer->getChildByTag(kFocusTag)) layer->removeChildByTag(kFocusTag);
}

void ChessBoxAnimLayer::SetFontEffect(const std::string& type, double x, double y) {
    if (!layer) return;
    if (!fontEffect) {
        fontEffect = engine::makeRef<FarmFontEffectTipsNode>();
        fontEffect->createLayer();
    }
    fontEffect->layer->setPosition(pt(x, y));
    addOnce(layer.get(), fontEffect->layer.get(), 3, kFontTag);
    fontEffect->PlayFontEffectAnim(type);
}

void ChessBoxAnimLayer::refreshChessAnim(double x, double y) {
    if (!layer) return;
    // The banner hangs beside this layer when there is a parent, otherwise inside it. The tag is
    // looked up on that same node, so a second request is ignored while a banner is showing.
    engine::Node* parent = layer->getParent() ? layer->getParent() : layer.get();
    if (parent->getChildByTag(kRefreshTag)) return;
    auto banner = engine::makeRef<RefreshChessBoxLayer>();
    banner->createLayer()->setPosition(pt(x, y));
    // The local reference ends with this method, but the node must still be there when its
    // refreshChessCallback keyframe comes.
    banner->keepUntilRemoved();
    parent->addChild(banner->layer.get(), 0, kRefreshTag);
}

// ---------------------------------------------------------------- props

engine::RefPtr<EffectNode> ChessBoxAnimLayer::replaceStrikeNode(int tag) {
    // Takes the node out of the map and hands it over, or gives null if the tag has none. An entry
    // can outlast its own strike; strikeNow() then does nothing, as the call is spent. Callers
    // cast the result to PropStrikeNode, so only nodes of that kind may be stored in strikeNodes_.
    auto it = strikeNodes_.find(tag);
    if (it == strikeNodes_.end()) return nullptr;
    RefPtr<EffectNode> old = it->second;
    strikeNodes_.erase(it);
    return old;
}

void ChessBoxAnimLayer::SetEradicateAnimInChess(double x, double y) {
    if (!layer) return;
    // A second shovel replaces the first, so every use strikes once.
    if (auto old = replaceStrikeNode(kShovelTag)) static_cast<PropStrikeNode*>(old.get())->strikeNow();
    if (layer->getChildByTag(kShovelTag)) layer->removeChildByTag(kShovelTag);
    auto shovel = engine::makeRef<FarmEradicateLayer>([this] {
        // The controller is checked when the shovel strikes, not when it is made, as it may have
        // changed by then.
        if (StagePropertyController) StagePropertyController->shovelAnimCallback();
    });
    shovel->createLayer()->setPosition(pt(x, y));
    shovel->keepUntilRemoved();
    strikeNodes_[kShovelTag] = shovel.get();
    layer->addChild(shovel->layer.get(), 0, kShovelTag);
}

void ChessBoxAnimLayer::SetCartsAnimInChess(double x, double y) {
    // A second cart is ignored while one is crossing. The cart has no strike call, so nothing is
    // lost by that, unlike with the shovel and the wand.
    if (!layer || layer->getChildByTag(kCartTag)) return;
    auto cart = engine::makeRef<FarmCartsLayer>();
    cart->createLayer()->setPosition(pt(x, y));
    cart->keepUntilRemoved();
    layer->addChild(cart->layer.get(), 4, kCartTag);
}

void ChessBoxAnimLayer::SetMagicAnimInChess(double x, double y) {
    if (!layer) return;
    // The old wand strikes before its layer is taken off, so its use still counts although its
    // keyframe will not come.
    if (auto old = replaceStrikeNode(kMagicTag)) static_cast<PropStrikeNode*>(old.get())->strikeNow();
    if (layer->getChildByTag(kMagicTag)) layer->removeChildByTag(kMagicTag);
    auto wand = engine::makeRef<FarmMagicLayer>([this] {
        if (StagePropertyController) StagePropertyController->MagicFruitCallback();
    });
    wand->createLayer()->setPosition(pt(x, y));
    wand->keepUntilRemoved();
    strikeNodes_[kMagicTag] = wand.get();
    layer->addChild(wand->layer.get(), 1, kMagicTag);
}

void ChessBoxAnimLayer::EggBrokenAnimForSelf(int cell, int value, double x, double y, const std::string& animName,
                                             bool flag, bool isjudge, std::function<void()> onEnd) {
    if (!layer) return;
    CatepillarArgs args;
    // Setting the flag at all selects prop use, even when the value passed is false.
    args.flag = flag;
    args.value = value;
    args.isjudge = isjudge;
    RefPtr<CatepillarBase> egg;
    if (isChickenLineCode(value))
        egg = engine::makeRef<CatepillarLayer>(args);
    else if (isDinosaurLineCode(value))
        egg = engine::makeRef<CatepillarLayer2>(args);
    else {
        engine::log("animation layer: no egg-line node for value " + std::to_string(value));
        // Reported as ended, so that a caller waiting for the step goes on.
        if (onEnd) onEnd();
        return;
    }
    egg->createLayer()->setPosition(pt(x, y));
    egg->keepUntilRemoved();
    // Noted before the step plays, because eggStepWritten() later finds the egg by this sprite.
    if (callbackListener && CellArray::isCell(cell)) egg->piece = callbackListener->cb_cgArray[cell].item.cg_Sprite;
    layer->addChild(egg->layer.get(), 0);
    egg->play(animName, cell, this, std::move(onEnd));
}

void ChessBoxAnimLayer::eggStepWritten(const std::shared_ptr<GoodsSprite>& egg, int value, bool isjudge) {
    if (!callbackListener) return;
    // The egg may have moved while its step played: it is found by its
    // sprite, never by the cell it stood on (a gone egg is written nowhere).
    CustomGoodsSprite* piece = callbackListener->cb_cgArray.pieceWithSprite(egg);
    // A piece found by its sprite may have turned into something else or be on its way out; only a
    // live egg takes the new value.
    if (piece && isEggLineCode(piece->cg_value) && piece->cg_move_status != CLEAR_STATUS) {
        piece->setValue(value);
        piece->setCustomGoodsVisible(true);
    }
    // Stands outside the test above: the match check still runs when the egg has gone.
    if (isjudge && callbackListener->flowPort) callbackListener->flowPort->DropCallbackFunction(false);
}

// ---------------------------------------------------------------- bomb and hero mode

void ChessBoxAnimLayer::NineBoom(int, double x, double y) {
    // The leading :: is needed, as inside this class the plain name means this method and not the
    // effect node.
    auto boom = engine::makeRef<::NineBoom>();
    boom->createLayer()->setPosition(pt(x, y));
    boom->keepUntilRemoved();
    addOnce(top(), boom->layer.get(), 2);
}

void ChessBoxAnimLayer::HeroFly(double sx, double sy, int cell, double, std::function<void()> onArrive) {
    engine::Point to = pt(sx, sy);
    // Without a valid cell the target stays at the start point.
    if (callbackListener && CellArray::isCell(cell)) to = callbackListener->getXYWithIndex(cell);
    auto made = ::HeroFly::create(sx, sy, to.x, to.y, std::move(onArrive), &timers_);
    addOnce(top(), made.fly->layer.get(), 2);
    made.fly->layer->runAction(made.action);
}

void ChessBoxAnimLayer::HeroModeBoom(int cell, std::function<void()> onDone) {
    auto boom = engine::makeRef<::HeroModeBoom>(std::move(onDone));
    engine::Point at{0, 0};
    if (callbackListener && CellArray::isCell(cell)) at = callbackListener->getXYWithIndex(cell);
    boom->createLayer()->setPosition(at);
    boom->keepUntilRemoved();
    addOnce(top(), boom->layer.get(), 1);
}

void ChessBoxAnimLayer::eggHatched(int value, double x, double y) {
    // The animal joins the collected pieces first, so it is already listed when the flow is told
    // to gain them.
    AddEggAnimal(value, x, y);
    if (!flow) return;
    flow->GroupDropSource();
    flow->dealDropDataUpdates();
    flow->GainFruitAnimation();
}
