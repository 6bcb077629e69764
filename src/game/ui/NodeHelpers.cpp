/*
 * Adjusts or creates single nodes for the panel builders; Bold and TextBox need a node that has a
 * Text, while NoTouch accepts one without an Image.
 */
#include "game/ui/NodeHelpers.h"

#include <algorithm>

#include "game/ui/Style.h"

namespace mk {

Node* NoTouch(Node* n) {
  if (Image* img = n->Get<Image>()) img->raycastTarget = false;
  return n;
}

Node* Bold(Node* label) {
  label->Get<Text>()->bold = true;
  return label;
}

Node* TextBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size, float font, Color color, HAlign align,
              bool bold) {
  Node* n = style::Label(parent, name, pos, size, "", font, color, align);
  n->Get<Text>()->bold = bold;
  return n;
}

// Top 100 and bottom 40 give height 60 and centre y 70.
void Span(Node* n, float top, float bottom, float width) {
  n->size = {width, std::max(0.f, top - bottom)};
  n->position.y = (top + bottom) / 2;
}

}  // namespace mk
