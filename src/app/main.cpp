// Command line: a window or headless, the data folder, the device language, the clock, a script.

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/Script.h"
#include "app/SdlHost.h"
#include "game/ui/Game.h"
#include "game/state/SaveRecords.h"
#include "game/state/StateDump.h"
#include "game/services/ServiceSettings.h"
#include "game/state/ClsData.h"
#include "game/state/ClsStart.h"
#include "game/ui/SoundClips.h"
#include "platform/http.h"
#include "platform/picture.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"

namespace {

const char* kUsage =
    "usage: mekanova [--data-dir DIR] [--headless] [--system-lang en|ko|ja|zh]\n"
    "                [--clock \"YYYY-MM-DD HH:MM:SS\"] [--script FILE] [--remote-db URL]\n"
    "                [--seed N]\n";

struct Options {
  std::string dataDir;
  bool headless = false;
  std::string systemLang;
  std::optional<mk::LocalDateTime> clock;
  std::string scriptPath;
  std::string remoteDb;
  std::optional<uint64_t> seed;
};

// Headless runs draw the same chances every time unless told otherwise.
constexpr uint64_t kHeadlessSeed = 20261223;

int Fail(const std::string& msg) {
  std::fprintf(stderr, "mekanova: %s\n%s", msg.c_str(), kUsage);
  return 2;
}

// Returns 0 when the options are good, else the exit code.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return -1;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return Fail("--data-dir needs a folder");
    } else if (a == "--system-lang") {
      if (!value(o.systemLang)) return Fail("--system-lang needs en, ko, ja or zh");
      if (o.systemLang != "en" && o.systemLang != "ko" && o.systemLang != "ja" && o.systemLang != "zh")
        return Fail("--system-lang must be en, ko, ja or zh, not '" + o.systemLang + "'");
    } else if (a == "--clock") {
      if (!value(v)) return Fail("--clock needs \"YYYY-MM-DD HH:MM:SS\"");
      o.clock = mk::LocalDateTime::Parse(v);
      if (!o.clock) return Fail("--clock: '" + v + "' is not a date and time \"YYYY-MM-DD HH:MM:SS\"");
    } else if (a == "--remote-db") {
      if (!value(o.remoteDb)) return Fail("--remote-db needs an http(s) address");
      if (o.remoteDb.rfind("http://", 0) != 0 && o.remoteDb.rfind("https://", 0) != 0)
        return Fail("--remote-db must be an http:// or https:// address, not '" + o.remoteDb + "'");
    } else if (a == "--seed") {
      if (!value(v)) return Fail("--seed needs a whole number");
      uint64_t n = 0;
      const char* end = v.data() + v.size();
      auto [at, ec] = std::from_chars(v.data(), end, n);  // digits only: no sign, no blanks
      if (v.empty() || ec != std::errc() || at != end)
        return Fail("--seed must be a whole number from 0 to 18446744073709551615, not '" + v + "'");
      o.seed = n;
    } else if (a == "--script") {
      if (!value(o.scriptPath) || o.scriptPath.empty()) return Fail("--script needs a file");
    } else {
      return Fail("unknown option '" + a + "'");
    }
  }
  if (o.headless && o.scriptPath.empty()) return Fail("--headless needs --script (nothing would happen)");
  return 0;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
  Options opt;
  if (int rc = ParseOptions(argc, argv, opt)) return rc < 0 ? 0 : rc;

  std::vector<mk::ScriptCommand> script;
  if (!opt.scriptPath.empty()) {
    std::string text;
    if (!ReadFile(opt.scriptPath, text)) return Fail("cannot read script '" + opt.scriptPath + "'");
    if (auto err = mk::ParseScript(text, script)) {
      std::fprintf(stderr, "%s:%d: %s\n", opt.scriptPath.c_str(), err->line, err->message.c_str());
      return 2;
    }
  }

  // Headless runs move the wall clock with the frames, so a scripted run is repeatable.
  std::unique_ptr<mk::AdjustableClock> clock;
  mk::LocalDateTime start = opt.clock ? *opt.clock : mk::SystemClock().Now();
  if (opt.headless)
    clock = std::make_unique<mk::ManualClock>(start);
  else
    clock = std::make_unique<mk::OffsetClock>(start);

  if (!opt.remoteDb.empty()) mk::ServiceSettings::remoteDb = opt.remoteDb;
  mk::Random::Seed(opt.seed ? *opt.seed : opt.headless ? kHeadlessSeed : mk::Random::FreshSeed());

  mk::Runtime runtime(clock.get());
  mk::SdlHost host(runtime, opt.dataDir, opt.systemLang);
  host.SetHeadless(opt.headless);
  if (!host.ok()) return Fail(host.error());

  // The pictures are painted while the window opens (that mostly waits on the system).
  std::thread painter([] { mk::Game::RegisterPictures(); });
  // Sound goes with the window; without a device the game plays silently. The device opens
  // after the first picture (probing for one can take a while) and the clips are made on a
  // thread meanwhile, so neither holds up a frame.
  std::unique_ptr<mk::sdl::MixerAudio> audio;
  std::jthread mixer;
  auto openAudio = [&] {
    if (opt.headless || audio) return;
    audio = std::make_unique<mk::sdl::MixerAudio>();
    std::string err;
    if (audio->Open(&err)) {
      mk::Audio::current = audio.get();
      mixer = std::jthread([] { mk::SoundClips::Prepare(); });
    } else {
      std::fprintf(stderr, "mekanova: no sound (%s); the game plays silently\n", err.c_str());
    }
  };
  std::unique_ptr<mk::sdl::Window> window;
  if (!opt.headless) {
    window = std::make_unique<mk::sdl::Window>(mk::Game::pictures());
    std::string err;
    if (!window->Open(&err)) {
      std::fprintf(stderr, "mekanova: cannot open a window: %s\n", err.c_str());
      painter.join();
      return 1;
    }
  }
  painter.join();
  // Saves are written by a thread of their own; it outlives the game, whose quit writes last.
  mk::SaveFile::ThreadScope saveWriter;
  mk::Game game(runtime, host);
  std::unique_ptr<mk::sdl::Offscreen> offscreen;

  // MEKANOVA_TIMING=1 reports how long the first picture took (the launch benchmark reads it).
  bool reportFirstFrame = std::getenv("MEKANOVA_TIMING") != nullptr;
  auto present = [&] {
    if (!window) return;
    window->renderer().SetLanguage(mk::ClsStart::languageShown);
    window->Present(runtime.scene(), runtime);
    if (reportFirstFrame) {
      reportFirstFrame = false;
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
      std::fprintf(stderr, "first-frame-ms=%.1f renderer=%s\n", ms, window->rendererName().c_str());
    }
    openAudio();
  };
  const double kFrame = 1.0 / 60.0;
  mk::ScriptRunner::Hooks hooks;
  long scriptFrames = 0;
  hooks.frame = [&] {
    // The network keeps its own time: headless, game time and the wall clock wait for an
    // answer, so it comes on the same frame in every run.
    if (opt.headless) mk::HttpGet::WaitWhileInFlight();
    if (window) window->PumpEvents(runtime);
    runtime.Frame(kFrame);
    if (opt.headless) clock->Advance(kFrame);
    // A window shows scripted play at a glance, without holding it to real time.
    if (window && (++scriptFrames == 1 || scriptFrames % 10 == 0)) present();
  };
  hooks.advanceClock = [&](double s) { clock->Advance(s); };
  hooks.screenshot = [&](const std::string& path, std::string* err) {
    if (!offscreen) offscreen = std::make_unique<mk::sdl::Offscreen>(mk::Game::pictures());
    offscreen->SetLanguage(mk::ClsStart::languageShown);
    return offscreen->SavePng(runtime.scene(), runtime, path, err);
  };
  hooks.dump = [] { return mk::StateDump::Json(); };

  if (!script.empty()) {
    mk::ScriptRunner runner(runtime, hooks);
    if (auto err = runner.Run(script)) {
      std::fprintf(stderr, "%s:%d: %s\n", opt.scriptPath.c_str(), err->line, err->message.c_str());
      // What was played up to the bad line is kept, as closing the window would keep it.
      runtime.RequestQuit();
      return 2;
    }
  }
  if (opt.headless) {
    runtime.RequestQuit();
    return 0;
  }

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!runtime.quitRequested()) {
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!mk::sdl::RunFrame(*window, runtime, dt, present)) {
      if (!runtime.inBackground()) continue;  // quitting
      // Minimised: nothing to draw; sleep until the system has something for us.
      window->WaitForEvent();
      last = Clock::now();
      continue;
    }
    // Wait out the rest of the 60 Hz frame. With a display's vsync the present has waited
    // already and this returns at once; without (software drawing, whose renderer may still
    // claim vsync) the loop would spin.
    std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
  }
  return 0;
}
