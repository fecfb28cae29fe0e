/*
 * Fills the sheet row by row from an index list sorted by height, so the caller's vector is never
 * reordered and only x and y are written.
 */
#include "packer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace artgen {

int pack(std::vector<PackItem>& items, int sheetWidth, int padding) {
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal heights keep the recipe order and the sheet is reproducible.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].h > items[b].h; });
  int x = padding, y = padding, rowHeight = 0;
  for (size_t i : order) {
    PackItem& it = items[i];
    if (it.w + 2 * padding > sheetWidth)
      throw std::runtime_error(it.name + " is wider than the sheet (" + std::to_string(sheetWidth) + ")");
    if (x + it.w + padding > sheetWidth) {
      x = padding;
      y += rowHeight + padding;
      rowHeight = 0;
    }
    it.x = x;
    it.y = y;
    x += it.w + padding;
    rowHeight = std::max(rowHeight, it.h);
  }
  int height = y + rowHeight + padding;
  // Rounds up to a multiple of 4: 61 gives 64 / 4 * 4 = 64, and 64 stays 64.
  return (height + 3) / 4 * 4;
}

}  // namespace artgen
