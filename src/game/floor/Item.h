#pragma once
// An item object: its node carries the picture, this component the item's own state while
// it rests in the pool. While the item is on the floor the floor's item list holds the
// live copy of that state (position, direction, timer) and steps all items at once.

#include <string>

#include "platform/scene.h"

namespace mk {

struct Item : ComponentOf<Item> {
  // Laid out to fit the allocator's 48-byte size class: one of these lives with every item.
  int itemidx = 0;           // item number; 0 after a journey ends
  int itemDirection = 0;     // direction code or routing answer
  int tmpitemDirection = 0;  // last routing answer before filtering
  float productTimer = 0;    // rest so far, seconds
  int slot = -1;  // index in the floor's item list while on the floor, -1 otherwise
  bool isDie = true;
  bool sflag = false;
  static constexpr float productDelay = 1.0f;  // rest allowed before removal, seconds
  static constexpr float moveSpeed = 4.0f;     // world units per second
  static constexpr float moveSpeed2 = 8.0f;    // while the speed boost runs
  static constexpr const char* poolItemName = "PoolItem01";
};

// The item object that the item pool copies: picture, drawing order above the cells, state.
// Returned inactive under `parent`.
Node* BuildItemTemplate(Node& parent);

// The integer value of an object name ("57"); false when the name is not a number.
bool ParseItemName(const std::string& name, int& value);

}  // namespace mk
