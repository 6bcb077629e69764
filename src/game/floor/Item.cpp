#include "game/floor/Item.h"

namespace mk {

namespace {
// Items draw above the cells (0), their turn markers (1) and icons (2).
constexpr int kItemOrder = 10;
constexpr float kItemSize = 1.3f;
}  // namespace

SpriteBatch& BuildItemBatch(Node& floor) {
  Node* n = floor.AddChild("FloorItems");
  SpriteBatch& b = n->Add<SpriteBatch>();
  b.size = {kItemSize, kItemSize};
  b.order = kItemOrder;
  return b;
}

}  // namespace mk
