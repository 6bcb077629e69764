#pragma once
// Small builders for the widgets that panels are made of, in the one look (game/defs/Look.h).
// Canvas units (850 x 1540, origin at the centre, y up).

#include <functional>
#include <string>

#include "game/defs/Look.h"
#include "platform/scene.h"

namespace mk::style {

// A plain rounded panel: an Image that takes the touches over its area.
inline Node* Panel(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                   float radius = kRadius) {
  Node* n = parent->AddChild(name);
  n->position = pos;
  n->size = size;
  auto& img = n->Add<Image>();
  img.color = color;
  img.cornerRadius = radius;
  return n;
}

// A text box; the text shrinks to fit rather than being cut.
inline Node* Label(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                   float fontSize = kFontBody, Color color = kText, HAlign align = HAlign::Center) {
  Node* n = parent->AddChild(name);
  n->position = pos;
  n->size = size;
  auto& t = n->Add<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.halign = align;
  return n;
}

// A button: a rounded coloured box, an optional caption, the handler on tap. The node's name
// is the handler's ("ClsBtnClick.PopupBaseCellOK"), so scripts and tests can tap it.
inline Node* Button(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                    const std::string& caption, std::function<void()> onClick,
                    float fontSize = kFontBody, Color textColor = kTextOnDark) {
  Node* n = Panel(parent, name, pos, size, color);
  n->Add<mk::Button>().onClick = std::move(onClick);
  if (!caption.empty()) {
    Node* t = Label(n, name + ".caption", {0, 0}, {size.x - 16, size.y - 8}, caption, fontSize, textColor);
    t->Get<Text>()->bold = true;
  }
  return n;
}

// A picture (a registered picture name) that does not take touches.
inline Node* Picture(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& picture) {
  Node* n = parent->AddChild(name);
  n->position = pos;
  n->size = size;
  auto& img = n->Add<Image>();
  img.picture = picture;
  img.raycastTarget = false;
  return n;
}

}  // namespace mk::style
