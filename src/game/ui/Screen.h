#pragma once
// The main screen's frame: the bottom menu with the rotate and delete bars, the sliding panels
// (factory list, research, help pages, settings, boosts, upgrades), the credits and the three
// common popups. PopupManager shows, hides and slides them by name.

#include <functional>

#include "game/defs/PanelPlaces.h"
#include "game/state/Engine.h"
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

}  // namespace mk
