#include "game/ui/PanelFit.h"

#include <algorithm>
#include <cmath>

namespace mk {

namespace {

constexpr float kScreenBottom = -770;

// Highest top edge of the visible, bar-sized pictures under n (full-screen shades do not count).
void VisibleTop(const Node& n, float& top) {
  if (!n.active || n.destroyed()) return;
  const Image* img = n.Get<Image>();
  if (img && img->color.a > 0 && n.size.x > 0 && n.size.y > 0 && n.size.y < 700) {
    Affine m = n.WorldTransform();
    Vec2 c = m.Apply({0, 0});
    float h = n.size.y * m.ScaleY();
    if (c.x > -kCanvasWidth && c.x < kCanvasWidth && h < 700) top = std::max(top, c.y + h / 2);
  }
  for (auto& child : n.children()) VisibleTop(*child, top);
}

}  // namespace

float PanelFit::BarsTop() {
  float top = kScreenBottom;
  const bool look = retry-- <= 0;
  if (look) retry = 60;  // a bar that is not on the screen is looked for once a second
  for (size_t i = 0; i < std::size(kBarNames); ++i) {
    if (!bars[i] && look) bars[i] = node->scene()->Find(kBarNames[i]);
    if (bars[i] && bars[i]->ActiveInHierarchy()) VisibleTop(*bars[i], top);
  }
  return top;
}

void PanelFit::Update(float) {
  if (node->position.x < -kCanvasWidth) return;  // slid out
  float b = BarsTop();
  if (!book) book = node->scene()->Find("Pan0202InfoSub4");
  const Node* bookParent = book ? book->parent() : nullptr;
  if (std::fabs(b - last) < 0.5f && bookParent == lastBookParent) return;
  last = b;
  lastBookParent = bookParent;
  if (relayout) relayout(b);
}

}  // namespace mk
