/*
 * Runs the game one frame at a time: queued input becomes touches and presses, then capped game
 * time goes through fixed steps, updates and routines, and nodes marked for destruction are freed
 * last. A press remembers the widget or collider it began on, and the release decides from it what
 * fires. Presses and routines may point at nodes, so the scene's onNodeFreed hook drops both
 * before a node goes. Handlers may add behaviours during a walk, so the list is walked by index
 * and compacted only at the end of a full frame.
 */
#include "platform/runtime.h"

#include <algorithm>

namespace mk {

Runtime::Runtime(WallClock* clock)
    : clock_(clock), scene_(std::make_unique<Scene>()), scheduler_(std::make_unique<Scheduler>()) {
  // The node is still alive here. With its press gone, a later release of that finger finds
  // nothing and fires nothing.
  scene_->onNodeFreed = [this](Node* n) {
    scheduler_->StopAll(n);
    std::erase_if(presses_, [n](const Press& p) { return p.widget == n || p.collider == n; });
  };
}

Runtime::~Runtime() {
  // Routines may point into scene objects: end them first.
  scheduler_.reset();
  // The hook reaches through the scheduler, which no longer exists, so it is cut before the scene
  // goes.
  scene_->onNodeFreed = nullptr;
}

void Runtime::RequestQuit() { Quit(); }

// Serves both the Quit event and RequestQuit. quitSent_ is set before the handlers run, so one
// that asks to quit again does not start the loop a second time.
void Runtime::Quit() {
  quitRequested_ = true;
  if (quitSent_) return;
  quitSent_ = true;
  for (auto& f : onQuit) f();
}

void Runtime::SetBackground(bool on) {
  if (on == background_) return;
  // Set before the handlers run, so they already read the new state from inBackground(). Repeated
  // events of the same kind stop at the check above.
  background_ = on;
  for (auto& f : onPause) f(on);
}

namespace {

bool IsRaycastTarget(const Node& n) {
  // An Image decides alone: with raycastTarget off, even a Button on the same node is not hit
  // directly, though a child that is hit still leads to it through ControlOf.
  if (const Image* img = n.Get<Image>()) return img->raycastTarget;
  return n.Get<Button>() || n.Get<Toggle>() || n.Get<Dropdown>();
}

// Last (topmost) raycast target under the point, honouring clipping parents.
void HitWalk(const Node& n, Vec2 p, const Node*& best) {
  if (!n.active || n.destroyed()) return;
  if (IsRaycastTarget(n) && n.Contains(p)) best = &n;
  // Checked after the node's own test. Without clipping, children are hit even where they stick
  // out of their parent.
  if (n.clipChildren && !n.Contains(p)) return;
  for (auto& c : n.children()) HitWalk(*c, p, best);
}

void FindExpandedDropdown(const Node& n, Node*& found) {
  if (!n.active || n.destroyed()) return;
  if (const Dropdown* d = n.Get<Dropdown>(); d && d->expanded) found = const_cast<Node*>(&n);
  for (auto& c : n.children()) FindExpandedDropdown(*c, found);
}

// Index of the open option row under the point, or -1.
int DropdownOptionAt(const Node& n, Vec2 p) {
  const Dropdown* d = n.Get<Dropdown>();
  if (!d) return -1;
  Vec2 local = n.WorldTransform().Invert(p);
  // With a box 60 high, option 0 is centred at -60 and takes -90 to -30, option 1 takes -150 to
  // -90. The shared edge at -90 goes to the lower index.
  for (int i = 0; i < int(d->options.size()); ++i) {
    float cy = d->OptionOffsetY(i);
    if (std::fabs(local.x) <= n.size.x / 2 && std::fabs(local.y - cy) <= n.size.y / 2) return i;
  }
  return -1;
}

// The widget that answers a tap on `hit`: the node itself or its nearest ancestor with a control.
Node* ControlOf(Node* hit) {
  // The topmost target is often a label or picture inside a button, so the search climbs to the
  // control around it.
  for (Node* n = hit; n; n = n->parent())
    if (n->Get<Button>() || n->Get<Toggle>() || n->Get<Dropdown>()) return n;
  return nullptr;
}

void ColliderWalk(const Node& n, Vec2 p, const Node*& best, int& bestOrder) {
  if (!n.active || n.destroyed()) return;
  if (n.Get<CellCollider>() && n.Contains(p)) {
    const Sprite* s = n.Get<Sprite>();
    int order = s ? s->order : 0;
    // On equal order the node later in the tree wins. A collider without a Sprite counts as order
    // 0.
    if (!best || order >= bestOrder) {
      best = &n;
      bestOrder = order;
    }
  }
  for (auto& c : n.children()) ColliderWalk(*c, p, best, bestOrder);
}

}  // namespace

Node* Runtime::HitTestCanvas(Vec2 p) const {
  const Node* best = nullptr;
  HitWalk(scene_->canvas(), p, best);
  return const_cast<Node*>(best);
}

Node* Runtime::HitTestWorld(Vec2 p) const {
  const Node* best = nullptr;
  int order = 0;
  ColliderWalk(scene_->world(), scene_->camera.CanvasToWorld(p), best, order);
  return const_cast<Node*>(best);
}

void Runtime::TouchDown(const InputEvent& e) {
  Node* expanded = nullptr;
  FindExpandedDropdown(scene_->canvas(), expanded);
  Press press{e.id, nullptr, nullptr};
  if (expanded) {
    // An open list takes the next tap: an option row chooses, anything else closes it.
    press.widget = expanded;
  } else if (Node* hit = HitTestCanvas(e.pos)) {
    press.widget = hit;
  } else if (presses_.empty()) {
    // The floor answers only the first finger, as a mouse would.
    const Node* best = nullptr;
    int order = 0;
    ColliderWalk(scene_->world(), scene_->camera.CanvasToWorld(e.pos), best, order);
    press.collider = const_cast<Node*>(best);
  }
  input_.touches.push_back(Touch{e.id, e.pos, {0, 0}, e.pos, TouchPhase::Began, press.widget != nullptr});
  // Kept even when both pointers are null: a finger resting on nothing still keeps later fingers
  // off the floor.
  presses_.push_back(press);
  if (press.collider) {
    if (auto* c = press.collider->Get<CellCollider>(); c && c->onTouchDown) c->onTouchDown();
  }
}

void Runtime::TouchUp(const InputEvent& e) {
  for (auto& t : input_.touches)
    if (t.id == e.id && t.phase != TouchPhase::Ended) {
      // Adds up with this frame's earlier moves, so delta covers the whole way since the last
      // frame.
      t.delta += e.pos - t.pos;
      t.pos = e.pos;
      // An ended touch stays listed until the next DispatchEvents, so this frame's updates can
      // still see it.
      t.phase = TouchPhase::Ended;
    }
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.touchId == e.id; });
  if (it == presses_.end()) return;
  Press press = *it;
  presses_.erase(it);

  if (press.collider) {
    // The collider hears of the release wherever the finger is lifted.
    if (auto* c = press.collider->Get<CellCollider>(); c && c->onTouchUp) c->onTouchUp();
    return;
  }
  if (!press.widget) return;
  if (Dropdown* d = press.widget->Get<Dropdown>(); d && d->expanded) {
    int option = DropdownOptionAt(*press.widget, e.pos);
    // Closed before the value changes, so a listener sees the list already shut.
    d->expanded = false;
    if (option >= 0) d->SetValue(option);
    return;
  }
  Node* control = ControlOf(press.widget);
  // The control may have been hidden or marked for destruction while the finger was down.
  if (!control || !control->ActiveInHierarchy()) return;
  // A click needs the release over the same control it began on.
  Node* upHit = HitTestCanvas(e.pos);
  // Sliding from a button's label to its picture still clicks, as both lead to the same control.
  if (!upHit || ControlOf(upHit) != control) return;
  if (Button* b = control->Get<Button>()) {
    if (b->interactable && b->onClick) b->onClick();
  } else if (Toggle* t = control->Get<Toggle>()) {
    if (t->interactable) t->SetIsOn(!t->isOn);
  } else if (Dropdown* d = control->Get<Dropdown>()) {
    d->expanded = !d->options.empty();
  }
}

void Runtime::DispatchEvents() {
  // Touches that ended last frame are gone; the others stand still until they move.
  std::erase_if(input_.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : input_.touches) {
    t.phase = TouchPhase::Stationary;
    t.delta = {0, 0};
  }
  input_.pinchFactor = 1.f;

  while (!events_.empty()) {
    InputEvent e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case InputEvent::Kind::TouchDown:
        // Only new touches are dropped in the background. Releases still go through, so presses
        // begun earlier come to an end.
        if (background_) break;
        RunStarts();  // what an earlier touch of this frame created is started before this one
        TouchDown(e);
        break;
      case InputEvent::Kind::TouchMove:
        for (auto& t : input_.touches)
          if (t.id == e.id && t.phase != TouchPhase::Ended) {
            t.delta += e.pos - t.pos;
            t.pos = e.pos;
            // A touch that begins and moves in one frame stays Began, and the move shows only in
            // delta.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
          }
        break;
      case InputEvent::Kind::TouchUp:
        TouchUp(e);
        break;
      case InputEvent::Kind::Pinch:
        // Several pinches in a frame multiply: 1.1 and 1.2 give 1.32. Zero, negative and NaN
        // factors are ignored.
        if (e.factor > 0) input_.pinchFactor *= e.factor;
        break;
      case InputEvent::Kind::Back:
        input_.backPending = true;
        break;
      case InputEvent::Kind::Background:
        SetBackground(true);
        break;
      case InputEvent::Kind::Foreground:
        SetBackground(false);
        break;
      case InputEvent::Kind::Quit:
        Quit();
        break;
    }
  }
}

void Runtime::RunStarts() {
  auto& list = scene_->behaviours();
  // The size is read again on each pass, so behaviours created by a Start are started in the same
  // walk.
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (!b || b->started || !b->node->ActiveInHierarchy()) continue;
    b->started = true;
    b->Start();
  }
}

void Runtime::RunFixedSteps(float dt) {
  accumulator_ += dt;
  // The rest carries over: from 0, a dt of 0.05 gives two steps and leaves about 0.01 for the next
  // frame.
  while (accumulator_ >= kFixedStep) {
    accumulator_ -= kFixedStep;
    auto& list = scene_->behaviours();
    // The count is taken once per step, so behaviours added meanwhile wait for the next one.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
      Behaviour* b = list[i];
      if (!b || !b->node->ActiveInHierarchy()) continue;
      // Catches a behaviour whose node was switched on after RunStarts had passed it.
      if (!b->started) {
        b->started = true;
        b->Start();
      }
      b->FixedUpdate(kFixedStep);
    }
  }
}

void Runtime::RunUpdates(float dt) {
  auto& list = scene_->behaviours();
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->node->ActiveInHierarchy()) continue;
    if (!b->started) {
      b->started = true;
      b->Start();
    }
    b->Update(dt);
  }
  for (size_t i = 0; i < onUpdate.size(); ++i) onUpdate[i](dt);
}

void Runtime::Frame(double realSeconds) {
  ++frameCount_;
  // Every object created so far is started before it can see a touch.
  if (!background_) RunStarts();
  DispatchEvents();
  // No game time passes here, but marked nodes are still freed. Their null entries stay in the
  // list, and the walks skip them.
  if (background_ || quitRequested_) {
    scene_->FlushDestroyed();
    return;
  }
  // A clock that went back, or no reading at all (NaN), gives a frame without time.
  float dt = realSeconds > 0 ? float(std::min(realSeconds, double(kMaxCatchUp))) : 0.f;
  deltaTime_ = dt;
  time_ += dt;
  scheduler_->SetTime(time_);
  RunFixedSteps(dt);
  RunUpdates(dt);
  scheduler_->Tick(time_);
  scene_->FlushDestroyed();
  // No walk is under way now, so entries may shift.
  scene_->CompactBehaviours();
}

}  // namespace mk
