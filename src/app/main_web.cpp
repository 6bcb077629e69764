// The game in a browser page: the options come from the address's fragment
// (`mekanova.html#lang=ja&seed=7&clock=2026-01-02%2010:00:00&remote-db=...&script=tap%20...`), the saves
// live in the browser's persistent storage, one frame runs per animation frame.
//
// A script is played at once, before the first animation frame: frames of 1/60 s as fast as
// they run, as a desktop window plays one; `dump -` and `nodes -` print their JSON on the
// console as one line after "MEKANOVA-DUMP " / "MEKANOVA-NODES ". Lines the page prints for
// whoever drives it: "MEKANOVA-FIRST-FRAME ms=", "MEKANOVA-SCRIPT-DONE", "MEKANOVA-ERROR ...",
// "MEKANOVA-QUIT" (after a quit, once the saves are in the browser's storage) and, with
// `frames=N`, "MEKANOVA-FRAMES" with the CPU time of N frames after the script.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "game/ui/Game.h"
#include "game/state/StateDump.h"
#include "game/state/ClsStart.h"
#include "game/state/SaveRecords.h"
#include "game/services/ServiceSettings.h"
#include "game/ui/SoundClips.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"
#include "platform/wallclock.h"
#include "platform/web/fontconfig/fontconfig.h"
#include "platform/web/host.h"
#include "platform/web/page.h"

namespace {

constexpr const char* kStorage = "/persist";

struct Options {
  std::string lang;
  std::optional<mk::LocalDateTime> clock;
  std::optional<uint64_t> seed;
  std::string script;
  std::string remoteDb;
  int statFrames = 0;
};

// Fills `o` from the fragment; the error message, or "" when the options are good.
std::string ReadOptions(const std::map<std::string, std::string>& f, Options& o) {
  for (const auto& [name, value] : f) {
    if (name == "lang") {
      if (value != "en" && value != "ko" && value != "ja" && value != "zh")
        return "lang must be en, ko, ja or zh, not '" + value + "'";
      o.lang = value;
    } else if (name == "clock") {
      o.clock = mk::LocalDateTime::Parse(value);
      if (!o.clock) return "clock: '" + value + "' is not a date and time \"YYYY-MM-DD HH:MM:SS\"";
    } else if (name == "seed") {
      uint64_t n = 0;
      const char* end = value.data() + value.size();
      auto [at, ec] = std::from_chars(value.data(), end, n);
      if (value.empty() || ec != std::errc() || at != end)
        return "seed must be a whole number from 0 to 18446744073709551615, not '" + value + "'";
      o.seed = n;
    } else if (name == "remote-db") {
      if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
        return "remote-db must be an http:// or https:// address, not '" + value + "'";
      o.remoteDb = value;
    } else if (name == "script") {
      o.script = value;
    } else if (name == "frames") {
      int n = 0;
      const char* end = value.data() + value.size();
      auto [at, ec] = std::from_chars(value.data(), end, n);
      if (value.empty() || ec != std::errc() || at != end || n < 1 || n > 100000)
        return "frames must be a whole number from 1 to 100000, not '" + value + "'";
      o.statFrames = n;
    } else {
      return "unknown option '" + name + "'";
    }
  }
  return "";
}

// A JSON text as one line: JSON strings hold no raw line breaks, so only the layout goes.
std::string OneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

struct App {
  Options opt;
  std::vector<mk::ScriptCommand> script;
  std::unique_ptr<mk::OffsetClock> clock;
  std::unique_ptr<mk::Runtime> runtime;
  std::unique_ptr<mk::web::WebHost> host;
  std::unique_ptr<mk::sdl::Window> window;
  std::unique_ptr<mk::sdl::MixerAudio> audio;
  std::unique_ptr<mk::SaveFile::ThreadScope> saveWriter;
  std::unique_ptr<mk::Game> game;
  std::unique_ptr<mk::sdl::Offscreen> offscreen;
  double last = 0;
  bool firstFrameReported = false;
  bool tapped = false;  // the page had a user gesture: sound may start
  bool quitReported = false;
  std::vector<double> frameMs;
  long presents0 = -1;  // Window::presents() when the measured frames began
  double drawnPixels = 0;  // target pixels the measured frames drew
};

App* gApp = nullptr;

void Present() {
  App& a = *gApp;
  a.window->renderer().SetLanguage(mk::ClsStart::languageShown);
  a.window->Present(a.runtime->scene(), *a.runtime);
  if (!a.firstFrameReported) {
    a.firstFrameReported = true;
    mk::web::ConsoleLine("MEKANOVA-FIRST-FRAME ms=" + std::to_string(mk::web::NowMs()) +
                         " renderer=" + a.window->rendererName() +
                         (a.window->renderer().layered() ? " layered" : ""));
  }
}

// Browsers let sound start only after a gesture on the page; the device opens on the first one.
void OpenAudio() {
  App& a = *gApp;
  if (a.audio || !a.tapped) return;
  a.audio = std::make_unique<mk::sdl::MixerAudio>();
  std::string err;
  if (a.audio->Open(&err)) {
    mk::Audio::current = a.audio.get();
    mk::SoundClips::Prepare();
  } else {
    mk::web::ConsoleLine("mekanova: no sound (" + err + "); the game plays silently", true);
  }
}

int SDLCALL WatchGesture(void*, SDL_Event* e) {
  if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_FINGERDOWN || e->type == SDL_KEYDOWN) gApp->tapped = true;
  return 0;
}

void Frame() {
  App& a = *gApp;
  if (a.runtime->quitRequested()) {
    // The last save is written; the page reports once it is in the browser's storage too.
    if (!a.quitReported && mk::web::Synced()) {
      a.quitReported = true;
      mk::web::ConsoleLine("MEKANOVA-QUIT");
      emscripten_cancel_main_loop();
    }
    return;
  }
  const double start = mk::web::NowMs();
  const double dt = (start - a.last) / 1000.0;
  a.last = start;
  const long shown = a.window->presents();
  mk::sdl::RunFrame(*a.window, *a.runtime, dt, Present);
  mk::SaveFile::Poll();
  OpenAudio();
  if (a.opt.statFrames > 0 && int(a.frameMs.size()) < a.opt.statFrames) {
    a.frameMs.push_back(mk::web::NowMs() - start);
    if (a.presents0 < 0) a.presents0 = shown;
    if (a.window->presents() != shown) a.drawnPixels += double(a.window->renderer().stats().framePixels);
    if (int(a.frameMs.size()) == a.opt.statFrames) {
      std::vector<double> s = a.frameMs;
      std::sort(s.begin(), s.end());
      double sum = 0;
      for (double v : s) sum += v;
      const long presented = a.window->presents() - a.presents0;
      char line[280];
      std::snprintf(line, sizeof line,
                    "MEKANOVA-FRAMES n=%d mean_ms=%.3f p50_ms=%.3f p95_ms=%.3f max_ms=%.3f presented=%ld "
                    "drawn_px_per_presented=%.0f",
                    int(s.size()), sum / double(s.size()), s[s.size() / 2], s[s.size() * 95 / 100], s.back(),
                    presented, presented > 0 ? a.drawnPixels / double(presented) : 0.0);
      mk::web::ConsoleLine(line);
    }
  }
}

void RunScript() {
  App& a = *gApp;
  mk::ScriptRunner::Hooks hooks;
  hooks.frame = [&a] {
    a.window->PumpEvents(*a.runtime);
    a.runtime->Frame(1.0 / 60.0);
  };
  hooks.advanceClock = [&a](double s) { a.clock->Advance(s); };
  hooks.screenshot = [&a](const std::string& path, std::string* err) {
    if (!a.offscreen) a.offscreen = std::make_unique<mk::sdl::Offscreen>(mk::Game::pictures());
    a.offscreen->SetLanguage(mk::ClsStart::languageShown);
    return a.offscreen->SavePng(a.runtime->scene(), *a.runtime, path, err);
  };
  hooks.dump = [] { return mk::StateDump::Json(); };
  hooks.writeText = [](const std::string& path, const std::string& text) {
    if (path == "-") {
      mk::web::ConsoleLine((text.rfind("[", 0) == 0 ? "MEKANOVA-NODES " : "MEKANOVA-DUMP ") + OneLine(text));
      return true;
    }
    try {
      mk::files::WriteAtomic(path, text);
      return true;
    } catch (const mk::FileError&) {
      return false;
    }
  };
  mk::ScriptRunner runner(*a.runtime, hooks);
  if (auto err = runner.Run(a.script)) {
    mk::web::ConsoleLine("MEKANOVA-ERROR script:" + std::to_string(err->line) + ": " + err->message, true);
    // What was played up to the bad line is kept, as closing the window would keep it.
    a.runtime->RequestQuit();
    return;
  }
  mk::web::ConsoleLine("MEKANOVA-SCRIPT-DONE");
}

void Start(bool storageOk) {
  App& a = *gApp;
  (void)storageOk;  // without the storage the game starts as on a first start
  mk::files::SetChangeHook(&mk::web::RequestSync);
  a.clock = std::make_unique<mk::OffsetClock>(a.opt.clock ? *a.opt.clock : mk::SystemClock().Now());
  mk::Random::Seed(a.opt.seed ? *a.opt.seed : mk::Random::FreshSeed());
  a.runtime = std::make_unique<mk::Runtime>(a.clock.get());
  a.host = std::make_unique<mk::web::WebHost>(*a.runtime, kStorage, a.opt.lang, MEKANOVA_VERSION);
  mk::Game::RegisterPictures();
  a.window = std::make_unique<mk::sdl::Window>(mk::Game::pictures());
  std::string err;
  if (!a.window->Open(&err)) {
    mk::web::ConsoleLine("MEKANOVA-ERROR cannot open the canvas: " + err, true);
    return;
  }
  // The page asks WebGL to keep the canvas's pixels after they are shown (shell.html): then a
  // frame draws only what changed over the last one.
  const bool kept = EM_ASM_INT({
    var c = Module.ctx;
    var a = c && c.getContextAttributes ? c.getContextAttributes() : null;
    return a && a.preserveDrawingBuffer ? 1 : 0;
  });
  a.window->renderer().SetFrameKept(kept);
  SDL_AddEventWatch(&WatchGesture, nullptr);
  // No threads in the page: saves are written at once, each followed by a copy to the storage.
  a.saveWriter = std::make_unique<mk::SaveFile::ThreadScope>();
  a.game = std::make_unique<mk::Game>(*a.runtime, *a.host);
  if (!a.script.empty()) RunScript();
  a.last = mk::web::NowMs();
  emscripten_set_main_loop(&Frame, 0, 0);
}

}  // namespace

int main() {
  gApp = new App;  // lives as long as the page
  const std::string error = ReadOptions(mk::web::ParseFragment(mk::web::Fragment()), gApp->opt);
  if (!error.empty()) {
    mk::web::ConsoleLine("MEKANOVA-ERROR " + error, true);
    return 2;
  }
  if (!gApp->opt.script.empty()) {
    if (auto err = mk::ParseScript(gApp->opt.script, gApp->script)) {
      mk::web::ConsoleLine("MEKANOVA-ERROR script:" + std::to_string(err->line) + ": " + err->message, true);
      return 2;
    }
  }
  if (!gApp->opt.remoteDb.empty()) mk::ServiceSettings::remoteDb = gApp->opt.remoteDb;
  FcWebSetFontFolder("/fonts");
  mk::web::MountStorage(kStorage);
  // The saves are read before the first frame: the game starts once the storage is loaded.
  mk::web::LoadStorage(&Start);
  return 0;
}

// The browser's back button (the page turns it into this call): the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void mk_web_back() {
  if (!gApp || !gApp->runtime) return;
  mk::InputEvent e;
  e.kind = mk::InputEvent::Kind::Back;
  gApp->runtime->Push(e);
}
