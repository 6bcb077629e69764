/*
 * Moves a content node under a one-finger drag and holds it within the view. Update first corrects
 * the position for a changed scale, then applies the drag, then calls Clamp, which also redraws
 * the bar. Positions are relative to the view's centre with y upward, so content.y equal to half
 * the view height shows the top.
 */
#include "game/ui/ScrollPane.h"

#include <algorithm>

#include "game/state/Engine.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace mk {

void ScrollPane::SetContent(Node* c, Vec2 size) {
  content = c;
  contentSize = size;
  if (content) lastScale_ = content->scale.x;
  Clamp();
}

void ScrollPane::ScrollToTop() {
  if (!content) return;
  content->position = {0, node->size.y / 2};
  Clamp();
}

void ScrollPane::ScrollTo(const Node& target) {
  if (!content) return;
  float y = 0;
  for (const Node* n = &target; n && n != content; n = n->parent()) y += n->position.y;
  const float s = content->scale.y;
  // Puts the target's scaled top edge 12 units below the view's top; Clamp may pull it back near
  // the end of the content.
  content->position.y = node->size.y / 2 - 12 - s * (y + target.size.y / 2);
  Clamp();
}

void ScrollPane::Clamp() {
  if (!content) return;
  const float s = content->scale.x > 0 ? content->scale.x : 1;
  const float w = contentSize.x * s, h = contentSize.y * s;
  const float vw = node->size.x, vh = node->size.y;
  Vec2& p = content->position;
  // With a view of 400 and content of 1000, y runs from 200 (top showing) to 800 (bottom showing).
  if (h <= vh) p.y = vh / 2;
  else p.y = std::clamp(p.y, vh / 2, h - vh / 2);
  if (w <= vw) p.x = 0;
  else p.x = std::clamp(p.x, vw / 2 - w / 2, w / 2 - vw / 2);
  UpdateBar();
}

void ScrollPane::UpdateBar() {
  if (!bar || !content) return;
  const float s = content->scale.y > 0 ? content->scale.y : 1;
  const float h = contentSize.y * s, vh = node->size.y;
  if (h <= vh + 1) {
    bar->SetActive(false);
    return;
  }
  bar->SetActive(true);
  // For the same sizes the bar is 160 long, and at y = 500 the fraction is 0.5, which centres it.
  const float barH = std::max(48.f, vh * vh / h);
  const float f = std::clamp((content->position.y - vh / 2) / (h - vh), 0.f, 1.f);
  bar->size = {8, barH};
  bar->position = {node->size.x / 2 - 10, vh / 2 - barH / 2 - f * (vh - barH)};
}

bool ScrollPane::StartsHere(Vec2 p) const {
  if (!node->Contains(p) || !Engine::runtime) return false;
  for (Node* n = Engine::runtime->HitTestCanvas(p); n; n = n->parent())
    if (n == node) return true;
  return false;
}

bool ScrollPane::WasDrag(const InputState& in) {
  for (const Touch& t : in.touches)
    if (t.phase == TouchPhase::Ended && (t.pos - t.startPos).Length() > 24.f) return true;
  return false;
}

void ScrollPane::Update(float) {
  if (!content || !Engine::runtime) return;
  // A pinch scaled the content: keep what was under the view's centre there.
  const float s = content->scale.x;
  // The view's centre is the origin, so keeping position / scale constant keeps the point there.
  if (s > 0 && lastScale_ > 0 && s != lastScale_) content->position = content->position * (s / lastScale_);
  lastScale_ = s;
  const InputState& in = Engine::runtime->input();
  if (in.touches.size() == 1) {
    const Touch& t = in.touches[0];
    if (t.phase == TouchPhase::Began) {
      dragging_ = StartsHere(t.startPos);
      touchId_ = t.id;
    }
    if (dragging_ && t.id == touchId_) {
      const bool wide = contentSize.x * s > node->size.x;
      content->position += Vec2{wide ? t.delta.x : 0.f, t.delta.y};
    }
    if (t.phase == TouchPhase::Ended) dragging_ = false;
  } else {
    // A second finger ends the drag; only a new touch starts another.
    dragging_ = false;
  }
  Clamp();
}

}  // namespace mk
