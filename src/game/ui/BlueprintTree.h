#pragma once
// The blueprint of a factory: the tree of products and materials under its final product,
// laid as tiles on blueprint paper. Tapping a tile reads the item or, while a cell is being
// set up, chooses it.

#include <vector>

#include "game/catalog/PopupManager.h"
#include "platform/scene.h"

namespace mk {

// The paper the tree lies on.
inline constexpr Color kBlueprintPaper = Color::Rgb(0x1F4E79);

// Final product of a factory's blueprint (0 to 4), or -1.
int BlueprintFinalItem(int factoryIdx);

// One line of a blueprint: the item, how deep under the final product it hangs, and whether
// this is its first appearance (a tile with its own ingredients beneath) or a reference to
// the tile above.
struct BlueprintRow {
  int item = 0;
  int depth = 0;
  bool full = true;
  int parent = -1;  // row of the product this one is an ingredient of
};

// The product tree of `finalItem` from the catalog's recipes, depth first, each item
// expanded once.
std::vector<BlueprintRow> BlueprintRows(const std::vector<PopupManager::ClsItem>& catalog, int finalItem);

// Lays the blueprint of a factory into `page` (tiles, references and connecting lines) from the
// item catalog and returns the page's size; nothing is built, and (0, 0) returned, while the
// catalog is not loaded.
Vec2 BuildBlueprintPage(Node& page, int factoryIdx);

}  // namespace mk
