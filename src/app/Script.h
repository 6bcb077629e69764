#pragma once
// Scripted play: one command per line, played through the same input path a person uses.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace mk {

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::vector<double> numbers;  // the numeric arguments, parsed
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses the whole script first, so a bad line stops the run before anything happens.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out);

class ScriptRunner {
 public:
  struct Hooks {
    std::function<void()> frame;                                  // one frame of 1/60 s
    std::function<void(double seconds)> advanceClock;             // the wall clock moves on
    std::function<bool(const std::string& path, std::string* err)> screenshot;
    std::function<std::string()> dump;
    // Where `dump` and `nodes` text goes; unset: the file at the path.
    std::function<bool(const std::string& path, const std::string& text)> writeText;
  };
  ScriptRunner(Runtime& runtime, Hooks hooks) : rt_(runtime), hooks_(std::move(hooks)) {}
  // Runs the commands in order; the first failing one ends the run with its error.
  std::optional<ScriptError> Run(const std::vector<ScriptCommand>& commands);
  bool quit() const { return quit_; }

 private:
  void Frames(int n);
  void Tap(Vec2 canvasPoint);
  std::optional<std::string> Exec(const ScriptCommand& c);
  bool Output(const std::string& path, const std::string& text) const;
  Runtime& rt_;
  Hooks hooks_;
  bool quit_ = false;
  bool holding_ = false;  // a `press` not yet released
  Vec2 held_;             // where that finger is
};

}  // namespace mk
