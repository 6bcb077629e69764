#pragma once
// The largest floor laid full of closed belt loops: two rows each, an assembler every fourth
// cell, an input at the start of each row, so items keep circulating and nothing is sold. The
// floor benchmarks play it and tools/mekanova_floor_save saves it for the browser page.

#include "game/floor/Factory.h"

namespace mk::closedloops {

constexpr int kFactory = 5;  // the 20 x 33 floor
constexpr int kRows = 20, kCols = 33;
constexpr int kItem = 1;

inline void LayLoops(Factory& f) {
  f.CellRows = kRows;
  f.CellCols = kCols;
  f.LstClsCellInfo.clear();
  for (int r = 0; r < kRows; ++r) {
    const bool right = r % 2 == 0;
    for (int c = 0; c < kCols; ++c) {
      int kind = c % 4 == 2 ? Factory::kProduct1 : Factory::kBelt;
      int arrow = right ? 1 : 3;
      if (c == 0) {
        kind = Factory::kInput;
        arrow = right ? 1 : 2;
      } else if (c == kCols - 1) {
        arrow = right ? 4 : 3;
      }
      Factory::ClsCell cell(r * kCols + c, "Cell000", r, c, kind);
      cell.CellArrow1 = arrow;
      cell.OutPutitem = kind == Factory::kBelt ? 0 : kItem;
      f.LstClsCellInfo.push_back(cell);
    }
  }
}

}  // namespace mk::closedloops
