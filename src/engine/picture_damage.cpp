#include "engine/picture_damage.h"

#include <algorithm>

namespace engine::detail {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelRect changedArea(std::span<const DrawRecord> shown, std::span<const DrawRecord> next) {
    auto same = [](const DrawRecord& a, const DrawRecord& b) { return a.hash == b.hash; };
    std::size_t head = 0;
    while (head < shown.size() && head < next.size() && same(shown[head], next[head])) ++head;
    std::size_t tail = 0;
    while (tail < shown.size() - head && tail < next.size() - head &&
           same(shown[shown.size() - 1 - tail], next[next.size() - 1 - tail]))
        ++tail;
    const auto oldRun = shown.subspan(head, shown.size() - head - tail);
    const auto newRun = next.subspan(head, next.size() - head - tail);
    PixelRect area;
    if (oldRun.size() == newRun.size()) {
        // A pixel no changed draw touches sees the same draws in the same order.
        for (std::size_t i = 0; i < oldRun.size(); ++i) {
            if (same(oldRun[i], newRun[i])) continue;
            area = unite(area, unite(oldRun[i].bounds, newRun[i].bounds));
        }
        return area;
    }
    for (const DrawRecord& d : oldRun) area = unite(area, d.bounds);
    for (const DrawRecord& d : newRun) area = unite(area, d.bounds);
    return area;
}

}  // namespace engine::detail
