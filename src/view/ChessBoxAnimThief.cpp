// The thief on the board.
#include "view/ChessBoxAnimLayer.h"

#include "board/FruitChessBox.h"
#include "flow/BoardFlow.h"
#include "view/ChessBoxAnimShared.h"

using engine::RefPtr;
using namespace chessbox_anim;

// Places the single thief on a cell and passes the board's orders on to it. Its node is made once
// and reused, and the end of its run is reported to the flow with pigIndex as it stands at that
// moment. Stun, wake and flight take effect only while the node hangs under the layer.
void ChessBoxAnimLayer::AddPigAnimInChess(double x, double y) {
    if (!layer) return;
    if (!pigObj) {
        pigObj = engine::makeRef<ThiefNode>([this] {
            if (flow) flow->thiefRunEnd(pigIndex);
        });
        pigObj->createLayer();
    }
    pigObj->layer->setPosition(pt(x, y));
    addOnce(layer.get(), pigObj->layer.get(), 4, kPigTag);
    pigIndex = callbackListener ? callbackListener->getIndexWithXY(x, y) : 0;
    // A steal takes the hint copy that may still stand on its cell.
    for (auto it = cb_fruitObj.begin(); it != cb_fruitObj.end();) {
        // This reference keeps the copy alive between leaving the map and joining the free list.
        RefPtr<GoodsSpriteTipsNode> tip = it->second;
        ++it;
        if (tip->index == pigIndex) {
            tip->layer->removeChildByTag(kCountBadgeTag);
            if (tip->layer->getParent()) tip->layer->removeFromParent();
            std::erase_if(cb_fruitObj, [&](const auto& kv) { return kv.second.get() == tip.get(); });
            GoodsSpriteTipsObjArr.push_back(tip);
            // The erase may have removed the entry the iterator stood on, so the scan starts over.
            // It ends because the matched copy is gone from the map under all its tags.
            it = cb_fruitObj.begin();
        }
    }
    pigObj->steal();
}

bool ChessBoxAnimLayer::thiefOnBoard() const { return layer && layer->getChildByTag(kPigTag) && pigObj; }

void ChessBoxAnimLayer::PigHitedStun() {
    if (thiefOnBoard()) pigObj->stun();
}

void ChessBoxAnimLayer::PigStunEnds() {
    if (thiefOnBoard()) pigObj->wake();
}

void ChessBoxAnimLayer::PigFleeAnimInChess() {
    if (thiefOnBoard()) pigObj->run();
}
