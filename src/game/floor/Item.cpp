#include "game/floor/Item.h"

#include <charconv>

namespace mk {

namespace {
// Items draw above the cells (0), their turn markers (1) and icons (2).
constexpr int kItemOrder = 10;
constexpr float kItemSize = 1.3f;
}  // namespace

Node* BuildItemTemplate(Node& parent) {
  Node* n = parent.AddChild(Item::poolItemName);
  n->size = {kItemSize, kItemSize};
  Sprite& s = n->Add<Sprite>();
  s.picture = "item.0";
  s.order = kItemOrder;
  s.moves = true;
  n->Add<Item>();
  n->SetActive(false);
  return n;
}

bool ParseItemName(const std::string& name, int& value) {
  const char* b = name.data();
  const char* e = b + name.size();
  if (b != e && *b == '+') ++b;  // int.Parse takes a leading plus as well
  int v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e) return false;
  value = v;
  return true;
}

}  // namespace mk
