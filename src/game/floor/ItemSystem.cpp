#include "game/floor/ItemSystem.h"
#include "game/state/IncomeHistory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/floor/Factory.h"
#include "game/floor/Item.h"
#include "game/state/ClsData.h"

namespace mk {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr size_t kFewGaps = 64;  // not worth closing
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

namespace {

bool Moving(int dir) { return unsigned(dir - 1) < 4u; }

}  // namespace

void ItemSystem::SetBatch(SpriteBatch* batch) {
  SpriteBatch* to = batch ? batch : &unattached_;
  if (to == batch_) return;
  to->instances = std::move(batch_->instances);
  to->looks = std::move(batch_->looks);
  batch_->instances.clear();
  batch_->looks.clear();
  batch_ = to;
}

void ItemSystem::Reserve(size_t n) {
  hot_.reserve(n);
  draw_.reserve(n);
  // Gaps up to as many again before they are closed.
  batch_->instances.reserve(2 * n + 1);
  remap_.reserve(2 * n + 1);
}

ItemSystem::Idle ItemSystem::TakeIdle() {
  if (freshIdle_ > 0) {
    --freshIdle_;
    return Idle{0.f, 0, SpriteBatch::kHidden};
  }
  if (idle_.empty()) return Idle{0.f, 0, SpriteBatch::kHidden};  // a new slot
  const Idle slot = idle_.front();
  idle_.pop_front();
  return slot;
}

ItemSystem::Idle ItemSystem::idleAt(size_t k) const {
  if (k < size_t(freshIdle_)) return Idle{0.f, 0, SpriteBatch::kHidden};
  return idle_.at(k - size_t(freshIdle_));
}

void ItemSystem::Add(int itemidx, const std::string& picture, float x, float y) {
  if (!FitsItemNumber(itemidx)) throw std::out_of_range("item number " + std::to_string(itemidx));
  SpriteBatch& b = *batch_;
  const Idle slot = TakeIdle();
  // A slot keeps its picture for the number it carried; a new number shows its own.
  const std::string& shown = slot.itemidx != itemidx ? picture
                             : slot.look < b.looks.size() ? b.looks[slot.look].picture
                                                          : std::string(Item::kFreshPicture);
  const uint16_t look = b.LookOf(std::to_string(itemidx), shown);
  hot_.push_back(Hot{x, y, x, y, slot.timer, 0, 0, 0, int16_t(itemidx), -1});
  draw_.push_back(uint32_t(b.instances.size()));
  const Vec2 local = BatchToWorld().Invert({x, y});
  b.instances.push_back({local, nextId_++, look});
}

Affine ItemSystem::BatchToWorld() const { return batch_->node ? batch_->node->WorldTransform() : Affine{}; }

const SpriteBatch::Instance& ItemSystem::drawn(size_t i) const { return batch_->instances.at(draw_.at(i)); }

const SpriteBatch::Look& ItemSystem::look(size_t i) const { return batch_->looks.at(drawn(i).look); }

Vec2 ItemSystem::DrawnPosition(size_t i) const { return BatchToWorld().Apply(drawn(i).position); }

std::map<int, int> ItemSystem::CountByIndex() const {
  std::map<int, int> counts;
  for (const Hot& h : hot_) ++counts[h.itemidx];
  return counts;
}

void ItemSystem::Remove(size_t i) {
  SpriteBatch::Instance& in = batch_->instances[draw_[i]];
  idle_.push_back(Idle{hot_[i].timer, hot_[i].itemidx, in.look});
  in.look = SpriteBatch::kHidden;
  ++gaps_;
  const size_t last = hot_.size() - 1;
  if (i != last) {
    hot_[i] = hot_[last];
    draw_[i] = draw_[last];
  }
  hot_.pop_back();
  draw_.pop_back();
}

void ItemSystem::Compact() {
  std::vector<SpriteBatch::Instance>& v = batch_->instances;
  remap_.resize(v.size());
  size_t k = 0;
  for (size_t j = 0; j < v.size(); ++j) {
    remap_[j] = uint32_t(k);
    if (v[j].look != SpriteBatch::kHidden) v[k++] = v[j];
  }
  v.resize(k);
  for (uint32_t& d : draw_) d = remap_[d];
  gaps_ = 0;
}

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
  const std::vector<float>* ahead[4];  // ItemSystem::ahead_, per direction code 1..4
};

inline unsigned Way(int dir) { return Moving(dir) ? unsigned(dir - 1) : 4u; }

// The coordinate along the way of travel (way = direction code - 1: right, up, left, down):
// x or y, negated when it falls, so that "not yet past" is always "at most the bound". For
// anything else (4) it is x, against an infinite bound.
inline float Along(const ItemSystem::Hot& h, unsigned way) {
  const float v = (way & 1u) ? h.y : h.x;
  return (way & 2u) ? -v : v;
}

// Where an item is, as a slot of the answer table: the core of a cell (narrow along the way
// of travel, wide across it), the cell it is over between cores, or off the grid. The answer
// can only change when the moving coordinate crosses a window bound, so the nearest bound
// ahead is kept in h.bound and the place is worked out again only once it is passed.
[[gnu::noinline]] int Locate(ItemSystem::Hot& h, const Windows& w) {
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
  int slot;
  if (coreRow >= 0 && coreCol >= 0) {
    slot = coreRow * w.width + coreCol;
  } else {
    const int realRow = Pick(fy, y, w.rowLo[GW::kReal], w.rowHi[GW::kReal]);
    const int realCol = Pick(fx, x, w.colLo[GW::kReal], w.colHi[GW::kReal]);
    slot = realRow >= 0 && realCol >= 0 ? w.cells + realRow * w.width + realCol : 2 * w.cells;
  }
  h.slot = slot <= INT16_MAX ? int16_t(slot) : int16_t(-1);  // a huge grid: worked out every step
  const int way = int(Way(d));
  if (way == 4) {
    h.bound = kInf;  // not moving: the place cannot change
    return slot;
  }
  // The first point ahead where a window along the way is entered or left.
  // The first mark at or past u: a search without branches, as the marks ahead of items
  // are anything but predictable.
  const std::vector<float>& marks = *w.ahead[way];
  const float u = Along(h, unsigned(way));
  size_t n = marks.size();
  if (n == 0) {
    h.bound = kInf;
    return slot;
  }
  const float* base = marks.data();
  while (n > 1) {
    const size_t half = n / 2;
    base = base[half - 1] < u ? base + half : base;
    n -= half;
  }
  const float* next = base + (*base < u ? 1 : 0);
  h.bound = next == marks.data() + marks.size() ? kInf : *next;
  return slot;
}

}  // namespace

// What the floor answers per cell, for this step: the core answers of all cells, then the
// answers between cores, then the answer off the grid. Records change kind and arrows only
// between steps, so the table holds for the whole step; a separator's answer depends on the
// item and is in the table per item, an assembler's own product passes, and what else reaches
// an assembler is asked of it (its storage changes).
void ItemSystem::BuildAnswers() {
  const Factory& f = floor_;
  const int rows = std::max(f.CellRows, 0), cols = std::max(f.CellCols, 0);
  const size_t n = size_t(rows) * size_t(cols);
  answers_.resize(2 * n + 1);
  auto plain = [](int answer) { return Answer{answer, 0, answer, 0, answer}; };
  const size_t count = f.LstClsCellInfo.size();
  for (size_t k = 0; k < n; ++k) {
    if (k >= count) {
      answers_[k] = answers_[n + k] = plain(Factory::kRouteFailed);
      continue;
    }
    const Factory::ClsCell& c = f.LstClsCellInfo[k];
    Answer core = plain(Factory::kRouteKeep);
    switch (c.CellKind) {
      case Factory::kInput:
      case Factory::kBelt:
        core = plain(c.CellArrow1);
        break;
      case Factory::kOutput:
        core = plain(Factory::kRouteSold);
        break;
      case Factory::kSeparator:
        // The second arrow's item is compared first, so it wins when both are the same.
        core = Answer{c.CellArrow1, c.CellArrow2Item, c.CellArrow2, c.CellArrow3Item, c.CellArrow3};
        break;
      case Factory::kProduct1:
        core = Answer{kStore, c.OutPutitem, c.CellArrow1, c.OutPutitem, c.CellArrow1};
        break;
    }
    answers_[k] = core;
    answers_[n + k] = plain(c.CellKind == Factory::kNullCell || c.CellKind == Factory::kEmptyCell
                                ? Factory::kRouteEnd
                                : Factory::kRouteKeep);
  }
  answers_[2 * n] = plain(Factory::kRouteEnd);
}

// Along each axis, the window bounds where the core (narrow along the way of travel) or the
// real window of a cell is entered or left, in the form Locate compares: rising, a window is
// entered once the coordinate is past its lower bound l (so it is still outside while at most
// l) and left once it reaches its upper bound h (still inside while at most the float below h);
// falling, the same on the negated coordinate. Sorted, so the next one ahead is a search.
void ItemSystem::BuildMarks() {
  const Factory::GridWindows& g = floor_.grid();
  using GW = Factory::GridWindows;
  constexpr size_t pad = GW::kPad;
  // Which core and which real window of the axis hold v, as Locate finds them. `t` turns v
  // into the coordinate in pitches.
  struct Axis {
    const std::vector<float>* lo;
    const std::vector<float>* hi;
    float start, inv, sign, n;
    std::pair<int, int> At(float v) const {
      const int f = Floor((v - start) * sign * inv, n);
      return {Pick(f, v, lo[GW::kCore07].data() + pad, hi[GW::kCore07].data() + pad),
              Pick(f, v, lo[GW::kReal].data() + pad, hi[GW::kReal].data() + pad)};
    }
  };
  auto build = [](std::vector<float>& rising, std::vector<float>& falling, const Axis& axis) {
    rising.clear();
    falling.clear();
    for (int half : {int(GW::kCore07), int(GW::kReal)}) {
      for (size_t i = pad; i + pad < axis.lo[half].size(); ++i) {
        const float l = axis.lo[half][i], u = axis.hi[half][i];
        rising.push_back(l);
        rising.push_back(std::nextafter(u, -kInf));
        falling.push_back(std::nextafter(-l, -kInf));
        falling.push_back(-u);
      }
    }
    // A bound that is not a number matches nothing and marks nothing; one where the windows
    // that hold the coordinate stay the same (the next cell's real window begins while the
    // lower cell's still holds) is no mark: the place is kept across it.
    std::erase_if(rising, [&](float t) { return std::isnan(t) || axis.At(t) == axis.At(std::nextafter(t, kInf)); });
    std::erase_if(falling,
                  [&](float t) { return std::isnan(t) || axis.At(-t) == axis.At(-std::nextafter(t, kInf)); });
    for (std::vector<float>* v : {&rising, &falling}) std::sort(v->begin(), v->end());
  };
  const float cols = float(g.colCentre.size()), rows = float(g.rowCentre.size());
  build(ahead_[0], ahead_[2], Axis{g.colLo, g.colHi, g.startX, g.invPitchX, 1.f, cols});  // right, left
  build(ahead_[1], ahead_[3], Axis{g.rowLo, g.rowHi, g.startY, g.invPitchY, -1.f, rows});  // up, down
}

void ItemSystem::Step(float dt) {
  floor_.EnsureGrid();
  const Factory::GridWindows& g = floor_.grid();
  if (g.generation != generation_) {
    generation_ = g.generation;
    BuildMarks();
    for (Hot& h : hot_) h.slot = -1;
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
  for (int k = 0; k < 4; ++k) w.ahead[k] = &ahead_[k];
  const Answer* answers = answers_.data();

  const float speed = ClsData::G_DoubleAD02TimeRest > 0 ? Item::moveSpeed2 : Item::moveSpeed;
  const float distance = speed * dt;
  // Movement per direction code 1..4 (right, up, left, down); x + d * 1 is exactly x + d.
  const float stepX[5] = {0, distance, 0, -distance, 0};
  const float stepY[5] = {0, 0, distance, 0, -distance};
  const bool started = ClsData::G_GameStartFlag;
  // Removal changes the list: `items` and `count` are read again after each.
  Hot* items = hot_.data();
  size_t count = hot_.size();
  size_t i = 0;
  while (i < count) {
    Hot& h = items[i];
    h.px = h.x;
    h.py = h.y;
    int dir = h.direction;
    int slot = h.slot;
    // Also false for a position that is not a number, which is then worked out every step.
    if (slot < 0 || !(Along(h, Way(dir)) <= h.bound)) slot = Locate(h, w);
    const Answer& a = answers[slot];
    const int item = h.itemidx;
    int result = item == a.itemA ? a.ansA : (item == a.itemB ? a.ansB : a.other);
    if (result == kStore) [[unlikely]] result = AskAssembler(slot, item);
    h.tmpDirection = result;
    if (result != Factory::kRouteKeep && result != Factory::kRouteFailed && result != dir) [[unlikely]] {
      dir = result;
      h.direction = dir;
      h.slot = -1;  // the core's shape follows the way of travel
    }
    if (Moving(dir)) [[likely]] {
      h.x += stepX[dir];
      h.y += stepY[dir];
      h.timer = 0;
      ++i;
      continue;
    }
    if (dir == Factory::kRouteSold || dir == Factory::kRouteEnd || dir == Factory::kRouteStored) {
      if (dir == Factory::kRouteSold) {
        // The cell the item is sold in: its core slot (h.slot was just cleared by the turn).
        IncomeHistory::saleCell = slot < w.cells ? slot : -1;
        floor_.SellItem(h.itemidx);
        IncomeHistory::saleCell = -1;
      }
      h.itemidx = 0;
      h.direction = 0;
      h.tmpDirection = 0;
      Remove(i);  // the last item moved into slot i and is stepped next
      items = hot_.data();
      count = hot_.size();
      continue;
    }
    if (started && dir == 0) {
      if (h.timer > Item::productDelay) {
        h.tmpDirection = 0;
        h.timer = dt;  // cleared, then this step's time counted, as the rest rule does
        Remove(i);
        items = hot_.data();
        count = hot_.size();
        continue;
      }
      h.timer += dt;
    }
    ++i;
  }
  // The gaps that leaving items left in the batch, once they are more than the items.
  if (gaps_ > kFewGaps && gaps_ > hot_.size()) Compact();
}

// An item that reached the core of the cell in `slot` and is not its own product: stored or
// refused when the cell is an assembler. Any other cell whose answer happens to be kStore
// (an arrow of that value) answers just that.
int ItemSystem::AskAssembler(int slot, int item) {
  const auto& cells = floor_.LstClsCellInfo;
  if (size_t(slot) < cells.size() && cells[size_t(slot)].CellKind == Factory::kProduct1)
    return floor_.ItemDirectArrow6(slot, item);
  return kStore;
}

void ItemSystem::Draw(float alpha) {
  if (hot_.empty()) return;
  const Affine toWorld = BatchToWorld();
  SpriteBatch::Instance* instances = batch_->instances.data();
  for (size_t i = 0; i < hot_.size(); ++i) {
    const Hot& h = hot_[i];
    const Vec2 world{h.px + (h.x - h.px) * alpha, h.py + (h.y - h.py) * alpha};
    instances[draw_[i]].position = toWorld.Invert(world);
  }
}

void ItemSystem::ClearAll() {
  // Back to front, so removing never moves an item that is still to be looked at.
  for (size_t i = hot_.size(); i-- > 0;) {
    Hot& h = hot_[i];
    h.itemidx = 0;
    h.direction = 0;
    h.tmpDirection = 0;
    Remove(i);
  }
  Compact();
}

}  // namespace mk
