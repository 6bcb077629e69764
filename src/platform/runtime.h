#pragma once
// One frame: input events, game time, fixed physics steps, per-frame updates, routines.
// The backend (window or headless) feeds events and frame times and draws afterwards.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/scheduler.h"
#include "platform/wallclock.h"

namespace mk {

class Runtime {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxCatchUp = 0.333f;  // longest frame the game time may take

  explicit Runtime(WallClock* clock);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Scene& scene() { return *scene_; }
  Scheduler& scheduler() { return *scheduler_; }
  InputState& input() { return input_; }
  const WallClock& clock() const { return *clock_; }

  double time() const { return time_; }            // game time in seconds since launch
  float deltaTime() const { return deltaTime_; }   // game time of the current frame
  float fixedDeltaTime() const { return kFixedStep; }
  // Share of the next physics step already elapsed (0..1): for drawing moving things smoothly.
  float physicsAlpha() const { return accumulator_ / kFixedStep; }
  long frameCount() const { return frameCount_; }
  bool inBackground() const { return background_; }
  bool quitRequested() const { return quitRequested_; }

  void Push(const InputEvent& e) { events_.push_back(e); }
  // Runs one frame of `realSeconds`. In the background game time stands still.
  void Frame(double realSeconds);

  // Lifecycle: pause(true) when going to the background, pause(false) on return, quit once.
  std::vector<std::function<void(bool)>> onPause;
  std::vector<std::function<void()>> onQuit;
  // Per-frame hooks that are not behaviours (the camera, for instance); run after behaviours.
  std::vector<std::function<void(float)>> onUpdate;
  // Raised when the game asks to leave (a quit button); the backend ends the loop.
  void RequestQuit();

  // The widget a canvas point would hit (topmost raycast target), or null.
  Node* HitTestCanvas(Vec2 canvasPoint) const;
  // The floor collider a touch at a canvas point reaches when no widget takes it, or null.
  Node* HitTestWorld(Vec2 canvasPoint) const;

 private:
  void DispatchEvents();
  void TouchDown(const InputEvent& e);
  void TouchUp(const InputEvent& e);
  void RunStarts();
  void RunFixedSteps(float dt);
  void RunUpdates(float dt);
  void SetBackground(bool on);
  void Quit();

  WallClock* clock_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scheduler> scheduler_;
  InputState input_;
  std::deque<InputEvent> events_;
  double time_ = 0;
  float deltaTime_ = 0;
  float accumulator_ = 0;
  long frameCount_ = 0;
  bool background_ = false;
  bool quitRequested_ = false;
  bool quitSent_ = false;

  struct Press {
    int touchId;
    Node* widget;    // canvas widget pressed, or null
    Node* collider;  // world collider pressed, or null
  };
  std::vector<Press> presses_;
};

}  // namespace mk
