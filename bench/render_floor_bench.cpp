// One frame of the running game on its largest floor (20 x 33 cells, every cell a belt or an
// assembler, inputs on the edge) with 1,000 items on it or every belt full (10,000), the
// interface on top: at the camera's starting zoom and zoomed out to the limit, drawn by the
// offscreen software renderer and, when a video driver is present, by the window (run under
// xvfb-run; give Xvfb a screen of at least 900 x 1600 pixels, e.g. -s "-screen 0 1080x1920x24",
// or the window is drawn shrunk). The played cases step the game as well, at 60 Hz.
//
// The floor is built the way a player gets it: a whole game on a temporary data folder, the
// floor's cell file written, the start button tapped. Peak memory is the process's own
// (ru_maxrss): run these cases alone (--benchmark_filter=BM_FloorFrame) for the game's figure.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/ui/Game.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/SaveRecords.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"
#include "platform/wallclock.h"

#include "ClosedLoops.h"

namespace {

using namespace mk;
using namespace mk::closedloops;

constexpr int kFewItems = 1000;
constexpr int kFullFloor = 10000;  // every belt full

class FloorGame {
 public:
  explicit FloorGame(int itemCount = kFewItems)
      : dir_(std::filesystem::temp_directory_path() / ("mekanova-bench-floor-" + std::to_string(getpid()))),
        clock_(LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0)),
        runtime_(&clock_),
        host_(dir_.string(), "en") {
    std::filesystem::create_directories(dir_);
    game_ = std::make_unique<Game>(runtime_, host_);
    Frames(1);  // the controllers start; the start panel is up
    Factory* f = Factory::instance;
    if (!f) {
      error_ = "no floor controller";
      return;
    }
    // The player's saved floor: the cell file of the largest factory, opened by the start button.
    LayLoops(*f);
    f->FileFactorySave(kFactory);
    ClsData::G_CurrFactoryIdx = kFactory;
    // A player with the largest factory has played before: no first-game help over the floor.
    ClsData::G_FirstGame = false;
    Node* start = runtime_.scene().FindActive("ClsBtnClick.PanStartClick");
    if (!start) {
      error_ = "no start button";
      return;
    }
    const Vec2 p = start->WorldPosition();
    runtime_.Push({InputEvent::Kind::TouchDown, 0, p, 1});
    Frames(1);
    runtime_.Push({InputEvent::Kind::TouchUp, 0, p, 1});
    Frames(2);  // the cells start
    if (f->CellRows != kRows || f->CellCols != kCols || CountCells(*f) != kRows * kCols) {
      error_ = "the largest floor did not open";
      return;
    }
    f->items().Reserve(size_t(2 * itemCount));
    for (int i = 0; i < itemCount; ++i) {
      const int k = i % (kRows * kCols), r = k / kCols, c = k % kCols;
      Vec2 at = f->CellCenter(r, c);
      if (c > 0 && c < kCols - 1) at.x += float((i / (kRows * kCols)) % 8) * 0.3f * (r % 2 == 0 ? 1.f : -1.f);
      f->ItemCreate(k, kItem, Factory::kInput, at.x, at.y);
    }
    Frames(30);  // the items spread along their lanes
  }
  ~FloorGame() {
    game_.reset();
    ClsData::ResetDefaults();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  const std::string& error() const { return error_; }
  Runtime& runtime() { return runtime_; }
  // One frame of play: input, the game's steps and routines.
  void Step() { Frames(1); }
  Scene& scene() { return runtime_.scene(); }
  size_t items() const { return Factory::instance ? Factory::instance->items().size() : 0; }

 private:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime_.Frame(1.0 / 60);
      clock_.Advance(1.0 / 60);
    }
  }
  static int CountCells(const Factory& f) {
    int n = 0;
    if (f.m_CellBase)
      for (const auto& c : f.m_CellBase->children()) n += c->active && !c->destroyed();
    return n;
  }

  std::filesystem::path dir_;
  ManualClock clock_;
  Runtime runtime_;
  FixedHost host_;
  std::unique_ptr<Game> game_;
  std::string error_;
};

// CPU time of the calling thread so far.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double RssMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Report(benchmark::State& state, const FloorGame& g, const sdl::SceneRenderer& r) {
  state.counters["sprites"] = r.stats().worldSprites;
  state.counters["hidden"] = r.stats().worldHidden;
  state.counters["items"] = double(g.items());
  state.counters["canvas_nodes"] = r.stats().canvasNodes;
  state.counters["rss_mb"] = RssMb();
  state.counters["peak_rss_mb"] = PeakRssMb();
}

// range(0): the camera's orthographic size (12 at the start, 65 zoomed out to the limit);
// range(1): items on the floor.
void BM_FloorFrameOffscreen(benchmark::State& state) {
  FloorGame g(int(state.range(1)));
  if (!g.error().empty()) {
    state.SkipWithError(g.error().c_str());
    return;
  }
  g.scene().camera.orthographicSize = float(state.range(0));
  sdl::Offscreen off(Game::pictures());
  if (!off.ok()) {
    state.SkipWithError(off.error().c_str());
    return;
  }
  off.Render(g.scene(), g.runtime());  // pictures and texts into the caches
  for (auto _ : state) off.Render(g.scene(), g.runtime());
  Report(state, g, *off.renderer());
}
BENCHMARK(BM_FloorFrameOffscreen)
    ->Args({12, kFewItems})
    ->Args({65, kFewItems})
    ->Args({65, kFullFloor})
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same while the camera moves, so that nothing drawn last frame is where it was: panning at
// the starting zoom (range 0) and pinching between the two zooms (range 1), a step a frame.
void BM_FloorFrameOffscreenMoving(benchmark::State& state) {
  FloorGame g;
  if (!g.error().empty()) {
    state.SkipWithError(g.error().c_str());
    return;
  }
  Camera& cam = g.scene().camera;
  cam.orthographicSize = 12;
  sdl::Offscreen off(Game::pictures());
  if (!off.ok()) {
    state.SkipWithError(off.error().c_str());
    return;
  }
  off.Render(g.scene(), g.runtime());
  const bool zoom = state.range(0) == 1;
  float step = zoom ? 1.02f : 0.05f;
  int bakes = 0;
  for (auto _ : state) {
    if (zoom) {
      if (cam.orthographicSize * step > 65 || cam.orthographicSize * step < 12) step = 1 / step;
      cam.orthographicSize *= step;
    } else {
      if (std::fabs(cam.position.x + step) > 20) step = -step;
      cam.position.x += step;
    }
    off.Render(g.scene(), g.runtime());
    bakes += off.renderer()->stats().bakes;
  }
  Report(state, g, *off.renderer());
  state.counters["bakes_per_frame"] = double(bakes) / double(state.iterations());
}
BENCHMARK(BM_FloorFrameOffscreenMoving)
    ->ArgName("zooming")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_FloorFrameWindow(benchmark::State& state) {
  FloorGame g(int(state.range(1)));
  if (!g.error().empty()) {
    state.SkipWithError(g.error().c_str());
    return;
  }
  g.scene().camera.orthographicSize = float(state.range(0));
  sdl::Window window(Game::pictures());
  std::string err;
  if (!window.Open(&err)) {
    state.SkipWithError(("no window (no video driver?): " + err).c_str());
    return;
  }
  window.Present(g.scene(), g.runtime());
  long canvasLayers = 0, floorLayers = 0;
  for (auto _ : state) {
    // The window's events are taken and dropped. The game is stepped outside the timing: the
    // items move, so each frame draws them over the kept floor and interface.
    state.PauseTiming();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    g.Step();
    state.ResumeTiming();
    window.Present(g.scene(), g.runtime());
    canvasLayers += window.renderer().stats().canvasDrawn;
    floorLayers += window.renderer().stats().floorDrawn;
  }
  state.counters["merged"] = window.renderer().stats().merged;
  state.counters["canvas_layer_per_frame"] = double(canvasLayers) / double(state.iterations());
  state.counters["floor_layer_per_frame"] = double(floorLayers) / double(state.iterations());
  Report(state, g, window.renderer());
  // SDL's "offscreen" video driver draws GL without ever showing it: its figures (and memory)
  // are not a window's. Run under xvfb-run for those.
  const char* driver = SDL_GetCurrentVideoDriver();
  state.SetLabel(window.rendererName() + " on " + (driver ? driver : "?"));
}
// The CPU column counts every thread of the process: a GL driver that rasterises on worker
// threads (llvmpipe) is paid for as well.
BENCHMARK(BM_FloorFrameWindow)
    ->Args({12, kFewItems})
    ->Args({65, kFewItems})
    ->Args({65, kFullFloor})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
// The main thread alone: what the game's own loop pays.
BENCHMARK(BM_FloorFrameWindow)->Args({12, kFewItems})->Args({65, kFullFloor})->Unit(benchmark::kMillisecond);

// The game played in the window at 60 Hz on the full floor zoomed out to the limit, as a player
// leaves it running: each frame steps the game, draws what changed and sleeps out the rest of
// its 1/60 s, for a minute: six ten-second saves fall inside. Reports the CPU of a frame, the
// longest frame's work and how many took over 20 ms, and splits the slowest frames into the
// game's step and the drawing. MEKANOVA_FRAME_LOG=FILE writes every frame's split there
// (frame, step ms, present ms, floor layer drawn, canvas layer drawn, pixels drawn, and the
// present's CPU time on this thread: far below its wall time, the frame waited for the CPU).
void BM_FloorPlayedWindow(benchmark::State& state) {
  SaveFile::ThreadScope saves;  // as the game runs: the ten-second saves on their own thread
  FloorGame g(kFullFloor);
  if (!g.error().empty()) {
    state.SkipWithError(g.error().c_str());
    return;
  }
  g.scene().camera.orthographicSize = 65;
  sdl::Window window(Game::pictures());
  std::string err;
  if (!window.Open(&err)) {
    state.SkipWithError(("no window (no video driver?): " + err).c_str());
    return;
  }
  window.Present(g.scene(), g.runtime());
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(16667);
  auto next = Clock::now();
  double longest = 0, longestStep = 0, longestPresent = 0;
  long over20 = 0, frames = 0;
  const long presentsBefore = window.presents();
  std::FILE* log = nullptr;
  if (const char* path = std::getenv("MEKANOVA_FRAME_LOG")) log = std::fopen(path, "w");
  for (auto _ : state) {
    const auto start = Clock::now();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    g.Step();
    const auto stepped = Clock::now();
    const double cpu0 = ThreadCpuMs();
    window.Present(g.scene(), g.runtime());
    const double presentCpuMs = ThreadCpuMs() - cpu0;
    const auto end = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    const double stepMs = std::chrono::duration<double, std::milli>(stepped - start).count();
    const double presentMs = std::chrono::duration<double, std::milli>(end - stepped).count();
    if (ms > longest) longest = ms, longestStep = stepMs, longestPresent = presentMs;
    over20 += ms > 20;
    if (log) {
      const auto& st = window.renderer().stats();
      std::fprintf(log, "%ld %.3f %.3f %d %d %ld %.3f\n", frames, stepMs, presentMs, int(st.floorDrawn),
                   int(st.canvasDrawn), st.framePixels, presentCpuMs);
    }
    ++frames;
    next += frame;
    if (next < Clock::now()) next = Clock::now();  // a late frame does not make the next ones hurry
    std::this_thread::sleep_until(next);
  }
  if (log) std::fclose(log);
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_frame_step_ms"] = longestStep;
  state.counters["longest_frame_present_ms"] = longestPresent;
  state.counters["frames_over_20ms"] = double(over20);
  state.counters["presents_per_frame"] = double(window.presents() - presentsBefore) / double(std::max(1L, frames));
  state.counters["merged_items"] = window.renderer().stats().merged;
  Report(state, g, window.renderer());
}
BENCHMARK(BM_FloorPlayedWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(60);

}  // namespace
