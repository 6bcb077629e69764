#pragma once
// Timed routines on game time. A routine is a C++20 coroutine: `co_await Wait(0.2f)` suspends
// it until the first frame whose game time has reached the wake time, never earlier.

#include "platform/coroutine.h"
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mk {

class Node;
class Scheduler;

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Awaitable: resume at game time now + seconds (0 or less: the next frame).
struct Wait {
#ifndef __cpp_aggregate_paren_init
  // Wait(0.2f) without C++20's parenthesised aggregate initialisation (clang 14).
  constexpr Wait(float s) : seconds(s) {}
#endif
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Awaitable: resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

using RoutineId = unsigned long;

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  double time() const { return time_; }
  // Game time of the frame now running. The runtime sets it as soon as the frame's time has
  // advanced, so that a wait started from an update counts from this frame, not the last one.
  void SetTime(double now) { time_ = now; }
  // Runs the routine at once up to its first wait. An owner's routines end at the first Tick
  // that finds the owner destroyed or inactive.
  RoutineId Start(Routine r, Node* owner = nullptr);
  // Calls fn once, `delay` seconds of game time from now.
  RoutineId Invoke(float delay, std::function<void()> fn, Node* owner = nullptr);
  void Stop(RoutineId id);
  void StopAll(Node* owner);
  bool Running(RoutineId id) const;
  size_t Count() const { return entries_.size(); }

  // Advances game time and resumes everything that is due, in the order it fell due. A wait of
  // 0 is due at the first Tick at a later game time than the one it began at.
  void Tick(double now);
  // A routine threw: the handler hears of it (the game logs it); the routine ends.
  std::function<void(const std::exception&)> onError;

 private:
  friend struct Wait;
  friend struct NextFrame;
  struct Entry {
    RoutineId id;
    Routine::Handle handle;       // null for delayed calls
    std::function<void()> call;   // delayed call
    Node* owner;
    double wake;
    unsigned long order;  // tie-break: first suspended, first resumed
    bool waiting;         // suspended at a wait (as opposed to running right now)
    bool stopRequested = false;
    double since = 0;     // game time at which it began to wait
  };
  void Suspend(double wake);
  void Resume(Entry& e);

  double time_ = 0;
  RoutineId nextId_ = 1;
  unsigned long order_ = 0;
  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId running_ = 0;
};

}  // namespace mk
