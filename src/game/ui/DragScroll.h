#pragma once
// A viewport that scrolls its content up and down under a dragging finger, with a thin bar
// that shows where the view is. A touch that moves less than kSlop stays a tap for the
// buttons underneath; `dragged` tells them, for the frame the finger lifts, that it was a drag.

#include "game/state/Engine.h"

namespace mk {

struct DragScroll : Behaviour {
  static constexpr float kSlop = 18;  // a finger may wobble this much and still tap
  Node* content = nullptr;            // moved by the scroll; its children hang from its top edge
  Node* bar = nullptr;                // the scroll bar, or null
  float barInset = 8;                 // the bar's centre from the right edge
  float contentHeight = 0;
  float scroll = 0;  // 0 at the top
  bool dragged = false;

  float MaxScroll() const;
  void SetScroll(float s);
  void Update(float) override;

 protected:
  // Runs first in every frame, before the finger is followed.
  virtual void BeforeScroll() {}

 private:
  bool StartsHere(Vec2 p) const;
  bool tracking_ = false;
  bool dragging_ = false;
  int id_ = 0;
  float startScroll_ = 0;
};

}  // namespace mk
