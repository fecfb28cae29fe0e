// Places rectangles on a sheet of fixed width, in rows (tallest first).
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct PackItem {
  std::string name;
  int w = 0, h = 0;
  int x = 0, y = 0;  // filled in by pack()
};

// Returns the sheet height (a multiple of 4). Items keep their order in the
// vector; `padding` transparent pixels separate neighbours and the edges.
// Throws when an item is wider than the sheet.
int pack(std::vector<PackItem>& items, int sheetWidth, int padding);

}  // namespace artgen
