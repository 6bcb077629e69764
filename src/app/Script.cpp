#include "app/Script.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/ScriptNodes.h"
#include "game/state/Automation.h"
#include "game/state/Engine.h"
#include "game/ui/Game.h"
#include "game/state/ClsStart.h"
#include "platform/sdl/offscreen.h"

namespace mk {

namespace {

struct Verb {
  int args;         // number of arguments
  int numericFrom;  // arguments from this index on are numbers (args = none)
};

const std::map<std::string, Verb>& Verbs() {
  static const std::map<std::string, Verb> v = {
      {"tap", {1, 1}},        {"tap-cell", {2, 0}},   {"tap-at", {2, 0}},      {"drag", {4, 0}},
      {"tap-option", {2, 1}},
      {"pinch", {1, 0}},      {"key", {1, 1}},        {"wait", {1, 0}},        {"background", {1, 0}},
      {"advance-clock", {1, 0}}, {"screenshot", {1, 1}}, {"dump", {1, 1}},      {"quit", {0, 0}},
      {"nodes", {1, 1}},      {"reveal", {1, 1}},
      {"press", {2, 0}},      {"move", {2, 0}},       {"release", {0, 0}},
  };
  return v;
}

// The keys a script may press: the back button and the desktop keys.
const std::map<std::string, std::optional<InputState::Key>>& Keys() {
  using K = InputState::Key;
  static const std::map<std::string, std::optional<InputState::Key>> k = {
      {"back", std::nullopt},     {"b", K::Build},          {"r", K::Turn},        {"delete", K::Delete},
      {"f", K::Factories},        {"e", K::Research},       {"i", K::Info},        {"plus", K::ZoomIn},
      {"minus", K::ZoomOut},      {"left", K::Left},        {"right", K::Right},   {"up", K::Up},
      {"down", K::Down},          {"f12", K::Screenshot},
  };
  return k;
}

bool ParseNumber(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The F12 key saves what `screenshot` saves, with or without a script: the app library holds
// both the game and the renderer, so it wires the key up as it is linked in.
std::unique_ptr<sdl::Offscreen> keyOffscreen;
const bool kScreenshotKey = [] {
  Automation::screenshot = [](const std::string& path, std::string* err) {
    if (!Engine::runtime) return false;
    if (!keyOffscreen) {
      keyOffscreen = std::make_unique<sdl::Offscreen>(Game::pictures());
      // Its renderer goes with the game, before SDL does.
      Engine::runtime->onQuit.push_back([] { keyOffscreen.reset(); });
    }
    keyOffscreen->SetLanguage(ClsStart::languageShown);
    return keyOffscreen->SavePng(Engine::scene(), *Engine::runtime, path, err);
  };
  return true;
}();

}  // namespace

std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    ScriptCommand c;
    c.line = lineNo;
    if (!(words >> c.verb) || c.verb[0] == '#') continue;  // blank line or comment
    for (std::string w; words >> w;) c.args.push_back(w);
    auto it = Verbs().find(c.verb);
    if (it == Verbs().end()) return ScriptError{lineNo, "unknown command '" + c.verb + "'"};
    const Verb& v = it->second;
    if (int(c.args.size()) != v.args)
      return ScriptError{lineNo, "'" + c.verb + "' takes " + std::to_string(v.args) + " argument(s), got " +
                                     std::to_string(c.args.size())};
    for (int i = v.numericFrom; i < v.args; ++i) {
      double d;
      if (!ParseNumber(c.args[size_t(i)], d))
        return ScriptError{lineNo, "'" + c.args[size_t(i)] + "' is not a number"};
      c.numbers.push_back(d);
    }
    if (c.verb == "key" && !Keys().contains(c.args[0])) {
      std::string known;
      for (const auto& [name, key] : Keys()) known += (known.empty() ? "" : ", ") + name;
      return ScriptError{lineNo, "unknown key '" + c.args[0] + "' (known: " + known + ")"};
    }
    if ((c.verb == "wait" || c.verb == "background" || c.verb == "advance-clock") &&
        (c.numbers[0] < 0 || c.numbers[0] > 1e8))
      return ScriptError{lineNo, "seconds must be between 0 and 100000000"};
    if (c.verb == "pinch" && c.numbers[0] <= 0) return ScriptError{lineNo, "pinch factor must be positive"};
    if (c.verb == "tap-cell" && (c.numbers[0] != std::floor(c.numbers[0]) || c.numbers[1] != std::floor(c.numbers[1])))
      return ScriptError{lineNo, "row and column must be whole numbers"};
    out.push_back(std::move(c));
  }
  return std::nullopt;
}

void ScriptRunner::Frames(int n) {
  for (int i = 0; i < n && !rt_.quitRequested(); ++i) hooks_.frame();
}

void ScriptRunner::Tap(Vec2 p) {
  rt_.Push({InputEvent::Kind::TouchDown, 0, p, 1});
  Frames(1);
  rt_.Push({InputEvent::Kind::TouchUp, 0, p, 1});
  Frames(1);
}

namespace {
bool OnCanvas(Vec2 p) { return std::fabs(p.x) <= kCanvasWidth / 2 && std::fabs(p.y) <= kCanvasHeight / 2; }

// "no active node named 'X'", with the names the script may have meant.
std::string NoNode(const Scene& scene, const std::string& name, const char* what = "node") {
  std::string msg = std::string("no active ") + what + " named '" + name + "'";
  const std::vector<std::string> close = ClosestNames(scene, name);
  for (size_t i = 0; i < close.size(); ++i) msg += (i == 0 ? " (closest: " : ", ") + close[i];
  if (!close.empty()) msg += ")";
  return msg;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  return f && (f << text) && f.flush();
}
}  // namespace

std::optional<std::string> ScriptRunner::Exec(const ScriptCommand& c) {
  const std::string& v = c.verb;
  if (v == "tap") {
    Node* n = rt_.scene().FindActive(c.args[0]);
    std::optional<BatchInstance> item;
    if (!n) item = FindBatchInstance(rt_.scene(), c.args[0]);  // an item on the floor
    if (!n && !item) return NoNode(rt_.scene(), c.args[0]);
    const TapReach reach = n ? ReachOf(rt_, *n) : ReachOf(rt_, *item);
    if (!reach.onScreen) return "'" + c.args[0] + "' is off screen";
    if (!reach.reaches)
      return "'" + c.args[0] + "' is covered by '" + (reach.taker ? reach.taker->name : std::string("nothing")) + "'";
    Tap(reach.point);
  } else if (v == "tap-cell") {
    int row = int(c.numbers[0]), col = int(c.numbers[1]);
    std::optional<Vec2> w = Automation::cellCenter ? Automation::cellCenter(row, col) : std::nullopt;
    if (!w) return "no floor cell at row " + c.args[0] + ", column " + c.args[1];
    Vec2 p = rt_.scene().camera.WorldToCanvas(*w);
    if (!OnCanvas(p)) return "cell at row " + c.args[0] + ", column " + c.args[1] + " is off screen";
    if (Node* hit = rt_.HitTestCanvas(p)) return "cell is covered by '" + hit->name + "'";
    Tap(p);
  } else if (v == "tap-option") {
    // An option of an open drop-down list, where a finger would touch it.
    Node* n = rt_.scene().FindActive(c.args[0]);
    if (!n) return NoNode(rt_.scene(), c.args[0], "drop-down");
    Dropdown* d = n->Get<Dropdown>();
    if (!d) return "'" + c.args[0] + "' is not a drop-down list";
    const int i = int(c.numbers[0]);
    if (!d->expanded) return "'" + c.args[0] + "' is not open (tap it first)";
    if (c.numbers[0] != std::floor(c.numbers[0]) || i < 0 || i >= int(d->options.size()))
      return "'" + c.args[0] + "' has no option " + c.args[1];
    Tap(n->WorldTransform().Apply({0, d->OptionOffsetY(i)}));
  } else if (v == "tap-at") {
    Tap({float(c.numbers[0]), float(c.numbers[1])});
  } else if (v == "drag") {
    Vec2 a{float(c.numbers[0]), float(c.numbers[1])}, b{float(c.numbers[2]), float(c.numbers[3])};
    rt_.Push({InputEvent::Kind::TouchDown, 0, a, 1});
    Frames(1);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
      rt_.Push({InputEvent::Kind::TouchMove, 0, a + (b - a) * (float(i) / steps), 1});
      Frames(1);
    }
    rt_.Push({InputEvent::Kind::TouchUp, 0, b, 1});
    Frames(1);
  } else if (v == "pinch") {
    rt_.Push({InputEvent::Kind::Pinch, 0, {0, 0}, float(c.numbers[0])});
    Frames(1);
  } else if (v == "key") {
    if (auto key = Keys().at(c.args[0]))
      rt_.input().keys.push_back(*key);
    else
      rt_.Push({InputEvent::Kind::Back, 0, {0, 0}, 1});
    Frames(1);
  } else if (v == "press") {
    // One finger held down until `release`; `wait` between holds it still.
    if (holding_) return std::string("a press is already held (release it first)");
    held_ = {float(c.numbers[0]), float(c.numbers[1])};
    holding_ = true;
    rt_.Push({InputEvent::Kind::TouchDown, 0, held_, 1});
    Frames(1);
  } else if (v == "move") {
    if (!holding_) return std::string("no press is held (press first)");
    held_ = {float(c.numbers[0]), float(c.numbers[1])};
    rt_.Push({InputEvent::Kind::TouchMove, 0, held_, 1});
    Frames(1);
  } else if (v == "release") {
    if (!holding_) return std::string("no press is held (press first)");
    holding_ = false;
    rt_.Push({InputEvent::Kind::TouchUp, 0, held_, 1});
    Frames(1);
  } else if (v == "wait") {
    Frames(int(std::lround(c.numbers[0] * 60.0)));
  } else if (v == "background") {
    rt_.Push({InputEvent::Kind::Background, 0, {0, 0}, 1});
    Frames(1);
    hooks_.advanceClock(c.numbers[0]);
    rt_.Push({InputEvent::Kind::Foreground, 0, {0, 0}, 1});
    Frames(1);
  } else if (v == "advance-clock") {
    hooks_.advanceClock(c.numbers[0]);
  } else if (v == "screenshot") {
    std::string err;
    if (!hooks_.screenshot(c.args[0], &err)) return "screenshot failed: " + err;
  } else if (v == "dump") {
    if (!Output(c.args[0], hooks_.dump())) return "cannot write '" + c.args[0] + "'";
  } else if (v == "nodes") {
    if (!Output(c.args[0], NodesJson(rt_))) return "cannot write '" + c.args[0] + "'";
  } else if (v == "reveal") {
    Node* n = rt_.scene().FindActive(c.args[0]);
    if (!n) return NoNode(rt_.scene(), c.args[0]);
    if (auto err = Reveal(*n)) return err;
  } else if (v == "quit") {
    rt_.RequestQuit();
    quit_ = true;
  }
  return std::nullopt;
}

bool ScriptRunner::Output(const std::string& path, const std::string& text) const {
  return hooks_.writeText ? hooks_.writeText(path, text) : WriteText(path, text);
}

std::optional<ScriptError> ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    if (quit_ || rt_.quitRequested()) break;
    if (auto err = Exec(c)) return ScriptError{c.line, *err};
  }
  return std::nullopt;
}

}  // namespace mk
