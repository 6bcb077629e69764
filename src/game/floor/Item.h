#pragma once
// Items on the floor: their fixed numbers, and the one node that draws them all. The floor's
// item list (ItemSystem) holds every item's state and steps them at once.

#include "platform/scene.h"

namespace mk {

struct Item {
  static constexpr float productDelay = 1.0f;  // rest allowed before removal, seconds
  static constexpr float moveSpeed = 4.0f;     // world units per second
  static constexpr float moveSpeed2 = 8.0f;    // while the speed boost runs
  static constexpr const char* kFreshPicture = "item.0";  // of an item slot never used yet
};

// The node that draws the floor's items, last under `floor`: each item a picture of one size,
// above the cells, their turn markers and icons.
SpriteBatch& BuildItemBatch(Node& floor);

}  // namespace mk
