#pragma once
// The main screen's frame: the bottom menu with the rotate and delete bars, the sliding panels
// (factory list, research, help pages, settings, boosts, upgrades), the credits and the three
// common popups. PopupManager shows, hides and slides them by name.

#include <functional>

#include "game/Engine.h"
#include "platform/geometry.h"

namespace mk {

class Scene;

// Builds everything above under the canvas; closed panels wait off screen or hidden.
void BuildScreen(Scene& scene);

// The restart popup's OK starts the game restart, which the factory list supplies; until it
// does, the OK leaves the popup open.
struct ScreenHooks {
  static inline std::function<void()> onRestart;
};

namespace screen {

// Local positions under the canvas, shared by the builder and the panel switch.
inline constexpr float kOffX = -2000;          // where a slid-out panel waits
inline constexpr Vec2 kSheetAt{0, 465};        // the tall panels (kinds 1, 4-8)
inline constexpr Vec2 kCardAt{0, 700};         // the boost and upgrade panels (kinds 9, 21, 22)
inline constexpr Vec2 kMoneyPageAt{-280, 0};   // the boost page in front
inline constexpr Vec2 kMoneyPageAway{-2000, -80};
inline constexpr Vec2 kPopupClosed{-2500, 0};  // the common popups and the closed factory list
inline constexpr Vec2 kPopup01At{0, 30};
inline constexpr Vec2 kPopupAt{0, 0};

// The OK of the first popup stands alone in the middle when its cancel is hidden.
inline constexpr float kPopupOkX = 150;

}  // namespace screen

}  // namespace mk
