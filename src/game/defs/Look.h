#pragma once
// One look for every panel: the palette and the sizes, and the setter through which the rules
// write their texts into widgets. The widget builders are the ui's (game/ui/Style.h).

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

inline void SetText(Node* n, const std::string& s) {
  if (!n) return;
  if (Text* t = n->Get<Text>()) t->text = s;
}

// Shows or hides the node; a node that is not there is left alone.
inline void Show(Node* n, bool on) {
  if (n) n->SetActive(on);
}

}  // namespace mk::style
