#pragma once
// Where the main screen's panels stand, open and closed: the screen builds them there and
// the panel switch slides them between these places. Canvas units.

#include "platform/geometry.h"

namespace mk {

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
