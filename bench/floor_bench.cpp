// One physics step of the items on the largest floor (20 x 33), every cell a belt or an
// assembler, inputs on the edge. The belts form ten closed loops of two rows each, so the
// items circulate for ever and the step sees the same load every time; the assemblers build
// the very item that circulates, so items pass them along their main arrow.

#include <benchmark/benchmark.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "game/state/Engine.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "platform/runtime.h"
#include "platform/wallclock.h"

// Counts allocations while a step is measured: the step must not allocate. (GCC 12 takes the
// free() in a replaced operator delete for a mismatch with the replaced operator new.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace mk;

constexpr int kRows = 20, kCols = 33;
constexpr int kItem = 1;

class LoopFloor {
 public:
  explicit LoopFloor(int items) : clock_(LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0)), rt_(&clock_) {
    ClsData::ResetDefaults();
    ClsData::G_RootPAthpersistentDataPath = std::filesystem::temp_directory_path().string();
    ClsData::G_DoubleAD01TimeRest = 0;
    ClsData::G_DoubleAD02TimeRest = 0;
    ClsData::G_GameStartFlag = true;
    Engine::runtime = &rt_;
    Node& world = rt_.scene().world();
    world.AddChild("PopupManager")->Add<PopupManager>().InitItemInfo();
    factory_ = &BuildFloor(world);
    Factory& f = *factory_;
    f.CellRows = kRows;
    f.CellCols = kCols;
    f.CellStartX = Factory::GridStartX(kCols);
    f.CellStartY = Factory::GridStartY(kRows);
    f.LstClsCellInfo.clear();
    for (int r = 0; r < kRows; ++r) {
      const bool right = r % 2 == 0;  // even rows run right, odd rows back left
      for (int c = 0; c < kCols; ++c) {
        int kind = c % 4 == 2 ? Factory::kProduct1 : Factory::kBelt;
        int arrow = right ? 1 : 3;
        if (c == 0) {
          kind = Factory::kInput;
          arrow = right ? 1 : 2;  // the odd row's first cell sends items up into the loop again
        } else if (c == kCols - 1) {
          arrow = right ? 4 : 3;
        }
        Factory::ClsCell cell(r * kCols + c, "Cell000", r, c, kind);
        cell.CellArrow1 = arrow;
        cell.OutPutitem = kind == Factory::kBelt ? 0 : kItem;
        f.LstClsCellInfo.push_back(cell);
      }
    }
    f.items().Reserve(size_t(items));
    for (int i = 0; i < items; ++i) {
      const int k = i % (kRows * kCols), r = k / kCols, c = k % kCols;
      Vec2 p = f.CellCenter(r, c);
      // Spread along the lane within the core (an item that starts between cores never gets
      // a direction), away from the turns at the ends.
      if (c > 0 && c < kCols - 1) p.x += float((i / (kRows * kCols)) % 8) * 0.08f * (r % 2 == 0 ? 1.f : -1.f);
      f.ItemCreate(k, kItem, Factory::kInput, p.x, p.y);
    }
    for (int i = 0; i < 100; ++i) Step();  // into the lanes
  }
  ~LoopFloor() {
    Engine::runtime = nullptr;
    ClsData::ResetDefaults();
  }
  void Step() { factory_->items().Step(Runtime::kFixedStep); }
  Factory& factory() { return *factory_; }

 private:
  ManualClock clock_;
  Runtime rt_;
  Factory* factory_ = nullptr;
};

void BM_ItemStep(benchmark::State& state) {
  const int n = int(state.range(0));
  LoopFloor floor(n);
  if (floor.factory().items().size() != size_t(n)) {
    state.SkipWithError("items left the loops");
    return;
  }
  const long before = gAllocations.load();
  for (auto _ : state) floor.Step();
  const long allocations = gAllocations.load() - before;
  state.counters["items"] = double(floor.factory().items().size());
  state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
  state.counters["ns_per_item"] =
      benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                     benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ItemStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The yardstick for BM_ItemStep: a plain data-oriented loop over arrays of the same items on
// the same floor, with the same per-item data (36 bytes: position, previous position, rest,
// item number, direction, last answer, cell slot), the same movement and the same kind of
// routing: each step it finds the cell window under every item anew (core by the way of
// travel, real window, off the grid), reads that slot of a per-cell answer table rebuilt each
// step, lets the assembler's own product pass by item, and moves. It keeps nothing between
// steps and skips the game's exact window rules (first matching cell, float bounds), so it
// is what a straightforward loop costs, not a second implementation of the game.
// BM_ItemStepPlainLoopCellsOnly drops even the windows: the floor of what routing by cell costs.
class PlainItems {
 public:
  explicit PlainItems(const Factory& f) : f_(f) {
    const ItemSystem& items = f.items();
    for (size_t i = 0; i < items.size(); ++i) {
      const ItemSystem::Hot& h = items.at(i);
      x_.push_back(h.x);
      y_.push_back(h.y);
      px_.push_back(h.px);
      py_.push_back(h.py);
      timer_.push_back(h.timer);
      item_.push_back(h.itemidx);
      dir_.push_back(h.direction);
      tmp_.push_back(h.tmpDirection);
      slot_.push_back(0);
    }
  }
  size_t size() const { return x_.size(); }

  // `windows` false: the slot is only the cell whose centre is nearest (or off the grid), with
  // no core or real window; a lower bound for any loop that routes by cell.
  template <bool windows>
  void Step(float dt) {
    const int rows = f_.CellRows, cols = f_.CellCols, n = rows * cols;
    // Per slot: the answer, and the item that gets `own` instead (an assembler's product).
    answers_.resize(size_t(2 * n + 1));
    product_.assign(size_t(2 * n + 1), -1);
    own_.resize(size_t(2 * n + 1));
    for (int k = 0; k < n; ++k) {
      const Factory::ClsCell& c = f_.LstClsCellInfo[size_t(k)];
      int core = 0;
      switch (c.CellKind) {
        case Factory::kInput: case Factory::kBelt: core = c.CellArrow1; break;
        case Factory::kOutput: core = Factory::kRouteSold; break;
        case Factory::kProduct1: core = Factory::kRouteEnd; product_[size_t(k)] = c.OutPutitem; break;
      }
      answers_[size_t(k)] = core;
      own_[size_t(k)] = c.CellKind == Factory::kProduct1 ? c.CellArrow1 : core;
      answers_[size_t(n + k)] = own_[size_t(n + k)] = c.CellKind <= Factory::kEmptyCell ? Factory::kRouteEnd : 0;
    }
    answers_[size_t(2 * n)] = own_[size_t(2 * n)] = Factory::kRouteEnd;
    const float x0 = f_.CellStartX, y0 = f_.CellStartY, pitch = f_.CellWidth, inv = 1.f / pitch;
    const float distance = 4.0f * dt;
    const float stepX[5] = {0, distance, 0, -distance, 0};
    const float stepY[5] = {0, 0, distance, 0, -distance};
    float* __restrict x = x_.data();
    float* __restrict y = y_.data();
    float* __restrict px = px_.data();
    float* __restrict py = py_.data();
    float* __restrict timer = timer_.data();
    const int16_t* __restrict item = item_.data();
    int* __restrict dir = dir_.data();
    int* __restrict tmp = tmp_.data();
    int* __restrict slot = slot_.data();
    const int* answers = answers_.data();
    const int* product = product_.data();
    const int* own = own_.data();
    const size_t count = x_.size();
    for (size_t i = 0; i < count; ++i) {
      const float xi = x[i], yi = y[i];
      px[i] = xi;
      py[i] = yi;
      const int d = dir[i];
      // Nearest cell (rounded through a positive offset: truncation is floor there).
      const int c = int((xi - x0) * inv + 16.5f) - 16, r = int((y0 - yi) * inv + 16.5f) - 16;
      const float dx = std::fabs(xi - (x0 + float(c) * pitch)), dy = std::fabs(yi - (y0 - float(r) * pitch));
      const bool on = (c >= 0) & (c < cols) & (r >= 0) & (r < rows);
      const int k = on ? r * cols + c : 0;
      const bool alongX = (d == 1) | (d == 3), alongY = (d == 2) | (d == 4);
      const bool core = on & (dx < (alongY ? 1.2f : 0.7f)) & (dy < (alongX ? 1.2f : 0.7f));
      const bool real = on & (dx < 1.36f) & (dy < 1.36f);
      const int s = windows ? (core ? k : (real ? n + k : 2 * n)) : (on ? k : 2 * n);
      slot[i] = s;
      const int result = item[i] == product[s] ? own[s] : answers[s];
      tmp[i] = result;
      const int m = (result != 0) & (result != -1) ? result : d;
      dir[i] = m;
      const bool moving = unsigned(m - 1) < 4u;
      const int w = moving ? m : 0;
      x[i] = xi + stepX[w];
      y[i] = yi + stepY[w];
      timer[i] = moving ? 0.f : (m == 0 ? timer[i] + dt : timer[i]);
    }
  }

 private:
  const Factory& f_;
  std::vector<float> x_, y_, px_, py_, timer_;
  std::vector<int16_t> item_;
  std::vector<int> dir_, tmp_, slot_;
  std::vector<int> answers_, product_, own_;
};

template <bool windows>
void BM_ItemStepPlainLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  LoopFloor floor(n);
  PlainItems plain(floor.factory());
  if (plain.size() != size_t(n)) {
    state.SkipWithError("items left the loops");
    return;
  }
  for (auto _ : state) plain.Step<windows>(Runtime::kFixedStep);
  state.counters["ns_per_item"] =
      benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                     benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ItemStepPlainLoop<true>)->Name("BM_ItemStepPlainLoop")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemStepPlainLoop<false>)->Name("BM_ItemStepPlainLoopCellsOnly")->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same floor with turnover: every step 20 items appear on an output (in place of a belt
// in the middle of the floor) and are sold, so each step also spawns, sells and returns 20.
void BM_ItemStepSelling(benchmark::State& state) {
  const int n = int(state.range(0));
  constexpr int kSold = 20;
  LoopFloor floor(n);
  Factory& f = floor.factory();
  const int k = 10 * kCols + 16;
  f.LstClsCellInfo[size_t(k)].CellKind = Factory::kOutput;
  for (int i = 0; i < 200; ++i) floor.Step();  // what rode into the output is gone
  const Vec2 at = f.CellCenter(10, 16);
  for (auto _ : state) {
    for (int i = 0; i < kSold; ++i) f.ItemCreate(k, kItem, Factory::kInput, at.x, at.y);
    floor.Step();
  }
  state.counters["items"] = double(f.items().size());
  state.SetItemsProcessed(state.iterations() * int64_t(f.items().size()));
}
BENCHMARK(BM_ItemStepSelling)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The per-frame copy of the simulated positions into the floor's sprite batch.
void BM_ItemDraw(benchmark::State& state) {
  const int n = int(state.range(0));
  LoopFloor floor(n);
  float alpha = 0;
  for (auto _ : state) {
    floor.factory().items().Draw(alpha);
    alpha = alpha > 0.9f ? 0.f : alpha + 0.1f;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ItemDraw)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
