// Memory of items on the floor, and a long run of a floor whose items never leave.
//
// BM_ItemMemory spawns 100,000 items through Factory::ItemCreate (past the idle slots every
// item takes a new one, as in play) and reports the growth of the resident set and of the
// heap per item.
//
// BM_ClosedLoopsForHours plays the largest floor, laid out as closed belt loops fed by inputs,
// frame by frame in a headless runtime for the given game hours, and prints per game hour
// the items on the floor, the resident set and the time of the item step. It runs for minutes,
// so it runs only with MEKANOVA_LONG_RUN=1 in the environment:
//
//   MEKANOVA_LONG_RUN=1 build/mekanova_bench --benchmark_filter=BM_ClosedLoopsForHours

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/state/Engine.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/floor/Item.h"
#include "game/state/ClsData.h"
#include "platform/runtime.h"
#include "platform/wallclock.h"

namespace {

using namespace mk;

constexpr int kRows = 20, kCols = 33;

// Resident set in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double HeapBytes() { return double(mallinfo2().uordblks); }

// The largest floor as closed loops of two rows: even rows run right, odd rows back left, the
// last column turns down and the first column of an odd row sends items up into the loop
// again. The first column holds inputs; `feed` gives the even rows' inputs two raw materials.
class LoopGame {
 public:
  // `first` adds what must run before the floor in every frame; `after` what runs right after it.
  explicit LoopGame(bool feed, const std::function<void(Node&)>& first = {},
                    const std::function<void(Node&)>& after = {})
      : clock_(LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0)), rt_(&clock_) {
    ClsData::ResetDefaults();
    ClsDelegateData::ClearAll();
    ClsData::G_RootPAthpersistentDataPath = std::filesystem::temp_directory_path().string();
    ClsData::G_DoubleAD01TimeRest = 0;
    ClsData::G_DoubleAD02TimeRest = 0;
    ClsData::G_Lang_S.assign(89, std::string());  // the work-cell catalog reads its descriptions
    Engine::runtime = &rt_;
    Node& world = rt_.scene().world();
    world.AddChild("ClsDelegateData")->Add<ClsDelegateData>();
    PopupManager& popup = world.AddChild("PopupManager")->Add<PopupManager>();
    popup.InitBaseCell();
    popup.InitItemInfo();
    if (first) first(world);
    factory_ = &BuildFloor(world);
    if (after) after(world);
    Factory& f = *factory_;
    f.CellRows = kRows;
    f.CellCols = kCols;
    f.CellStartX = Factory::GridStartX(kCols);
    f.CellStartY = Factory::GridStartY(kRows);
    f.LstClsCellInfo.clear();
    for (int r = 0; r < kRows; ++r) {
      const bool right = r % 2 == 0;
      for (int c = 0; c < kCols; ++c) {
        int kind = Factory::kBelt, arrow = right ? 1 : 3;
        if (c == 0) {
          kind = Factory::kInput;
          arrow = right ? 1 : 2;
        } else if (c == kCols - 1) {
          arrow = right ? 4 : 3;
        }
        Factory::ClsCell cell(r * kCols + c, "Cell000", r, c, kind);
        cell.CellArrow1 = arrow;
        if (feed && kind == Factory::kInput && right) {
          cell.OutPutitem = 1;
          cell.CellArrow3Item = 2;
        }
        f.LstClsCellInfo.push_back(cell);
      }
    }
  }
  ~LoopGame() {
    Engine::runtime = nullptr;
    ClsDelegateData::ClearAll();
    ClsData::ResetDefaults();
  }
  Factory& factory() { return *factory_; }
  Runtime& runtime() { return rt_; }

 private:
  ManualClock clock_;
  Runtime rt_;
  Factory* factory_ = nullptr;
};

void BM_ItemMemory(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    LoopGame game(false);
    Factory& f = game.factory();
    f.EnsureGrid();
    malloc_trim(0);  // what was freed before must not be counted as room for the items
    const double rss0 = ResidentBytes(), heap0 = HeapBytes();
    for (int i = 0; i < n; ++i) {
      const int k = i % (kRows * kCols), r = k / kCols, c = k % kCols;
      const Vec2 p = f.CellCenter(r, c);
      f.ItemCreate(k, 1 + i % 13, Factory::kInput, p.x, p.y);
    }
    const double rss1 = ResidentBytes(), heap1 = HeapBytes();
    if (f.items().size() != size_t(n)) {
      state.SkipWithError("not every item was spawned");
      return;
    }
    state.counters["rss_bytes_per_item"] = (rss1 - rss0) / double(n);
    state.counters["heap_bytes_per_item"] = (heap1 - heap0) / double(n);
  }
  state.counters["sizeof_step_record"] = double(sizeof(ItemSystem::Hot));
  state.counters["sizeof_drawn_instance"] = double(sizeof(SpriteBatch::Instance));
}
BENCHMARK(BM_ItemMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Times the item step: a behaviour made before the floor controller starts the clock in the
// physics step, one made after the floor stops it.
struct StepClock {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  double seconds = 0;
  long steps = 0;
};
struct StepStart : Behaviour {
  StepClock* clock = nullptr;
  void FixedUpdate(float) override { clock->start = StepClock::Clock::now(); }
};
struct StepStop : Behaviour {
  StepClock* clock = nullptr;
  void FixedUpdate(float) override {
    clock->seconds += std::chrono::duration<double>(StepClock::Clock::now() - clock->start).count();
    ++clock->steps;
  }
};

void BM_ClosedLoopsForHours(benchmark::State& state) {
  const char* on = std::getenv("MEKANOVA_LONG_RUN");
  if (!on || std::string(on) != "1") {
    state.SkipWithError("runs for minutes: set MEKANOVA_LONG_RUN=1 to run it");
    return;
  }
  const int hours = int(state.range(0));
  for (auto _ : state) {
    StepClock clock;
    LoopGame game(
        true, [&](Node& world) { world.AddChild("StepStart")->Add<StepStart>().clock = &clock; },
        [&](Node& world) { world.AddChild("StepStop")->Add<StepStop>().clock = &clock; });
    Factory& f = game.factory();
    Runtime& rt = game.runtime();
    f.InitCell();  // the cell objects, whose routines release the materials
    ClsData::G_GameStartFlag = true;
    std::printf("%5s %9s %9s %10s %12s %8s\n", "hour", "items", "rss_MB", "step_us", "ns_per_item", "wall_s");
    std::printf("%5d %9zu %9.1f %10s %12s %8s\n", 0, f.items().size(), ResidentBytes() / 1e6, "-", "-", "-");
    std::fflush(stdout);
    constexpr long kFramesPerHour = 60L * 3600L;
    for (int h = 1; h <= hours; ++h) {
      clock.seconds = 0;
      clock.steps = 0;
      double itemSteps = 0;  // items summed over the frames, for the mean
      const auto wall0 = StepClock::Clock::now();
      for (long i = 0; i < kFramesPerHour; ++i) {
        itemSteps += double(f.items().size());
        rt.Frame(1.0 / 60.0);
      }
      const double wall = std::chrono::duration<double>(StepClock::Clock::now() - wall0).count();
      const double stepUs = clock.steps ? clock.seconds / double(clock.steps) * 1e6 : 0.0;
      const double meanItems = itemSteps / double(kFramesPerHour);
      std::printf("%5d %9zu %9.1f %10.1f %12.2f %8.1f\n", h, f.items().size(), ResidentBytes() / 1e6, stepUs,
                  meanItems > 0 ? stepUs * 1e3 / meanItems : 0.0, wall);
      std::fflush(stdout);
    }
    state.counters["items"] = double(f.items().size());
    state.counters["rss_MB"] = ResidentBytes() / 1e6;
  }
}
BENCHMARK(BM_ClosedLoopsForHours)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
