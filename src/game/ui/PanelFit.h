#pragma once
// Where the sliding panels end: above whatever bar shows at the bottom of the screen (the
// bottom menu, its gold line, the build, rotate and delete bars).

#include <functional>
#include <iterator>

#include "platform/scene.h"

namespace mk {

// Follows the bars at the bottom of the screen while its panel is on screen: calls relayout
// with the top edge of the highest one (canvas y) when it moves, or when the help book has
// moved to another panel.
struct PanelFit : Behaviour {
  static constexpr const char* kBarNames[] = {"pan020400", "Pan0204Line", "pan020401", "pan020402", "pan020403"};

  std::function<void(float bottom)> relayout;
  float last = 1e9f;
  const Node* lastBookParent = nullptr;
  Node* book = nullptr;
  Node* bars[std::size(kBarNames)] = {};
  int retry = 0;

  // The top edge of the highest bar on the screen, or the screen's bottom edge.
  float BarsTop();
  void Update(float) override;
};

}  // namespace mk
