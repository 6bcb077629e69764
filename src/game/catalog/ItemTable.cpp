// The item catalog: every item that can move on a floor, in item-number order, filled from
// the item rows. The research code later lowers IsAlive for items whose research is not done yet.

#include "game/catalog/PopupManager.h"
#include "game/defs/ItemDefs.h"
#include "game/state/LangTables.h"

namespace mk {

void PopupManager::InitItemInfo() {
  // Rebuilt from scratch, so a second start never doubles the list.
  LstItemInfo.clear();
  LstItemInfo.reserve(std::size(defs::kItems));
  for (const defs::ItemDef& r : defs::kItems) {
    auto bit = [&](int n) { return (r.factories >> n & 1) != 0; };
    const auto& [s1, s2, s3] = r.recipe;
    // The built-in names are the Korean ones; UpdateNameLang puts in the chosen language.
    LstItemInfo.emplace_back(r.number, r.kind, std::string(lang::LangItem_K[size_t(r.number)]), Decimal(0),
                             Decimal(r.price), defs::kProduceSeconds, 0.0f, Decimal(0), r.alive, s1.item, s1.qty,
                             s2.item, s2.qty, s3.item, s3.qty, bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6),
                             bit(7));
  }
  ItemProductsetting();
}

}  // namespace mk
