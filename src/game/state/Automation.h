#pragma once
// Hooks through which scripted play finds floor cells, filled by the floor when it is built.

#include <functional>
#include <optional>
#include <string>

#include "platform/geometry.h"

namespace mk {

struct Automation {
  // World-space centre of the open factory's cell at (row, column), or nullopt when there is none.
  static inline std::function<std::optional<Vec2>(int row, int col)> cellCenter;
  // Saves a picture of the screen as PNG (the F12 key); set by the app, which owns the renderer.
  static inline std::function<bool(const std::string& path, std::string* err)> screenshot;
};

}  // namespace mk
