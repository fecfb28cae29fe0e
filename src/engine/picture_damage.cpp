#include "engine/picture_damage.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine::detail {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

namespace {

long long areaOf(const PixelRect& r) {
    return r.empty() ? 0 : static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
}

// What of `a` lies outside `b`, as up to four rectangles added to `out`.
void cutAway(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out) {
    const PixelRect common = intersect(a, b);
    if (common.empty()) {
        out.push_back(a);
        return;
    }
    const PixelRect pieces[] = {{a.x0, a.y0, a.x1, common.y0},
                                {a.x0, common.y1, a.x1, a.y1},
                                {a.x0, common.y0, common.x0, common.y1},
                                {common.x1, common.y0, a.x1, common.y1}};
    for (const PixelRect& p : pieces)
        if (!p.empty()) out.push_back(p);
}

// Pixels a merge draws that neither rectangle needed.
long long waste(const PixelRect& a, const PixelRect& b) { return areaOf(unite(a, b)) - areaOf(a) - areaOf(b); }

// Changed rectangles gathered into a few parts. A rectangle joins the part
// it adds least to while that costs little; past the limit the two parts
// that join at least cost become one.
class Parts {
public:
    explicit Parts(std::size_t maxParts) : max_(std::max<std::size_t>(maxParts, 1)) { parts_.reserve(max_ + 1); }

    void add(const PixelRect& r) {
        if (r.empty()) return;
        // A part that holds it already is the one it adds least to (no
        // part can take it for less), and stays as it is: the common case
        // of a sparkle moving within its own part. The part that held the
        // last one is asked first: a system's sparkles come one after another.
        if (holder_ < parts_.size() && contains(parts_[holder_], r)) return;
        for (std::size_t k = 0; k < parts_.size(); ++k)
            if (contains(parts_[k], r)) {
                holder_ = k;
                return;
            }
        std::size_t best = parts_.size();
        long long bestWaste = kJoinBelow;
        for (std::size_t k = 0; k < parts_.size(); ++k) {
            const long long w = waste(parts_[k], r);
            if (w < bestWaste) {
                bestWaste = w;
                best = k;
            }
        }
        if (best < parts_.size()) {
            parts_[best] = unite(parts_[best], r);
            return;
        }
        parts_.push_back(r);
        if (parts_.size() > max_) joinCheapestPair();
    }

    // The parts, none overlapping another, so that a pixel is redrawn once:
    // where two meet, the later one gives up what the earlier one covers.
    std::vector<PixelRect> take() {
        std::vector<PixelRect> apart;
        std::vector<PixelRect> pieces, left;  // their room is kept from part to part
        for (const PixelRect& part : parts_) {
            pieces.assign(1, part);
            for (std::size_t e = 0, earlier = apart.size(); e < earlier; ++e) {
                left.clear();
                for (const PixelRect& piece : pieces) cutAway(piece, apart[e], left);
                pieces.swap(left);
            }
            apart.insert(apart.end(), pieces.begin(), pieces.end());
        }
        return apart;
    }

private:
    // About a 64 x 64 square: nearby changes share a part.
    static constexpr long long kJoinBelow = 4096;

    void joinCheapestPair() {
        std::size_t a = 0, b = 1;
        long long least = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < parts_.size(); ++i)
            for (std::size_t j = i + 1; j < parts_.size(); ++j)
                if (const long long w = waste(parts_[i], parts_[j]); w < least) {
                    least = w;
                    a = i;
                    b = j;
                }
        parts_[a] = unite(parts_[a], parts_[b]);
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(b));
    }

    std::size_t max_;
    std::vector<PixelRect> parts_;
    std::size_t holder_ = 0;  // the part that held the last rectangle added (any part, after a join)
};

// The draws of a run by their hashes: an open table of each hash's first
// draw not yet passed, and a link from each draw to the next with its hash.
// A look-up costs a probe or two where a sorted list's search costs a
// branch the processor cannot guess at each of its steps. The table keeps
// its room from run to run (every frame pairs its draws): a slot is in use
// when it carries the stamp of the current run, so none is cleared.
class DrawsByHash {
public:
    void index(std::span<const DrawRecord> draws) {
        std::size_t size = 4;
        while (size < 2 * draws.size()) size <<= 1;
        if (slots_.size() != size) {
            slots_.assign(size, Slot{});
            stamp_ = 0;
        }
        if (++stamp_ == 0) {  // wrapped: no slot may look in use
            for (Slot& slot : slots_) slot.stamp = 0;
            stamp_ = 1;
        }
        mask_ = size - 1;
        link_.resize(draws.size());
        // From the last draw back, each put in front of its hash's list: the lists run in order.
        for (std::size_t j = draws.size(); j-- > 0;) {
            const auto at = static_cast<std::uint32_t>(j);
            Slot& slot = slots_[slotOf(draws[j].hash)];
            if (slot.stamp != stamp_) {
                slot = {draws[j].hash, stamp_, at};
                link_[j] = kNoDraw;
            } else {
                link_[j] = slot.first;
                slot.first = at;
            }
        }
    }
    // The first draw at or after `from` with this hash (kNone if none);
    // `from` never goes back between calls.
    std::size_t firstFrom(std::uint64_t hash, std::size_t from) {
        Slot& slot = slots_[slotOf(hash)];
        if (slot.stamp != stamp_) return kNone;
        std::uint32_t j = slot.first;
        while (j != kNoDraw && j < from) j = link_[j];
        slot.first = j;
        return j == kNoDraw ? kNone : j;
    }
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

private:
    static constexpr std::uint32_t kNoDraw = std::numeric_limits<std::uint32_t>::max();
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t stamp = 0;
        std::uint32_t first = kNoDraw;
    };
    std::size_t slotOf(std::uint64_t hash) const {
        std::size_t slot = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 40) & mask_;
        while (slots_[slot].stamp == stamp_ && slots_[slot].hash != hash) slot = (slot + 1) & mask_;
        return slot;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> link_;
    std::uint32_t stamp_ = 0;
    std::size_t mask_ = 0;
};

// Pairs the draws of two runs in order by their hashes: each draw of `older`
// takes the first unpaired draw of `newer` with its hash after the last
// pair; what stays unpaired on either side changed.
void pairByHash(std::span<const DrawRecord> older, std::span<const DrawRecord> newer, Parts& parts) {
    thread_local DrawsByHash byHash;
    byHash.index(newer);
    std::size_t next = 0;  // the first draw of `newer` not yet passed
    for (const DrawRecord& d : older) {
        const std::size_t j = byHash.firstFrom(d.hash, next);
        if (j == DrawsByHash::kNone) {
            parts.add(d.bounds);
            continue;
        }
        for (; next < j; ++next) parts.add(newer[next].bounds);
        ++next;
    }
    for (; next < newer.size(); ++next) parts.add(newer[next].bounds);
}

}  // namespace

std::vector<PixelRect> changedParts(std::span<const DrawRecord> shown, std::span<const DrawRecord> next,
                                    std::size_t maxParts) {
    auto same = [](const DrawRecord& a, const DrawRecord& b) { return a.hash == b.hash; };
    std::size_t head = 0;
    while (head < shown.size() && head < next.size() && same(shown[head], next[head])) ++head;
    std::size_t tail = 0;
    while (tail < shown.size() - head && tail < next.size() - head &&
           same(shown[shown.size() - 1 - tail], next[next.size() - 1 - tail]))
        ++tail;
    const auto oldRun = shown.subspan(head, shown.size() - head - tail);
    const auto newRun = next.subspan(head, next.size() - head - tail);
    Parts parts(maxParts);
    if (oldRun.size() == newRun.size()) {
        for (std::size_t i = 0; i < oldRun.size(); ++i) {
            if (same(oldRun[i], newRun[i])) continue;
            parts.add(oldRun[i].bounds);
            parts.add(newRun[i].bounds);
        }
    } else {
        pairByHash(oldRun, newRun, parts);
    }
    return parts.take();
}

std::vector<PartFrom> firstDrawsInParts(std::span<const PixelRect> parts, std::span<const DrawRecord> draws) {
    // A smaller piece costs each draw a look more than it saves; and a few dozen pieces are enough.
    constexpr long long kWorthSplitting = 1024;
    constexpr std::size_t kMostPieces = 48;
    // Room for the most pieces, and the few a cut adds beyond them, made once.
    std::vector<PartFrom> pieces, split;
    pieces.reserve(std::max(parts.size(), kMostPieces) + 4);
    split.reserve(pieces.capacity());
    for (const PixelRect& part : parts) pieces.push_back({part, 0});
    std::vector<PixelRect> rest;
    rest.reserve(4);
    // The latest cover first: a pixel shows the draws from the last one over it on.
    for (std::size_t i = draws.size(); i-- > 0 && pieces.size() < kMostPieces;) {
        const DrawRecord& d = draws[i];
        if (d.cover.empty()) continue;
        split.clear();
        for (const PartFrom& piece : pieces) {
            const PixelRect common = intersect(piece.area, d.cover);
            if (piece.firstDraw >= d.number || areaOf(common) < kWorthSplitting) {
                split.push_back(piece);
                continue;
            }
            split.push_back({common, d.number});
            rest.clear();
            cutAway(piece.area, d.cover, rest);
            for (const PixelRect& r : rest) split.push_back({r, piece.firstDraw});
        }
        pieces.swap(split);
    }
    return pieces;
}

void dropHidden(std::vector<DrawRecord>& records, std::vector<std::uint8_t>& hidden) {
    constexpr std::size_t kCovers = 4;
    PixelRect covers[kCovers];
    std::size_t count = 0;
    PixelRect anyCover;  // the bounds of the covers: a draw outside them is inside none
    hidden.assign(records.size(), 0);
    bool any = false;
    for (std::size_t i = records.size(); i-- > 0;) {
        const DrawRecord& d = records[i];
        if (!d.bounds.empty() && contains(anyCover, d.bounds) &&
            std::any_of(covers, covers + count, [&](const PixelRect& c) { return contains(c, d.bounds); })) {
            hidden[i] = any = true;
            continue;
        }
        if (d.cover.empty()) continue;
        if (count < kCovers) {
            covers[count++] = d.cover;
            anyCover = unite(anyCover, d.cover);
            continue;
        }
        PixelRect* smallest = std::min_element(covers, covers + kCovers, [](const PixelRect& a, const PixelRect& b) {
            return areaOf(a) < areaOf(b);
        });
        if (areaOf(*smallest) < areaOf(d.cover)) {
            *smallest = d.cover;
            anyCover = {};
            for (const PixelRect& c : covers) anyCover = unite(anyCover, c);
        }
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!hidden[i]) records[kept++] = records[i];
    records.resize(kept);
}

}  // namespace engine::detail
