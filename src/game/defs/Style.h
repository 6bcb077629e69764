#pragma once
// One look for every panel: colours, sizes and small builders for the widgets that panels are
// made of. Canvas units (850 x 1540, origin at the centre, y up).

#include <functional>
#include <string>

#include "platform/scene.h"

namespace mk::style {

// Palette: dark navy chrome, gold for money and the main action, light panels for lists.
inline constexpr Color kChrome = Color::Rgb(0x1B2A3A);
inline constexpr Color kChromeLight = Color::Rgb(0x24384D);
inline constexpr Color kPanel = Color::Rgb(0xF3F5F8);
inline constexpr Color kPanelLine = Color::Rgb(0xD5DCE4);
inline constexpr Color kText = Color::Rgb(0x1F2933);
inline constexpr Color kTextMuted = Color::Rgb(0x67788A);
inline constexpr Color kTextOnDark = Color::Rgb(0xFFFFFF);
inline constexpr Color kGold = Color::Rgb(0xF2B233);
inline constexpr Color kOk = Color::Rgb(0x2E9E5B);
inline constexpr Color kCancel = Color::Rgb(0xC7443B);
inline constexpr Color kAccent = Color::Rgb(0x2F80C8);
inline constexpr Color kPriceRed = Color::Rgb(0xD93025);
inline constexpr Color kShade = Color::Rgb(0x000000, 140);  // behind a modal popup

inline constexpr float kRadius = 18;        // panels and buttons
inline constexpr float kButtonHeight = 96;  // a thumb's reach: never smaller than 80
inline constexpr float kFontBody = 32;
inline constexpr float kFontTitle = 42;
inline constexpr float kFontSmall = 26;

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

inline void SetText(Node* n, const std::string& s) {
  if (!n) return;
  if (Text* t = n->Get<Text>()) t->text = s;
}

}  // namespace mk::style
