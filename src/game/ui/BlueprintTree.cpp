/*
 * Turns a factory's final product into a page of nodes. BlueprintRows flattens the recipe tree
 * into a depth-first list, and BuildBlueprintPage walks that list three times by the same index:
 * to place the rows from the top down, to draw the connecting lines, and to build tiles and
 * references. This leans on the order of the list, in which a parent comes before its ingredients
 * and an item's full tile before its references. Taps end in the tile's ItemBP, which a reference
 * row borrows from the tile above.
 */
#include "game/ui/BlueprintTree.h"

#include <cmath>
#include <functional>
#include <string>

#include "game/state/Engine.h"
#include "game/defs/FactoryDefs.h"
#include "game/state/ClsData.h"
#include "game/ui/Icons.h"
#include "game/ui/ItemBP.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/ScrollPane.h"
#include "game/ui/Style.h"
#include "platform/runtime.h"

namespace mk {

namespace {

constexpr Color kPaperLine = Color::Rgb(0x9CC3EA);
constexpr Color kTileProduct = Color::Rgb(0xFFFFFF);
constexpr Color kTileFinal = Color::Rgb(0xFFF1CC);
constexpr Color kTileMaterial = Color::Rgb(0xE3ECF5);
constexpr float kBpWidth = 800;
constexpr float kBpIndent = 48;
constexpr float kBpTileH = 100;
constexpr float kBpRefH = 60;
constexpr float kBpGap = 12;
constexpr float kBpMargin = 16;

}  // namespace

int BlueprintFinalItem(int factoryIdx) {
  const defs::FactoryDef* f = defs::Factory(factoryIdx);
  return f ? f->finalProduct : -1;
}

std::vector<BlueprintRow> BlueprintRows(const std::vector<PopupManager::ClsItem>& catalog, int finalItem) {
  std::vector<BlueprintRow> rows;
  std::vector<char> seen(catalog.size(), 0);
  std::function<void(int, int, int)> walk = [&](int item, int depth, int parent) {
    if (item < 0 || size_t(item) >= catalog.size()) return;  // a recipe naming no row
    const bool full = !seen[size_t(item)];
    // Pushed before its ingredients, so a parent's index is lower than its children's; a repeated
    // item still gets a row here.
    rows.push_back({item, depth, full, parent});
    if (!full) return;
    // Marked before the recursion: a recipe that leads back to this item then ends in a reference
    // row instead of recursing without end.
    seen[size_t(item)] = 1;
    // Kept as an index, because push_back in the recursion may move the rows.
    const int me = int(rows.size()) - 1;
    const auto& row = catalog[size_t(item)];
    // Zero or less is an empty slot, so item 0 can be the root of a tree but not an ingredient.
    for (int s : {row.Subitem1idx, row.Subitem2idx, row.Subitem3idx})
      if (s > 0) walk(s, depth + 1, me);
  };
  walk(finalItem, 0, -1);
  return rows;
}

namespace {

ScrollPane* PaneAbove(Node* n) {
  for (; n; n = n->parent())
    if (ScrollPane* p = n->Get<ScrollPane>()) return p;
  return nullptr;
}

Node* BlueprintTile(Node* parent, int item, int depth, float cy, bool root, bool material) {
  // Depth takes width from the left side: at depth 2, w is 704 and left is -304, so the right edge
  // stays at 400.
  const float w = kBpWidth - kBpIndent * float(depth);
  const float left = -kBpWidth / 2 + kBpIndent * float(depth);
  Node* tile = style::Panel(parent, "ItemBP.ItemBPClick." + std::to_string(item), {left + w / 2, cy}, {w, kBpTileH},
                            root ? kTileFinal : material ? kTileMaterial : kTileProduct, 14);
  Node* pic = style::Picture(tile, "itemImage", {-w / 2 + 50, 0}, {84, 84}, "");
  Node* lock = style::Picture(tile, "lock", {-w / 2 + 80, 26}, {40, 40}, IconName(Icon::LockGold));
  lock->SetActive(false);
  Node* name = TextBox(tile, "tName", {44, 20}, {w - 112, 46}, 30, style::kText, HAlign::Left, true);
  name->Get<Text>()->wrap = false;
  Node* no = TextBox(tile, "tNo", {-w / 2 + 100 + 75, -24}, {150, 36}, 24, style::kTextMuted);
  // What remains beside the number box: at depth 0 that is 530, from x -142 to 388, starting 8
  // units right of the number.
  const float saleW = w - 112 - 150 - 8;
  Node* sale = TextBox(tile, "tSale", {w / 2 - 12 - saleW / 2, -24}, {saleW, 38}, 28, style::kPriceRed, HAlign::Right,
                       true);
  sale->Get<Text>()->wrap = false;
  auto& bp = tile->Add<ItemBP>();
  bp.itemImage = pic;
  bp.tNo = no;
  bp.tName = name;
  bp.tSale = sale;
  bp.lockMark = lock;
  bp.itemidx = item;
  ItemBP* self = &bp;
  tile->Add<mk::Button>().onClick = [self] {
    // The release that ends a drag of the page is not a tap. Without a runtime there is no input
    // to ask, and the click goes through.
    if (Engine::runtime && ScrollPane::WasDrag(Engine::runtime->input())) return;
    self->ItemBPClick();
  };
  return tile;
}

// A later appearance of an item: a slim row that points at its tile above.
void BlueprintRef(Node* parent, int item, int depth, float cy, ItemBP* tile) {
  const float w = kBpWidth - kBpIndent * float(depth);
  const float left = -kBpWidth / 2 + kBpIndent * float(depth);
  Node* ref = style::Panel(parent, "ItemBP.RefClick." + std::to_string(item), {left + w / 2, cy}, {w, kBpRefH},
                           Color::Rgb(0xFFFFFF, 150), 12);
  // Not checked for null here: BuildBlueprintPage has already returned when there is no instance.
  PopupManager& pm = *PopupManager::instance;
  style::Picture(ref, "itemImage", {-w / 2 + 34, 0}, {48, 48}, pm.SendBaseItemImage(item));
  Node* name = TextBox(ref, "tName", {-w / 2 + 70 + (w - 200) / 2, 0}, {w - 200, 44}, 26, style::kChrome,
                       HAlign::Left, true);
  name->Get<Text>()->wrap = false;
  style::SetText(name, pm.SendBaseItemName(item));
  Node* tail = TextBox(ref, "tNo", {w / 2 - 70, 0}, {120, 40}, 24, style::kChrome, HAlign::Right);
  style::SetText(tail, "No." + std::to_string(item) + " \u2191");
  Node* target = tile ? tile->node : nullptr;
  ref->Add<mk::Button>().onClick = [ref, tile, target] {
    if (Engine::runtime && ScrollPane::WasDrag(Engine::runtime->input())) return;
    if (!tile || !target) return;
    // Choosing a product: the same as its tile. Reading the blueprint: go to the tile.
    if (ClsData::G_CurrCellIdx >= 0) {
      tile->ItemBPClick();
    } else if (ScrollPane* pane = PaneAbove(ref)) {
      pane->ScrollTo(*target);
    }
  };
}

// The box around both end points, grown by the line's width. A vertical line from y -116 to -178
// becomes 4 by 66, and the half width added at each end closes the corners.
Node* Line(Node* parent, float x0, float y0, float x1, float y1) {
  Node* n = parent->AddChild("line");
  const float w = 4;
  n->position = {(x0 + x1) / 2, (y0 + y1) / 2};
  n->size = {std::fabs(x1 - x0) + w, std::fabs(y1 - y0) + w};
  auto& img = n->Add<Image>();
  img.color = kPaperLine;
  img.raycastTarget = false;
  return n;
}

}  // namespace

Vec2 BuildBlueprintPage(Node& page, int factoryIdx) {
  PopupManager* pm = PopupManager::instance;
  const int final = BlueprintFinalItem(factoryIdx);
  if (!pm || pm->LstItemInfo.empty() || final < 0 || size_t(final) >= pm->LstItemInfo.size()) return {0, 0};
  const std::vector<BlueprintRow> rows = BlueprintRows(pm->LstItemInfo, final);

  struct Placed {
    float cy, h, left;
    float lastChildY = 0;
    bool hasChild = false;
  };
  std::vector<Placed> placed(rows.size());
  float y = -kBpMargin;
  for (size_t i = 0; i < rows.size(); ++i) {
    const float h = rows[i].full ? kBpTileH : kBpRefH;
    // y is the row's top edge and falls as rows are added. The first tile has its top at -16 and
    // its centre at -66; the next row starts at -128.
    placed[i] = {y - h / 2, h, -kBpWidth / 2 + kBpIndent * float(rows[i].depth)};
    if (rows[i].parent >= 0) {
      Placed& p = placed[size_t(rows[i].parent)];
      // Later children overwrite this, so it ends as the centre of the last direct ingredient,
      // where the trunk line stops.
      p.lastChildY = placed[i].cy;
      p.hasChild = true;
    }
    y -= h + kBpGap;
  }
  // The gap after the last row is counted in: a single tile gives 16 + 100 + 12 + 16 = 144.
  const float height = -y + kBpMargin;

  // Lines first, so the tiles lie over them.
  Node* lines = page.AddChild("lines");
  for (size_t i = 0; i < rows.size(); ++i) {
    const Placed& me = placed[i];
    // The trunk runs half an indent inside the parent's left edge: for the root at -400 it is at x
    // -376, and the branches reach 24 units further to the children at -352.
    if (me.hasChild) Line(lines, me.left + kBpIndent / 2, me.cy - me.h / 2, me.left + kBpIndent / 2, me.lastChildY);
    if (rows[i].parent >= 0) {
      const Placed& p = placed[size_t(rows[i].parent)];
      Line(lines, p.left + kBpIndent / 2, me.cy, me.left, me.cy);
    }
  }
  Node* tiles = page.AddChild("tiles");
  // Filled as the loop goes. A reference finds its tile here because the item's full row came
  // earlier.
  std::vector<ItemBP*> tileOf(pm->LstItemInfo.size(), nullptr);
  for (size_t i = 0; i < rows.size(); ++i) {
    const BlueprintRow& r = rows[i];
    if (r.full) {
      const bool material = pm->LstItemInfo[size_t(r.item)].kind == 0;
      Node* tile = BlueprintTile(tiles, r.item, r.depth, placed[i].cy, r.depth == 0, material);
      tileOf[size_t(r.item)] = tile->Get<ItemBP>();
    } else {
      BlueprintRef(tiles, r.item, r.depth, placed[i].cy, tileOf[size_t(r.item)]);
    }
  }
  return {kBpWidth, height};
}

}  // namespace mk
