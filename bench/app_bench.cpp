// The game as a player starts it: time to the first picture, and what a minimised game costs.
// Both need a video driver: run under Xvfb (xvfb-run) for figures that mean something.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/ui/Game.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/sdl/window.h"

namespace {

std::string ExePath() {
  // The game sits next to the benchmark binary in the build folder.
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / "mekanova").string();
}

// Launches the game in a window with a one-frame script and reads its own report of when the
// first picture was on screen.
void BM_LaunchToFirstFrame(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path() / "mekanova-bench-launch";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/one-frame.txt") << "wait 0.02\nquit\n";
  std::string cmd = "MEKANOVA_TIMING=1 " + ExePath() + " --data-dir " + dir + " --script " + dir +
                    "/one-frame.txt 2>&1 >/dev/null";
  double sum = 0;
  int n = 0;
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
      state.SkipWithError("cannot start the game");
      break;
    }
    char line[256];
    double ms = -1;
    while (fgets(line, sizeof line, p))
      if (std::sscanf(line, "first-frame-ms=%lf", &ms) == 1) break;
    while (fgets(line, sizeof line, p)) {
    }
    pclose(p);
    if (ms < 0) {
      state.SkipWithError("the game drew no frame (no video driver?)");
      break;
    }
    sum += ms;
    ++n;
  }
  if (n) state.counters["first_frame_ms"] = sum / n;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The minimised loop of the game: events, a frame that does nothing, and a wait for the system.
void BM_MinimisedLoopCpu(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path() / "mekanova-bench-idle";
  mk::ManualClock clock(mk::LocalDateTime::FromFields(2026, 1, 1, 0, 0, 0));
  mk::Runtime runtime(&clock);
  mk::FixedHost host(dir, "en");
  mk::sdl::Window window(mk::Game::pictures());
  std::string err;
  if (!window.Open(&err)) {
    state.SkipWithError(("no window: " + err).c_str());
    return;
  }
  mk::Game game(runtime, host);
  runtime.Frame(1.0 / 60);
  runtime.Push({mk::InputEvent::Kind::Background, 0, {0, 0}, 1});
  runtime.Frame(1.0 / 60);

  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    window.PumpEvents(runtime);
    runtime.Frame(0.5);
    window.WaitForEvent();
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  getrusage(RUSAGE_SELF, &after);
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  double cpu = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
  state.counters["cpu_share_pct"] = wall > 0 ? 100.0 * cpu / wall : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MinimisedLoopCpu)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

}  // namespace
