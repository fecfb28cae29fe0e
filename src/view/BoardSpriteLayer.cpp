#include "view/BoardSpriteLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/FruitChessBox.h"
#include "engine/actions.h"
#include "frame/ATC.h"
#include "view/ClearingEffects.h"
#include "view/CountBadgePool.h"
#include "view/SpriteTween.h"

namespace {

std::string pieceFrameName(int frame) { return "fruit_type_" + std::to_string(frame) + ".png"; }

}  // namespace

BoardSpriteLayer::BoardSpriteLayer() : layer_(engine::Node::create()) {
    layer_->setAnchorPoint({0, 0});
    layer_->setContentSize({640, 640});
    tick_ = layer_->schedule([this](float) { sync(); }, 0);
}

BoardSpriteLayer::~BoardSpriteLayer() {
    layer_->unschedule(tick_);
    for (auto& [record, m] : mirrors_) {
        m.sprite->stopAllActions();
        giveBackBadge(m);
    }
}

// A badge is only ever hung on its own piece's sprite; one found elsewhere
// is someone else's now and stays where it is.
void BoardSpriteLayer::giveBackBadge(Mirror& m) {
    if (!m.badge) return;
    engine::Node* node = m.badge->getLayer();
    if (node && node->getParent() == m.sprite.get()) node->removeFromParent();
    CountBadgePool::instance().giveBack(std::move(m.badge));
}

BoardSpriteLayer::Mirror* BoardSpriteLayer::mirrorFor(const GoodsSprite* record) {
    // The board asks for each piece's sprite many times a move: the one the
    // last pass noted at the record's place on the layer is found without a search.
    if (record)
        if (Mirror* m = notedAt(record->layerIndex(), record)) return m;
    auto it = mirrors_.find(record);
    return it == mirrors_.end() ? nullptr : &it->second;
}

engine::Sprite* BoardSpriteLayer::spriteFor(const GoodsSprite* record) {
    sync();
    Mirror* m = mirrorFor(record);
    return m ? m->sprite.get() : nullptr;
}

engine::Sprite* BoardSpriteLayer::spriteForCell(int cell) {
    if (!board_ || !CellArray::isCell(cell)) return nullptr;
    return spriteFor(board_->cb_cgArray[cell].item.cg_Sprite.get());
}

// Asked at every sync for each badge waiting for its count: inline.
inline bool BoardSpriteLayer::awaitsCount(const GoodsSprite& record, const Mirror& m) const {
    return m.badgeCount <= 1 && board_ && CellArray::isCell(record.getTag()) && record.hasChild(kCountBadgeTag);
}

engine::Vec2 BoardSpriteLayer::badgePlace(const Mirror& m) const {
    const auto size = m.sprite->getContentSize();
    return {size.width * (0.5f + kBadgeOffsetX), size.height * (0.5f + kBadgeOffsetY)};
}

void BoardSpriteLayer::syncBadge(const GoodsSprite& record, Mirror& m) {
    const bool hung = record.hasChild(kCountBadgeTag);
    if (awaitsCount(record, m)) {
        // A badge the board hung without drawing it: take the count of the piece it belongs to.
        const auto& piece = board_->cb_cgArray[record.getTag()].item;
        if (piece.cg_Sprite.get() == &record) {
            m.badgeCount = piece.cg_count;
            m.badgeValue = piece.cg_value;
        }
    }
    const bool wants = hung && m.badgeCount > 1;
    engine::Node* badge = m.sprite->getChildByTag(kCountBadgeTag);
    if (!wants) {
        if (badge) m.sprite->removeChildByTag(kCountBadgeTag);
        if (!hung) m.badgeCount = 0;
        return;
    }
    if (badge) return;
    const Mirror::Made wanted{m.badgeValue, m.badgeCount, badgePlace(m)};
    engine::Node* node = m.badge ? m.badge->getLayer() : nullptr;
    if (node && !node->getParent()) {
        if (m.badgeMade != wanted) m.badge->show(wanted.value, wanted.count);
    } else {
        m.badge = CountBadgePool::instance().take(wanted.value, wanted.count);
        if (!m.badge) return;
        node = m.badge->getLayer();
    }
    m.badgeMade = wanted;
    node->setPosition(wanted.at);
    m.sprite->addChild(node, 5, kCountBadgeTag);
}

BoardSpriteLayer::Mirror& BoardSpriteLayer::noteMirrorAt(std::size_t index, const std::shared_ptr<GoodsSprite>& rec) {
    auto [it, added] = mirrors_.try_emplace(rec.get());
    Mirror& m = it->second;
    if (added) {
        m.record = rec;
        m.sprite = engine::Sprite::createWithSpriteFrameName(pieceFrameName(rec->frame()));
        m.frame = rec->frame();
        m.sprite->setPosition(rec->getPosition());
        layer_->addChild(m.sprite.get(), rec->getLocalZOrder());
    }
    if (order_.size() <= index) order_.resize(index + 1);
    order_[index] = {rec.get(), &m};
    return m;
}

void BoardSpriteLayer::bringInLine(const GoodsSprite& rec, Mirror& m) {
    m.revision = rec.revision();
    m.stale = false;
    if (m.frame != rec.frame()) {
        m.frame = rec.frame();
        showPieceFrame(*m.sprite, rec.frame());
    }
    m.sprite->setVisible(rec.isVisible());
    if (m.sprite->getLocalZOrder() != rec.getLocalZOrder()) layer_->reorderChild(m.sprite.get(), rec.getLocalZOrder());
    if (m.moving == 0) m.sprite->setPosition(rec.getPosition());
    syncBadge(rec, m);
    noteAwaiting(rec, m);
}

// Pieces change frames at every clear and landing: the frames are kept by
// number instead of being named and looked up each time.
void BoardSpriteLayer::showPieceFrame(engine::Sprite& sprite, int frame) {
    constexpr int kFramesKept = 256;
    const auto& cache = engine::SpriteFrameCache::getInstance();
    if (pieceFramesAt_ != cache.version()) {
        pieceFrames_.clear();
        pieceFramesAt_ = cache.version();
    }
    engine::SpriteFrame* kept = nullptr;
    if (frame >= 0 && frame < kFramesKept) {
        const auto at = static_cast<std::size_t>(frame);
        if (at >= pieceFrames_.size()) pieceFrames_.resize(at + 1);
        if (!pieceFrames_[at]) pieceFrames_[at] = cache.getSpriteFrameByName(pieceFrameName(frame));
        kept = pieceFrames_[at].get();
    }
    // A frame that is not there is named, so that the sprite says so and keeps the frame it shows.
    if (kept) sprite.setSpriteFrame(kept);
    else sprite.setSpriteFrame(pieceFrameName(frame));
}

// A badge waiting for its count reads the board's piece, which changes
// apart from the record: it is looked at on every sync until it has one.
void BoardSpriteLayer::noteAwaiting(const GoodsSprite& rec, Mirror& m) {
    const bool awaits = awaitsCount(rec, m);
    if (awaits == m.awaiting) return;
    m.awaiting = awaits;
    if (awaits) awaiting_.push_back(&m);
    else std::erase(awaiting_, &m);
}

void BoardSpriteLayer::markStale(Mirror& m) {
    if (m.stale) return;
    m.stale = true;
    stale_.push_back(&m);
}

void BoardSpriteLayer::sync() {
    if (!board_) return;
    // Runs many times a frame, most often over a board where nothing
    // changed: then only what was marked stale and the waiting badges are
    // looked at; otherwise also the pieces whose records changed.
    const auto& children = board_->cb_layer.children;
    if (children.size() != childrenSeen_ || board_->cb_layer.clears != clearsSeen_) {
        syncEveryPiece();
        return;
    }
    if (!board_->cb_layer.changed.empty()) {
        syncChangedPieces();
        return;
    }
    if (!stale_.empty()) {
        for (Mirror* m : std::exchange(stale_, {})) {
            if (m->stale) bringInLine(*m->record, *m);
        }
    }
    for (std::size_t i = 0; i < awaiting_.size();) {
        Mirror* m = awaiting_[i];
        syncBadge(*m->record, *m);
        noteAwaiting(*m->record, *m);  // may take it off the list
        if (i < awaiting_.size() && awaiting_[i] == m) ++i;
    }
}

void BoardSpriteLayer::syncChangedPieces() {
    const auto& children = board_->cb_layer.children;
    board_->cb_layer.changed.takeInto(changed_);
    // Most often one record changed since the last sync and nothing else is
    // due (a badge redrawn on the board's walk over every cell): it is
    // brought in line without the list of the due.
    if (changed_.size() == 1 && stale_.empty() && awaiting_.empty()) {
        const GoodsSprite* rec = changed_.front();
        const std::size_t i = rec->layerIndex();
        if (rec->isOnLayer() && i < children.size() && children[i].get() == rec) {
            Mirror& m = mirrorAt(i, children[i]);
            bringInLineIfDue(*rec, m);
            return;
        }
    }
    due_.clear();
    for (const GoodsSprite* rec : changed_) {
        const std::size_t i = rec->layerIndex();
        // A record leaving the layer takes its mirror along: that is the walk's job.
        if (!rec->isOnLayer() || i >= children.size() || children[i].get() != rec) {
            syncEveryPiece();
            return;
        }
        due_.push_back(i);
    }
    for (const Mirror* m : stale_)
        if (m->stale) due_.push_back(m->record->layerIndex());
    for (const Mirror* m : awaiting_) due_.push_back(m->record->layerIndex());
    stale_.clear();
    // In the layer's order, as the walk over every piece brings them in line;
    // most often they are in it already.
    if (!std::is_sorted(due_.begin(), due_.end())) std::sort(due_.begin(), due_.end());
    due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
    for (const std::size_t i : due_) {
        const auto& rec = children[i];
        Mirror& m = mirrorAt(i, rec);
        bringInLineIfDue(*rec, m);
    }
}

void BoardSpriteLayer::syncEveryPiece() {
    const auto& children = board_->cb_layer.children;
    board_->cb_layer.changed.takeInto(changed_);
    childrenSeen_ = children.size();
    clearsSeen_ = board_->cb_layer.clears;
    stale_.clear();
    ++pass_;
    std::size_t present = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& rec = children[i];
        if (!rec || !rec->isOnLayer()) continue;
        Mirror& m = mirrorAt(i, rec);
        if (m.pass != pass_) {
            m.pass = pass_;
            ++present;
        }
        bringInLineIfDue(*rec, m);
    }
    if (present == mirrors_.size()) return;
    order_.clear();  // its mirrors may go
    for (auto it = mirrors_.begin(); it != mirrors_.end();) {
        if (it->second.pass == pass_) {
            ++it;
            continue;
        }
        if (it->second.awaiting) std::erase(awaiting_, &it->second);
        giveBackBadge(it->second);
        it->second.sprite->removeFromParent();
        it = mirrors_.erase(it);
    }
}

void BoardSpriteLayer::drawCountBadge(int cell, int count) {
    if (!board_ || !CellArray::isCell(cell)) return;
    const auto& piece = board_->cb_cgArray[cell].item;
    sync();
    Mirror* m = mirrorFor(piece.cg_Sprite.get());
    if (!m) return;
    // The board redraws every piece's badge after each clear, mostly as the
    // sync has just left it: none at all on a piece the board hangs none on
    // (most of them, told first), or with this value and count.
    const bool valueKept = m->badgeValue == piece.cg_value;
    m->badgeValue = piece.cg_value;
    if (m->badgeCount == 0 && !m->awaiting && !piece.cg_Sprite->hasChild(kCountBadgeTag) &&
        !m->sprite->getChildByTag(kCountBadgeTag))
        return;
    // Drawn afresh, unless the badge there was made for the same piece,
    // count and place: a badge has no timeline, so the same one looks the same.
    const bool same = m->badgeMade.value == piece.cg_value && m->badgeMade.count == count && m->badgeMade.at == badgePlace(*m);
    if (same && m->badgeCount == count && valueKept) return;
    if (!same) m->sprite->removeChildByTag(kCountBadgeTag);
    m->badgeCount = count;
    syncBadge(*piece.cg_Sprite, *m);
    noteAwaiting(*piece.cg_Sprite, *m);
}

engine::RefPtr<engine::Sprite> BoardSpriteLayer::spriteAt(engine::Point at) {
    sync();
    // Two pieces may stand on one spot for a moment: the one drawn on top
    // (highest z, then the later on the board) is taken, never the first by
    // address, which changes from run to run.
    if (!board_) return nullptr;
    engine::Sprite* found = nullptr;
    for (const auto& rec : board_->cb_layer.children) {
        const Mirror* m = rec ? mirrorFor(rec.get()) : nullptr;
        if (!m || !m->sprite->isVisible()) continue;
        const auto p = m->sprite->getPosition();
        if (std::abs(p.x - at.x) < 1 && std::abs(p.y - at.y) < 1 &&
            (!found || m->sprite->getLocalZOrder() >= found->getLocalZOrder()))
            found = m->sprite.get();
    }
    return found;
}

void BoardSpriteLayer::squash(engine::Sprite* s) {
    if (!s) return;
    constexpr float rate = static_cast<float>(ATC::EASE_RATE);
    s->runAction(engine::Sequence::create({engine::EaseOut::create(engine::ScaleTo::create(0, 0.7f, 1.0f), rate),
                                           engine::EaseInOut::create(engine::ScaleTo::create(2.0f / 30, 1.0f, 0.6f), rate),
                                           engine::EaseInOut::create(engine::ScaleTo::create(3.0f / 30, 0.8f, 1.1f), rate),
                                           engine::ScaleTo::create(4.0f / 30, 1.0f, 1.0f)}));
}

void BoardSpriteLayer::runGoodsMoveAction(int tag, const GoodsMoveAction& a, std::function<void()> onEnd) {
    sync();
    const GoodsSprite* record = board_ ? board_->cb_layer.getChildByTag(tag) : nullptr;
    Mirror* m = record ? mirrorFor(record) : nullptr;
    if (!m) {
        if (onEnd) onEnd();
        return;
    }
    ++m->moving;
    const GoodsSprite* key = record;
    std::function<void()> done = [this, key, onEnd = std::move(onEnd)] {
        if (Mirror* mm = mirrorFor(key)) {
            --mm->moving;
            markStale(*mm);  // its place follows the record again
        }
        if (onEnd) onEnd();
        sync();
    };
    m->sprite->runAction(SpriteTween::pieceMove(a, std::move(done)));
}
