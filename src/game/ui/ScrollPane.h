#pragma once
// A clipped view over a taller (or, when pinched larger, wider) content node that a finger
// drags: the information panel's layers, the blueprint, the statistics.

#include "platform/scene.h"

namespace mk {

struct InputState;

// The content's pivot is its top centre and its children lie below it. When something else
// scales the content (a pinch in picture mode), the point under the view's centre stays.
class ScrollPane : public Behaviour {
 public:
  Node* content = nullptr;
  Vec2 contentSize;     // before the content's scale
  Node* bar = nullptr;  // scroll indicator along the right edge, optional

  void SetContent(Node* c, Vec2 size);
  void ScrollToTop();
  // Brings a node of the content to the top of the view.
  void ScrollTo(const Node& target);
  void Update(float dt) override;
  // Keeps the content inside the view.
  void Clamp();
  // True while the finger that is just being lifted travelled far enough to be a drag, so the
  // tile it ends on is not tapped.
  static bool WasDrag(const InputState& in);

 private:
  bool StartsHere(Vec2 canvasPoint) const;
  void UpdateBar();
  float lastScale_ = 1;
  bool dragging_ = false;
  int touchId_ = -1;
};

}  // namespace mk
