// What a player's machine pays for a game left running: a window at 60 Hz, each frame the
// game's steps, drawing what changed and a sleep to the next 1/60 s. Beside it, in the same run,
// the least an SDL2 program can do at that rate (clear and present an 850 x 1540 window), so the
// figures compare on a shared, noisy machine: core_pct is the share of one core, x_minimal the
// ratio to the minimal program. Run under Xvfb (-screen 0 1080x1920x24) with the software
// renderer, as the game picks it there.
//
// BM_RealBinary runs the game's own binary (beside this one, or MEKANOVA_BIN) in a window and
// reads its CPU from /proc/PID/stat over 20 s, and the minimal program (this binary again, in a
// process of its own) over 20 s just before. With MEKANOVA_BENCH_XSERVER_PID set it reports the
// X server's share over the same spans too (the server copies what is shown onto its screen).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/ui/Game.h"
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
  // As the game does when it draws in software: SDL would otherwise show the window's pixels
  // through OpenGL, which under Xvfb is Mesa's llvmpipe with threads of its own (that took 88 %
  // of a core, against 1.3 % without).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  auto frame = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 32, 36, 44, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    paced.Sleep();
  };
  // The process BM_RealBinary measures: frames until it is stopped.
  if (std::getenv("MEKANOVA_MINIMAL_UNTIL_STOPPED"))
    for (;;) frame();
  for (auto _ : state) frame();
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
        double pixels = 0;
        for (auto _ : state) {
          frame();
          pixels += double(window.renderer().stats().framePixels);
          paced.Sleep();
        }
        state.counters["drawn_pixels_per_frame"] = pixels / double(state.iterations());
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

// ---- The real binary, measured from outside ----

// CPU seconds (user and system) a process has used; negative when it cannot be read.
double ProcCpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = s.rfind(')');  // the command's name may hold spaces and brackets
  if (close == std::string::npos) return -1;
  std::istringstream in(s.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 13; ++i) in >> field;  // state .. cmajflt
  long long utime = -1, stime = -1;
  in >> utime >> stime;
  if (!in || utime < 0 || stime < 0) return -1;
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

pid_t Spawn(const std::vector<std::string>& args, const char* env) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (env) putenv(const_cast<char*>(env));
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50 && Alive(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (Alive(pid)) kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

struct Share {
  double pct = -1, xserverPct = -1;
};

// The share of a core the process took over `span` seconds after `warmup`; -1 when it ended
// before the span was over.
Share Measure(pid_t pid, double warmup, double span) {
  Share out;
  pid_t xserver = 0;
  if (const char* x = std::getenv("MEKANOVA_BENCH_XSERVER_PID")) xserver = pid_t(std::atol(x));
  std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
  if (!Alive(pid)) return out;
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = ProcCpuSeconds(pid), x0 = xserver > 0 ? ProcCpuSeconds(xserver) : -1;
  std::this_thread::sleep_for(std::chrono::duration<double>(span));
  const double c1 = ProcCpuSeconds(pid), x1 = xserver > 0 ? ProcCpuSeconds(xserver) : -1;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!Alive(pid) || c0 < 0 || c1 < 0) return out;
  out.pct = 100 * (c1 - c0) / wall;
  if (x0 >= 0 && x1 >= 0) out.xserverPct = 100 * (x1 - x0) / wall;
  return out;
}

// range(0): 0 the start panel untouched, 1 the first factory's floor with its built-in layout
// running (the start tapped, the first-game help closed, by a script).
void BM_RealBinary(benchmark::State& state) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const char* bin = std::getenv("MEKANOVA_BIN");
  const std::string game = bin ? std::string(bin) : (self.parent_path() / "mekanova").string();
  if (!std::filesystem::exists(game)) {
    state.SkipWithError(("no game binary at " + game + " (set MEKANOVA_BIN)").c_str());
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / ("mekanova-bench-real-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  constexpr double kSpan = 20;
  for (auto _ : state) {
    static char minimalEnv[] = "MEKANOVA_MINIMAL_UNTIL_STOPPED=1";
    const pid_t minimal = Spawn({self.string(), "--benchmark_filter=^BM_MinimalSdlWindow/"}, minimalEnv);
    const Share base = Measure(minimal, 2, kSpan);
    Stop(minimal);
    std::vector<std::string> args{game, "--data-dir", (dir / "data").string()};
    double warmup = 5;
    if (state.range(0) == 1) {
      const auto script = dir / "floor.txt";
      std::ofstream(script) << "wait 1\ntap ClsBtnClick.PanStartClick\nwait 1\n"
                               "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n";
      args.insert(args.end(), {"--script", script.string()});
      warmup = 10;  // the script, then the panels settle
    }
    const pid_t pid = Spawn(args, nullptr);
    const Share real = Measure(pid, warmup, kSpan);
    Stop(pid);
    if (base.pct < 0 || real.pct < 0) {
      state.SkipWithError(base.pct < 0 ? "the minimal program ended early" : "the game ended early");
      break;
    }
    state.counters["core_pct"] = real.pct;
    state.counters["minimal_core_pct"] = base.pct;
    state.counters["x_minimal"] = base.pct > 0 ? real.pct / base.pct : 0;
    if (real.xserverPct >= 0) {
      state.counters["xserver_pct"] = real.xserverPct;
      state.counters["minimal_xserver_pct"] = base.xserverPct;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RealBinary)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
