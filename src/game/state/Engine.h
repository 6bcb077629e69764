#pragma once
// The runtime and device the running game talks to. Set by the composition root before
// any controller is created; a test that builds a fresh game sets them anew.

#include "platform/host.h"
#include "platform/runtime.h"

namespace mk {

struct Engine {
  static inline Runtime* runtime = nullptr;
  static inline Host* host = nullptr;
  static Scheduler& scheduler() { return runtime->scheduler(); }
  static Scene& scene() { return runtime->scene(); }
  static double time() { return runtime->time(); }
  static LocalDateTime Now() { return runtime->clock().Now(); }
};

// A controller that keeps itself in a static `instance` slot. A second one destroys its own
// object when created, so calls through the slot always reach the first.
template <class T>
struct SingletonBehaviour : Behaviour {
  static inline T* instance = nullptr;
  void Awake() final {
    if (instance && instance != this) {
      duplicate = true;
      node->scene()->Destroy(node);
      return;
    }
    instance = static_cast<T*>(this);
    OnAwake();
  }
  ~SingletonBehaviour() override {
    if (instance == this) instance = nullptr;
  }
  virtual void OnAwake() {}
  bool duplicate = false;
};

}  // namespace mk
