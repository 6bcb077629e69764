#include "game/floor/ItemSystem.h"
#include "game/state/IncomeHistory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "game/floor/Factory.h"
#include "game/floor/Item.h"
#include "game/floor/ObjectPool.h"
#include "game/state/ClsData.h"

namespace mk {

namespace {
// Routing answers that need the item: a separator's or an assembler's.
constexpr int kAsk = INT_MIN;
// A cached place that must be worked out again.
constexpr int kNoCache = INT_MIN;
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// ---- Grid lookups of the hot path ----
//
// The scans test the cells from index 0 upward and answer the first window that holds the
// coordinate. A window is less than a pitch wide on each side (1.36 of 2.7 at most), so only
// the two cells whose centres bracket the coordinate can hold it: testing those two, lower
// index first, with the very same float centres and comparisons, gives the scan's answer.

namespace {

inline bool InWindow(float v, float centre, float half) { return centre - half < v && v < centre + half; }

// t is the coordinate in pitches from cell 0's centre.
inline int Bracket(float t, float v, float half, const std::vector<float>& centres) {
  const int n = int(centres.size());
  if (!(t > -2.f && t < float(n) + 1.f)) return -1;  // also false for NaN
  const int f = int(t + 2.f) - 2;                     // floor, t + 2 being positive
  if (f >= 0 && f < n && InWindow(v, centres[size_t(f)], half)) return f;
  if (f + 1 >= 0 && f + 1 < n && InWindow(v, centres[size_t(f + 1)], half)) return f + 1;
  return -1;
}

}  // namespace

void Factory::RebuildGrid() {
  ++grid_.generation;
  grid_.rows = CellRows;
  grid_.cols = CellCols;
  grid_.startX = CellStartX;
  grid_.startY = CellStartY;
  grid_.pitchX = CellWidth;
  grid_.pitchY = CellHeight;
  grid_.invPitchX = CellWidth != 0 ? 1.f / CellWidth : 0.f;
  grid_.invPitchY = CellHeight != 0 ? 1.f / CellHeight : 0.f;
  grid_.rowCentre.assign(size_t(std::max(CellRows, 0)), 0.f);
  grid_.colCentre.assign(size_t(std::max(CellCols, 0)), 0.f);
  // The same expressions as the scans, so the centres are bit for bit the same.
  for (int r = 0; r < CellRows; ++r) grid_.rowCentre[size_t(r)] = CellStartY - CellHeight * float(r);
  for (int c = 0; c < CellCols; ++c) grid_.colCentre[size_t(c)] = CellStartX + CellWidth * float(c);
  // Bounds as the scans compute them (centre - half, centre + half); the padding never matches.
  const float halves[3] = {1.2f, 0.7f, 1.36f};
  auto fill = [&](const std::vector<float>& centres, std::vector<float>& lo, std::vector<float>& hi, float half) {
    const size_t n = centres.size(), pad = GridWindows::kPad;
    lo.assign(n + 2 * pad, kInf);
    hi.assign(n + 2 * pad, -kInf);
    for (size_t i = 0; i < n; ++i) {
      lo[i + pad] = centres[i] - half;
      hi[i + pad] = centres[i] + half;
    }
  };
  for (int h = 0; h < 3; ++h) {
    fill(grid_.rowCentre, grid_.rowLo[h], grid_.rowHi[h], halves[h]);
    fill(grid_.colCentre, grid_.colLo[h], grid_.colHi[h], halves[h]);
  }
}

int Factory::RowFast(float y, float half) const {
  return Bracket((grid_.startY - y) * grid_.invPitchY, y, half, grid_.rowCentre);
}

int Factory::ColFast(float x, float half) const {
  return Bracket((x - grid_.startX) * grid_.invPitchX, x, half, grid_.colCentre);
}

int Factory::SeparatorAnswer(const ClsCell& c, int item) {
  if (item == c.CellArrow2Item) return c.CellArrow2;
  if (item == c.CellArrow3Item) return c.CellArrow3;
  return c.CellArrow1;
}

int Factory::RouteFast(float x, float y, int item, int arrowCurr) {
  // The core is narrow along the way of travel and wide across it.
  const bool horizontal = arrowCurr == 1 || arrowCurr == 3;
  const bool vertical = arrowCurr == 2 || arrowCurr == 4;
  int r = RowFast(y, horizontal ? 1.2f : 0.7f);
  int c = ColFast(x, vertical ? 1.2f : 0.7f);
  const size_t count = LstClsCellInfo.size();
  if (r >= 0 && c >= 0) {
    const size_t k = size_t(r) * size_t(CellCols) + size_t(c);
    if (k >= count) return kRouteFailed;
    const ClsCell& cell = LstClsCellInfo[k];
    switch (cell.CellKind) {
      case kInput:
      case kBelt:
        return cell.CellArrow1;
      case kOutput:
        return kRouteSold;
      case kSeparator:
        return SeparatorAnswer(cell, item);
      case kProduct1:
        // The assembler's own product passes; anything else is stored or refused.
        if (item == cell.OutPutitem) return cell.CellArrow1;
        return ItemDirectArrow6(int(k), item);
      default:
        return kRouteKeep;
    }
  }
  r = RowFast(y, 1.36f);
  c = ColFast(x, 1.36f);
  if (r < 0 || c < 0) return kRouteEnd;
  const size_t k = size_t(r) * size_t(CellCols) + size_t(c);
  if (k >= count) return kRouteFailed;
  const int kind = LstClsCellInfo[k].CellKind;
  return kind == kNullCell || kind == kEmptyCell ? kRouteEnd : kRouteKeep;
}

// ---- The item list ----

void ItemSystem::Reserve(size_t n) {
  hot_.reserve(n);
  nodes_.reserve(n);
  items_.reserve(n);
}

void ItemSystem::Add(Node& obj, Item& item, float x, float y) {
  if (item.slot >= 0 && size_t(item.slot) < nodes_.size() && nodes_[size_t(item.slot)] == &obj) {
    Hot& h = hot_[size_t(item.slot)];
    h.x = h.px = x;
    h.y = h.py = y;
    h.cacheDir = kNoCache;
    return;
  }
  item.slot = int(hot_.size());
  hot_.push_back(Hot{x, y, x, y, item.productTimer, item.itemidx, item.itemDirection, item.tmpitemDirection, 0,
                     kNoCache, 0, 0});
  nodes_.push_back(&obj);
  items_.push_back(&item);
}

int ItemSystem::SlotOf(const Node& obj) const {
  const Item* item = obj.Get<Item>();
  if (!item || item->slot < 0 || size_t(item->slot) >= nodes_.size() || nodes_[size_t(item->slot)] != &obj)
    return -1;
  return item->slot;
}

std::map<int, int> ItemSystem::CountByIndex() const {
  std::map<int, int> counts;
  for (const Hot& h : hot_) ++counts[h.itemidx];
  return counts;
}

void ItemSystem::ReturnToPool(Node& obj) {
  ObjectPool* pool = Singleton<ObjectPool>::Instance();
  if (pool && pool->PushToPool(Factory::kItemPool, &obj, nullptr)) return;
  obj.SetActive(false);  // no pool to take it: at least it leaves the floor
}

Node& ItemSystem::Detach(size_t i) {
  Item& item = *items_[i];
  Node& obj = *nodes_[i];
  const Hot& h = hot_[i];
  item.itemidx = h.itemidx;
  item.itemDirection = h.direction;
  item.tmpitemDirection = h.tmpDirection;
  item.productTimer = h.timer;
  item.slot = -1;
  const size_t last = hot_.size() - 1;
  if (i != last) {
    hot_[i] = hot_[last];
    nodes_[i] = nodes_[last];
    items_[i] = items_[last];
    items_[i]->slot = int(i);
  }
  hot_.pop_back();
  nodes_.pop_back();
  items_.pop_back();
  return obj;
}

void ItemSystem::Remove(size_t i) { ReturnToPool(Detach(i)); }

namespace {

// Lowest of the two bracketing cells whose window holds v, or -1. `lo` and `hi` point at cell 0
// of padded bound arrays.
inline int Pick(int f, float v, const float* lo, const float* hi) {
  const bool a = lo[f] < v && v < hi[f];
  const bool b = lo[f + 1] < v && v < hi[f + 1];
  return a ? f : (b ? f + 1 : -1);
}

// The cell at or below t (the coordinate in pitches from cell 0), held within -2 .. n so that
// the cells around it lie in the padding; NaN counts as far below.
inline int Floor(float t, float n) {
  if (!(t > -2.f)) t = -2.f;
  if (t > n) t = n;
  return int(t + 2.f) - 2;
}

// The grid as one step sees it: window bounds of both axes (cell 0 first, padding around).
struct Windows {
  const float* rowLo[3];
  const float* rowHi[3];
  const float* colLo[3];
  const float* colHi[3];
  float startX, startY, invX, invY, rows, cols;
  int width, cells;
};

}  // namespace

// What the floor answers per cell, for this step: the core answers of all cells, then the
// answers between cores, then the answer off the grid. Records change kind and arrows only
// between steps, so the table holds for the whole step; separators and assemblers are asked
// per item, as their answer depends on it (and an assembler's on its storage).
void ItemSystem::BuildAnswers() {
  const Factory& f = floor_;
  const int rows = std::max(f.CellRows, 0), cols = std::max(f.CellCols, 0);
  const size_t n = size_t(rows) * size_t(cols);
  answers_.resize(2 * n + 1);
  const size_t count = f.LstClsCellInfo.size();
  for (size_t k = 0; k < n; ++k) {
    if (k >= count) {
      answers_[k] = answers_[n + k] = Factory::kRouteFailed;
      continue;
    }
    const Factory::ClsCell& c = f.LstClsCellInfo[k];
    int core = Factory::kRouteKeep;
    switch (c.CellKind) {
      case Factory::kInput:
      case Factory::kBelt:
        core = c.CellArrow1;
        break;
      case Factory::kOutput:
        core = Factory::kRouteSold;
        break;
      case Factory::kSeparator:
      case Factory::kProduct1:
        core = kAsk;
        break;
    }
    answers_[k] = core;
    answers_[n + k] = c.CellKind == Factory::kNullCell || c.CellKind == Factory::kEmptyCell ? Factory::kRouteEnd
                                                                                           : Factory::kRouteKeep;
  }
  answers_[2 * n] = Factory::kRouteEnd;
}

// Where an item is, as a slot of the answer table: the core of a cell (narrow along the way
// of travel, wide across it), the cell it is over between cores, or off the grid. The answer
// can only change when the moving coordinate crosses a window bound, so the nearest bounds
// ahead are kept with it and the place is worked out again only when one is passed.
static void Locate(ItemSystem::Hot& h, const Windows& w) {
  using GW = Factory::GridWindows;
  const float x = h.x, y = h.y;
  const int d = h.direction;
  const bool horizontal = d == 1 || d == 3, vertical = d == 2 || d == 4;
  const int fy = Floor((w.startY - y) * w.invY, w.rows);
  const int fx = Floor((x - w.startX) * w.invX, w.cols);
  const int rowHalf = horizontal ? GW::kCore12 : GW::kCore07;
  const int colHalf = vertical ? GW::kCore12 : GW::kCore07;
  const int coreRow = Pick(fy, y, w.rowLo[rowHalf], w.rowHi[rowHalf]);
  const int coreCol = Pick(fx, x, w.colLo[colHalf], w.colHi[colHalf]);
  if (coreRow >= 0 && coreCol >= 0) {
    h.slot = coreRow * w.width + coreCol;
  } else {
    const int realRow = Pick(fy, y, w.rowLo[GW::kReal], w.rowHi[GW::kReal]);
    const int realCol = Pick(fx, x, w.colLo[GW::kReal], w.colHi[GW::kReal]);
    h.slot = realRow >= 0 && realCol >= 0 ? w.cells + realRow * w.width + realCol : 2 * w.cells;
  }
  h.cacheDir = d;
  if (!horizontal && !vertical) return;  // at rest the place cannot change
  // The windows along the way of travel: the narrow core and the real window. A window is
  // entered once the coordinate is past its near bound and left once it reaches the far one.
  const float v = horizontal ? x : y;
  const int f = horizontal ? fx : fy;
  const float* const* lo = horizontal ? w.colLo : w.rowLo;
  const float* const* hi = horizontal ? w.colHi : w.rowHi;
  const bool increasing = d == 1 || d == 2;
  float a = increasing ? kInf : -kInf, b = a;
  for (int half : {int(GW::kCore07), int(GW::kReal)}) {
    for (int c = f - 2; c <= f + 3; ++c) {
      const float l = lo[half][c], u = hi[half][c];
      if (increasing) {
        if (l >= v && l < a) a = l;
        if (u > v && u < b) b = u;
      } else {
        if (l < v && l > a) a = l;
        if (u <= v && u > b) b = u;
      }
    }
  }
  h.bound1 = a;
  h.bound2 = b;
}

// True while the item is where Locate last found it.
static inline bool StillThere(const ItemSystem::Hot& h) {
  switch (h.cacheDir) {
    case 1: return h.x <= h.bound1 && h.x < h.bound2;
    case 2: return h.y <= h.bound1 && h.y < h.bound2;
    case 3: return h.x > h.bound1 && h.x >= h.bound2;
    case 4: return h.y > h.bound1 && h.y >= h.bound2;
  }
  return true;
}

void ItemSystem::Step(float dt) {
  floor_.EnsureGrid();
  const Factory::GridWindows& g = floor_.grid();
  if (g.generation != generation_) {
    generation_ = g.generation;
    for (Hot& h : hot_) h.cacheDir = kNoCache;
  }
  BuildAnswers();
  constexpr int pad = Factory::GridWindows::kPad;
  Windows w;
  for (int k = 0; k < 3; ++k) {
    w.rowLo[k] = g.rowLo[k].data() + pad;
    w.rowHi[k] = g.rowHi[k].data() + pad;
    w.colLo[k] = g.colLo[k].data() + pad;
    w.colHi[k] = g.colHi[k].data() + pad;
  }
  w.startX = g.startX;
  w.startY = g.startY;
  w.invX = g.invPitchX;
  w.invY = g.invPitchY;
  w.rows = float(g.rowCentre.size());
  w.cols = float(g.colCentre.size());
  w.width = int(g.colCentre.size());
  w.cells = int(g.rowCentre.size()) * w.width;
  const int* answers = answers_.data();

  const float speed = ClsData::G_DoubleAD02TimeRest > 0 ? Item::moveSpeed2 : 4.0f;
  const float distance = speed * dt;
  // Movement per direction code 1..4 (right, up, left, down); x + d * 1 is exactly x + d.
  const float stepX[5] = {0, distance, 0, -distance, 0};
  const float stepY[5] = {0, 0, distance, 0, -distance};
  const bool started = ClsData::G_GameStartFlag;
  size_t i = 0;
  while (i < hot_.size()) {
    Hot& h = hot_[i];
    h.px = h.x;
    h.py = h.y;
    if (h.cacheDir != h.direction || !StillThere(h)) Locate(h, w);
    int result = answers[h.slot];
    if (result == kAsk) {
      const Factory::ClsCell& c = floor_.LstClsCellInfo[size_t(h.slot)];
      if (c.CellKind == Factory::kSeparator) result = Factory::SeparatorAnswer(c, h.itemidx);
      else if (h.itemidx == c.OutPutitem) result = c.CellArrow1;  // the assembler's own product passes
      else result = floor_.ItemDirectArrow6(h.slot, h.itemidx);
    }
    h.tmpDirection = result;
    if (result != Factory::kRouteKeep && result != Factory::kRouteFailed) h.direction = result;
    const int dir = h.direction;
    if (unsigned(dir - 1) < 4u) {
      h.x += stepX[dir];
      h.y += stepY[dir];
      h.timer = 0;
      ++i;
      continue;
    }
    if (dir == Factory::kRouteSold || dir == Factory::kRouteEnd || dir == Factory::kRouteStored) {
      if (dir == Factory::kRouteSold) {
        IncomeHistory::saleCell = h.slot;  // where the sale is shown
        floor_.SellItem(h.itemidx);
        IncomeHistory::saleCell = -1;
      }
      h.itemidx = 0;
      h.direction = 0;
      h.tmpDirection = 0;
      Remove(i);  // the last item moved into slot i and is stepped next
      continue;
    }
    if (started && dir == 0) {
      if (h.timer > Item::productDelay) {
        h.tmpDirection = 0;
        h.timer = dt;  // cleared, then this step's time counted, as the rest rule does
        Remove(i);
        continue;
      }
      h.timer += dt;
    }
    ++i;
  }
}

void ItemSystem::Draw(float alpha) {
  if (hot_.empty()) return;
  // Items are children of the floor controller: world positions into its local space.
  const Node* parent = nodes_.front()->parent();
  const Affine toWorld = parent ? parent->WorldTransform() : Affine{};
  for (size_t i = 0; i < hot_.size(); ++i) {
    const Hot& h = hot_[i];
    const Vec2 world{h.px + (h.x - h.px) * alpha, h.py + (h.y - h.py) * alpha};
    nodes_[i]->position = toWorld.Invert(world);
  }
}

void ItemSystem::ClearAll() {
  // Back to front, so removing never moves an item that is still to be looked at.
  for (size_t i = hot_.size(); i-- > 0;) {
    Hot& h = hot_[i];
    h.itemidx = 0;
    h.direction = 0;
    h.tmpDirection = 0;
    Node& obj = Detach(i);
    // Only objects on the floor go back; one that is somewhere else already is left there.
    if (obj.parent() && obj.parent()->name == "Mekanova") ReturnToPool(obj);
  }
}

}  // namespace mk
