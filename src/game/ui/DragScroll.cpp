/*
 * Follows one finger and moves the content with it. Update picks a touch that begins over this
 * node, remembers its id and the scroll at that moment, and then sets the scroll from the finger's
 * whole travel, not from frame-to-frame steps. SetScroll moves content and bar together and clamps
 * to 0..MaxScroll.
 */
#include "game/ui/DragScroll.h"

#include <algorithm>
#include <cmath>

namespace mk {

float DragScroll::MaxScroll() const { return std::max(0.f, contentHeight - node->size.y); }

void DragScroll::SetScroll(float s) {
  scroll = std::clamp(s, 0.f, MaxScroll());
  if (content) content->position = {0, node->size.y / 2 + scroll};
  if (!bar) return;
  const float maxS = MaxScroll();
  bar->SetActive(maxS > 0);
  if (maxS <= 0) return;
  const float h = node->size.y;
  // A view of 800 over content of 1600 gets a bar of 400; scrolled halfway, at 400 of 800, its
  // centre is at 400 - 200 - 200 = 0.
  const float barH = std::max(80.f, h * h / contentHeight);
  bar->size = {8, barH};
  bar->position = {node->size.x / 2 - barInset, h / 2 - barH / 2 - (h - barH) * (scroll / maxS)};
}

void DragScroll::Update(float) {
  BeforeScroll();
  if (!Engine::runtime) return;
  const auto& touches = Engine::runtime->input().touches;
  const Touch* t = nullptr;
  if (tracking_) {
    for (const Touch& x : touches)
      if (x.id == id_) t = &x;
  } else {
    for (const Touch& x : touches)
      if (x.phase == TouchPhase::Began && StartsHere(x.startPos)) {
        t = &x;
        tracking_ = true;
        dragging_ = false;
        id_ = x.id;
        startScroll_ = scroll;
        break;
      }
  }
  if (!t) {
    tracking_ = dragging_ = dragged = false;
    return;
  }
  if (t->phase == TouchPhase::Began) dragged = false;  // a new touch is a new gesture
  const float dy = t->pos.y - t->startPos.y;
  if (!dragging_ && std::fabs(dy) > kSlop) dragging_ = dragged = true;
  if (dragging_) SetScroll(startScroll_ + dy);
  if (t->phase == TouchPhase::Ended) tracking_ = dragging_ = false;  // `dragged` lasts this frame
}

bool DragScroll::StartsHere(Vec2 p) const {
  if (!node->ActiveInHierarchy() || !node->Contains(p)) return false;
  // The node hit may be a button deep inside the list, so its parents are searched for this node.
  for (Node* n = Engine::runtime->HitTestCanvas(p); n; n = n->parent())
    if (n == node) return true;
  return false;  // something over the list took the touch
}

}  // namespace mk
