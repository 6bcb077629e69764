// What a player's machine pays for a game left running: a window at 60 Hz, each frame the
// game's steps, drawing what changed and a sleep to the next 1/60 s. Beside it, in the same run,
// the least an SDL2 program can do at that rate (clear and present an 850 x 1540 window), so the
// figures compare on a shared, noisy machine: core_pct is the share of one core, x_minimal the
// ratio to the minimal program. Run under Xvfb (-screen 0 1080x1920x24) with the software
// renderer, as the game picks it there.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/Game.h"
#include "game/state/ClsData.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/sdl/window.h"
#include "platform/wallclock.h"

namespace {

using namespace mk;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double minimalCorePct = 0;  // measured by the first case of the run

// Paces a loop at 60 Hz and reports the CPU it took.
class Paced {
 public:
  Paced() : cpu0_(ProcessCpuSeconds()), wall0_(Clock::now()), next_(wall0_) {}
  void Sleep() {
    next_ += std::chrono::microseconds(16667);
    if (next_ < Clock::now()) next_ = Clock::now();
    std::this_thread::sleep_until(next_);
  }
  double CorePct() const {
    const double wall = std::chrono::duration<double>(Clock::now() - wall0_).count();
    return wall > 0 ? 100.0 * (ProcessCpuSeconds() - cpu0_) / wall : 0;
  }
  void Report(benchmark::State& state) const {
    const double pct = CorePct();
    state.counters["core_pct"] = pct;
    state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - cpu0_) * 1000.0 / double(state.iterations());
    if (minimalCorePct > 0) state.counters["x_minimal"] = pct / minimalCorePct;
  }

 private:
  using Clock = std::chrono::steady_clock;
  double cpu0_;
  Clock::time_point wall0_, next_;
};

void BM_MinimalSdlWindow(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 850, 1540, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) {
    state.SkipWithError(SDL_GetError());
    if (w) SDL_DestroyWindow(w);
    return;
  }
  Paced paced;
  for (auto _ : state) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 32, 36, 44, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    paced.Sleep();
  }
  minimalCorePct = paced.CorePct();
  paced.Report(state);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_MinimalSdlWindow)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(10);

// range(0): 0 the start panel untouched, 1 the first factory's floor with its built-in layout
// running (the start tapped, the first-game help closed).
void BM_GameLeftRunning(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("mekanova-bench-idle-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    ManualClock clock(LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0));
    Runtime runtime(&clock);
    FixedHost host(dir.string(), "en");
    auto game = std::make_unique<Game>(runtime, host);
    sdl::Window window(Game::pictures());
    std::string err;
    if (!window.Open(&err)) {
      state.SkipWithError(("no window: " + err).c_str());
    } else {
      auto frame = [&] {
        window.PumpEvents(runtime);
        runtime.Frame(1.0 / 60);
        clock.Advance(1.0 / 60);
        window.Present(runtime.scene(), runtime);
      };
      auto tap = [&](const char* name) {
        for (int i = 0; i < 120 && !runtime.scene().FindActive(name); ++i) frame();
        Node* n = runtime.scene().FindActive(name);
        if (!n) return false;
        runtime.Push({InputEvent::Kind::TouchDown, 0, n->WorldPosition(), 1});
        frame();
        runtime.Push({InputEvent::Kind::TouchUp, 0, n->WorldPosition(), 1});
        frame();
        return true;
      };
      for (int i = 0; i < 30; ++i) frame();
      bool ready = true;
      if (state.range(0) == 1) {
        ready = tap("ClsBtnClick.PanStartClick") && tap("PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006");
        for (int i = 0; i < 300; ++i) frame();  // panels settle, items start to flow
      }
      if (!ready) {
        state.SkipWithError("the floor did not open");
      } else {
        const long presents0 = window.presents();
        Paced paced;
        for (auto _ : state) {
          frame();
          paced.Sleep();
        }
        paced.Report(state);
        state.counters["presents_per_frame"] = double(window.presents() - presents0) / double(state.iterations());
        state.counters["moving"] = window.renderer().stats().moving;
      }
    }
    game.reset();
    ClsData::ResetDefaults();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GameLeftRunning)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(10);

}  // namespace
